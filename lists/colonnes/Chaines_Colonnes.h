// The texts of the column personalisation: the transfer panel between two lists and the column
// chooser.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TransfertSelectionVersDestination = u">>";
inline constexpr StringView RS_TransfertSelectionVersOrigine = u"<<";
inline constexpr StringView RS_TransfertToutVersDestination = u"Tous >";
inline constexpr StringView RS_TransfertToutVersOrigine = u"< Aucun";
inline constexpr StringView RS_TransfertAjouterSelection = u"Ajouter les lignes sélectionnées de la liste de gauche";
inline constexpr StringView RS_TransfertAjoutImpossible = u"Ces lignes ne peuvent pas être ajoutées";
inline constexpr StringView RS_TransfertLigneNonDeplacable = u"Cette ligne ne peut pas être déplacée";
inline constexpr StringView RS_TransfertLigneNonDeposable = u"Cette ligne ne peut pas être déposée ici";
inline constexpr StringView RS_TransfertLignesNonDeposables = u"Ces lignes ne peuvent pas être déposées ici";
inline constexpr StringView RS_TransfertRetirerSelection = u"Retirer les lignes sélectionnées de la liste de droite";
inline constexpr StringView RS_TransfertRetraitImpossible =
    u"Ces lignes ne peuvent pas être retirées de la liste de droite";

inline constexpr StringView RS_ChoixColonnesCaption = u"Personnalisation des listes";
inline constexpr StringView RS_ChoixColonnesAnnuler = u"Annuler";
inline constexpr StringView RS_ChoixColonnesValider = u"Valider";
inline constexpr StringView RS_ChoixColonnesLargeursParDefaut = u"Largeur par défaut des colonnes";
inline constexpr StringView RS_ChoixColonnesDefinitionCumuls = u"Définition des cumuls";
// The drawn width of this text gives the left position of the combo box in RemplirComboCumuls, so
// a longer text moves the box.
inline constexpr StringView RS_ChoixColonnesNombreCumuls = u"Nombre de rubriques à cumuler :";
// Title of the hidden list; with short and long labels it heads two columns, whose titles
// ConstruireListes then groups.
inline constexpr StringView RS_ChoixColonnesCachees = u"Colonnes cachées";
inline constexpr StringView RS_ChoixColonnesAffichees = u"Colonnes affichées";
inline constexpr StringView RS_ChoixColonnesToutes = u"Toutes";
inline constexpr StringView RS_ChoixColonnesAucune = u"Aucune";
// Starts with a colon because the sigma picture, or its text form when the picture is missing, is
// put in front of it. It is escaped before entering the HTML, so a tag written here would show as
// characters.
inline constexpr StringView RS_ChoixColonnesLegende =
    u": seules les colonnes marquées de ce symbole sont cumulables, leur ordre détermine leur niveau de cumul.";
// Names the sign by the same characters as the text form used in the legend: the two have to
// change together.
inline constexpr StringView RS_ChoixColonnesCumulImpossible =
    u"Seules les colonnes marquées de (\u03A3) peuvent être cumulables";
inline constexpr StringView RS_ChoixColonnesModificationImpossible = u"Modification impossible";
// This key and the next are not shown as labels: DefinirAide receives one of them as the help
// topic, this one when every column is fixed.
inline constexpr StringView RS_AideChoixColonnesOrdreFige = u"MFichePersoListeSaufOrdre";
inline constexpr StringView RS_AideChoixColonnes = u"MFichePersonnaliserLaListe";

}  // namespace orv
