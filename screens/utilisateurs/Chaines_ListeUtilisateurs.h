// The texts of the users frame of the network controller: its pages, the users list's title,
// columns' buttons, context menu and import buttons.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The frame and its pages.
inline constexpr StringView RS_ConnecterControleurPourInformations =
    u"Vous devez être connecté au contrôleur pour accéder à ces informations.";
// The four page titles are independent constants, so a page can be renamed without touching the
// list's own title further down.
inline constexpr StringView RS_PageListeUtilisateurs = u"Liste des utilisateurs";
inline constexpr StringView RS_PageProfilsUtilisation = u"Profils d'utilisation";
inline constexpr StringView RS_PageAffectationProfils = u"Affectation dans les profils";
inline constexpr StringView RS_PageUtilisateursBase = u"Utilisateurs utilisés dans la base";

// The list's title and columns.
inline constexpr StringView RS_UtilisateursOrvalis = u"Utilisateurs Orvalis";
// Left open at the end: the sort criterion has to be added after a space, since the text has
// neither placeholder nor closing space. RS_UtilisateursOrvalis is the form without a criterion.
inline constexpr StringView RS_UtilisateursOrvalisOrdonnesPar = u"Utilisateurs Orvalis ordonnés par";
// TContenuAffUtilisateur uses it in two ways: alone, as the title of the family column when the
// displayed family has no name, and in brackets after the name in the long title of the additional
// family columns.
inline constexpr StringView RS_Familles = u"Familles";
// Also serves as the key text of the family column's title button, set together with the popup of
// the families.
inline constexpr StringView RS_ToutesLesFamilles = u"Toutes les familles";
// Given to the parameters button of the family columns' titles, which opens the families window.
inline constexpr StringView RS_AccederListeFamilles = u"Accéder à la liste des familles";
// First entry of the families popup. It opens the families window rather than creating a family
// directly.
inline constexpr StringView RS_NouvelleFamille = u"Nouveau";
inline constexpr StringView RS_PersonnaliserColonnesListe = u"Personnaliser les colonnes de la liste";

// The bottom panel.
inline constexpr StringView RS_ImportLDAPUtilisateurs = u"Import LDAP";
inline constexpr StringView RS_ImportTexte = u"Import texte";
inline constexpr StringView RS_ImportDepuisPressePapiers = u"Import depuis Clip board";
// The literal is on its own line only for its length; the text holds no line break.
inline constexpr StringView RS_RecupererConfigurationVersionPrecedente =
    u"Récupérer la configuration (utilisateurs, profils et planning) d'une version précédente";

// The context menu of the rows.
inline constexpr StringView RS_MenuModifier = u"Modifier";
// Same word as RS_Familles, kept apart so that the menu entry can be reworded without changing the
// column titles built from the other one.
inline constexpr StringView RS_MenuFamilles = u"Familles";
inline constexpr StringView RS_MenuToutesLesFamilles = u"Toutes les familles...";
inline constexpr StringView RS_MenuCodePostal = u"Code postal";
inline constexpr StringView RS_MenuVille = u"Ville";
inline constexpr StringView RS_MenuRegion = u"Etat/Province/Région";
inline constexpr StringView RS_MenuPays = u"Pays";
inline constexpr StringView RS_MenuIndicatifTelephonique = u"Indicatif téléphonique";
// The two entries are only "Fixe" and "Portable", which make sense under
// RS_MenuIndicatifTelephonique; displayed elsewhere they would not say what they change.
inline constexpr StringView RS_MenuIndicatifFixe = u"Fixe...";
inline constexpr StringView RS_MenuIndicatifPortable = u"Portable...";
inline constexpr StringView RS_MenuStatutUtilisateur = u"Statut de l'utilisateur";
inline constexpr StringView RS_MenuReinitialiserMotDePasse = u"Réinitialiser le mot de passe";
inline constexpr StringView RS_MenuMotDePasse = u"Mot de passe";
inline constexpr StringView RS_MenuForcerChangementMotDePasse = u"Forcer le changement de mot de passe";
inline constexpr StringView RS_MenuNouveauCodePIN = u"Générer un nouveau code PIN";
// The three outside identifiers have one entry each, matched by three separate questions among the
// texts of the operations.
inline constexpr StringView RS_MenuEffacerIdentifiantsCAS = u"Effacer les identifiants CAS";
inline constexpr StringView RS_MenuEffacerIdentifiantsWsFed = u"Effacer les identifiants Ws-Federation";
inline constexpr StringView RS_MenuEffacerIdentifiantsSAML = u"Effacer les identifiants SAML";
inline constexpr StringView RS_MenuSupprimerSelection = u"Supprimer la sélection";
// Three full stops, not the single ellipsis character, as in the entries above: a comparison or a
// search on the text must use the same form.
inline constexpr StringView RS_PointsSuspension = u"...";

// A service of the users base the server does not offer.
inline constexpr StringView RS_ServiceBaseUTIAbsent =
    u"Le serveur ne propose pas cette modification de la base des utilisateurs.";

}  // namespace orv
