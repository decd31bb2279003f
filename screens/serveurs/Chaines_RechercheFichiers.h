// The texts of the base file search window.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The window's title exists in two forms, one for any file and one for bases.
inline constexpr StringView RS_RF_RechercherUnFichier = u"Rechercher un fichier";
inline constexpr StringView RS_RF_RechercherUneBase = u"Rechercher une base";
// The spaces on both sides are part of the text and keep the word off the frame line of a group
// box.
inline constexpr StringView RS_RF_GroupeRechercher = u" Rechercher ";
inline constexpr StringView RS_RF_Nom = u"Nom :";
inline constexpr StringView RS_RF_Dans = u"Dans :";
// The & marks the next letter as the keyboard shortcut, here "h", and isn't shown itself.
inline constexpr StringView RS_RF_BoutonRechercher = u"Rec&hercher";
inline constexpr StringView RS_RF_BoutonArreter = u"Arr&êter";
inline constexpr StringView RS_RF_Resultats = u"Résultats";
inline constexpr StringView RS_RF_OuvrirFichierSelectionne = u"Ouvrir le fichier sélectionné";
inline constexpr StringView RS_RF_Annuler = u"&Annuler";
inline constexpr StringView RS_RF_ColonneNom = u"Nom :";
inline constexpr StringView RS_RF_ColonneDossier = u"Dans le dossier";
inline constexpr StringView RS_RF_ColonneTaille = u"Taille";
inline constexpr StringView RS_RF_ColonneModifie = u"Modifié";
// A piece of the result line, joined with two counts: "3 fichier(s) trouvé(s) sur 120 dossiers
// parcourus."
inline constexpr StringView RS_RF_FichiersTrouvesSur = u"fichier(s) trouvé(s) sur";
inline constexpr StringView RS_RF_DossiersParcourus = u"dossiers parcourus.";
// Takes the place of the ending above when the search was stopped, so the counts are understood as
// partial.
inline constexpr StringView RS_RF_DossiersParcourusStoppee = u"dossiers parcourus (recherche stoppée...)";
inline constexpr StringView RS_RF_OuvertureImpossible =
    u"Ouverture impossible : aucune base trouvée dans cette archive !";
inline constexpr StringView RS_RF_ConfirmerSuppression = u"Voulez-vous vraiment supprimer le fichier ?";
// The colon announces the reason, which has to be appended.
inline constexpr StringView RS_RF_SuppressionImpossible = u"Le fichier n'a pas pu être supprimé :";
inline constexpr StringView RS_RF_RechercherDans = u"Rechercher dans :";
inline constexpr StringView RS_RF_Valider = u"&Valider";

}  // namespace orv
