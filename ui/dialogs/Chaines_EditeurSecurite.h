// The texts of the console's permissions editor.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Differs from RS_AutorisationsDe_S below only by the final colon: this one reads as a title, the
// other as the caption of what follows it. Each takes one name.
inline constexpr StringView RS_AutorisationsPour_S = u"Autorisations pour %s";
inline constexpr StringView RS_GroupesEtUtilisateurs = u"Groupes ou noms d'utilisateurs :";
inline constexpr StringView RS_AutorisationsDe_S = u"Autorisations pour %s :";
// Allow and deny are separate entries in a Windows access list, so having neither is a third
// state, not the same as a refusal.
inline constexpr StringView RS_Autoriser = u"Autoriser";
inline constexpr StringView RS_Refuser = u"Refuser";
inline constexpr StringView RS_AjouterCompte = u"Ajouter...";
inline constexpr StringView RS_SupprimerCompte = u"Supprimer";
inline constexpr StringView RS_BoutonOKEditeur = u"OK";
inline constexpr StringView RS_BoutonAnnulerEditeur = u"Annuler";
inline constexpr StringView RS_TitreAjouterCompte = u"Ajouter un groupe ou un utilisateur";
inline constexpr StringView RS_InviteAjouterCompte = u"Nom du groupe ou de l'utilisateur :";
inline constexpr StringView RS_CompteIntrouvable_S = u"Le groupe ou l'utilisateur « %s » est introuvable.";
// Inherited entries are changed on the parent object that holds them.
inline constexpr StringView RS_DroitsHerites =
    u"Les cases grisées viennent d'un objet parent et ne peuvent pas être modifiées ici.";

// Names for well-known Windows SIDs. The SID is the same on every machine, for example S-1-1-0 for
// this one, while the system's own account name varies with its language.
inline constexpr StringView RS_SidMonde = u"Tout le monde";
inline constexpr StringView RS_SidUtilisateurs = u"Utilisateurs";
inline constexpr StringView RS_SidAdministrateurs = u"Administrateurs";
inline constexpr StringView RS_SidSysteme = u"Système";
inline constexpr StringView RS_SidUtilisateursAuthentifies = u"Utilisateurs authentifiés";
inline constexpr StringView RS_SidReseau = u"Réseau";
inline constexpr StringView RS_SidInteractif = u"Interactif";
inline constexpr StringView RS_SidServiceLocal = u"Service local";
inline constexpr StringView RS_SidServiceReseau = u"Service réseau";

}  // namespace orv
