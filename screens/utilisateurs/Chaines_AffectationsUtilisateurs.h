// The texts of the users' assignments to the usage profiles of the plannings.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// These constants are views on literals that last for the whole run, so nobody owns or frees them.
// Being inline, they can be included by several units and still have a single definition each. The
// accents belong to the texts, so the encoding of the source must be preserved when editing.
inline constexpr StringView RS_ColonneNomPlanningAffectations = u"Nom";
inline constexpr StringView RS_ColonneLoginAffectables = u"Id. de connexion";
inline constexpr StringView RS_ColonneNomAffectables = u"Nom";
inline constexpr StringView RS_TitreChoixUtilisateursAffectables = u"Utilisateurs";
inline constexpr StringView RS_PasAdministrateurDisponible = u"Pas d'administrateur disponible.";
inline constexpr StringView RS_PasUtilisateurDisponible = u"Pas d'utilisateur disponible.";
inline constexpr StringView RS_TitreAffectationImpossible = u"Affectation impossible !";
inline constexpr StringView RS_AdministrateurNePeutSeDesaffecter =
    u"Un administrateur ne peut pas se désaffecter du planning sur lequel il est connecté.";

// The models of assignments.
inline constexpr StringView RS_ColonneModelesAffectation = u"Modèles";
inline constexpr StringView RS_TitreChoixModeleAffectation = u"Sélectionnez le modèle à appliquer";
inline constexpr StringView RS_ConfirmerSuppressionModele = u"Confirmez vous la suppression de ce modèle ?";
inline constexpr StringView RS_SuppressionModeleImpossible = u"Suppression impossible !";
inline constexpr StringView RS_TitreErreurSuppressionModele =
    u"Une erreur est survenue lors de la suppression de ce modèle";

// The assignments page.
inline constexpr StringView RS_TitreAffectationsProfils = u"Affectation des utilisateurs dans les profils";
inline constexpr StringView RS_TitrePlanningsAffectations = u"Plannings";
inline constexpr StringView RS_AppliquerModeleAffectations = u"Appliquer un modèle d'affectations";
inline constexpr StringView RS_EnregistrerModeleAffectations = u"Enregistrer ces affectations dans un modèle";
inline constexpr StringView RS_RetirerDuProfil = u"Retirer du profil";
inline constexpr StringView RS_ConnexionControleurAffectations =
    u"Vous devez être connecté au contrôleur pour accéder à ces informations.";
inline constexpr StringView RS_SelectionnezUnPlanning = u"Sélectionnez un planning";
inline constexpr StringView RS_ColonneLoginAffectations = u"Identifiant de connexion";
inline constexpr StringView RS_ColonneNomAffectations = u"Nom";
inline constexpr StringView RS_AffecterAdministrateursPropreProfil =
    u"Un administrateur ne peut affecter d'autres administrateurs que dans son propre profil d'utilisation.";
inline constexpr StringView RS_ConfirmerRetraitProfil = u"Confirmez-vous le retrait des utilisateurs de leur profil ?";
// Same words as RS_SuppressionModeleImpossible, under a separate name, so the message for
// assignments can be reworded without changing the one for models.
inline constexpr StringView RS_TitreSuppressionAffectationImpossible = u"Suppression impossible !";
inline constexpr StringView RS_DroitsInsuffisantsAffectations = u"Vos droits sont insuffisants.";
// Starts in lower case and has no placeholder: it is the end of a sentence, and whoever shows it
// must supply the beginning, with the separating space. The wording is plural only.
inline constexpr StringView RS_AffectationsNonSupprimees = u"affectations n'ont pas pu être supprimées";
inline constexpr StringView RS_ChangerDeProfil = u"Changer de profil";
// Adjacent literals are joined with nothing between them, so the space that ends the first piece
// is what separates "profil" from "d'utilisation". The escaped quotes are shown around the
// profile's name.
inline constexpr StringView RS_DesignerAdministrateur =
    u"Un utilisateur doit être désigné comme administrateur (cf liste des utilisateurs) pour appartenir au profil "
    u"d'utilisation \"Administration\"";
// The text announces a replacement, not a merge, and asks for agreement, so it belongs before any
// assignment is changed.
inline constexpr StringView RS_ConfirmerApplicationModele =
    u"Les affectations existantes seront remplacées par les affectations du modèle. Confirmez-vous cette "
    u"modification ?";
inline constexpr StringView RS_ImpossibleAppliquerModele = u"Impossible d'appliquer ce modèle.";
inline constexpr StringView RS_TitreCreationModeleImpossible = u"Création impossible !";
inline constexpr StringView RS_TitreCreerModele = u"Créer un modèle";
// The colon and the space before it are part of the label; nothing is to be added after it.
inline constexpr StringView RS_LibelleNomModele = u"Nom :";
// The final space must stay, as whatever is appended follows it directly: with 3 it gives "Modèle
// 3".
inline constexpr StringView RS_PrefixeNomModele = u"Modèle ";
inline constexpr StringView RS_ModeleNomExistant = u"Un modèle de ce nom existe déjà";

}  // namespace orv
