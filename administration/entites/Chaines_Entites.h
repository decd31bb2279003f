// The texts of the administration exceptions the console knows: fixed messages of some exceptions
// and the question asked before a planning server with connected users is taken out of service; the
// titles of the windows a server entity opens.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_LaBaseDoitEtreChargee = u"La base doit être chargée !";
inline constexpr StringView RS_ErreurAuthentification = u"Identifiant ou mot de passe incorrect";
inline constexpr StringView RS_DroitsUtilisateurInsuffisants = u"Vos droits sont insuffisants.";

inline constexpr StringView RS_ArretPlanning_S = u"Arrêt du planning %s";
inline constexpr StringView RS_UnUtilisateurConnectePlanning = u"Un utilisateur est connecté au planning";
inline constexpr StringView RS_UtilisateursConnectesPlanning_D = u"%d utilisateurs sont connectés au planning";
inline constexpr StringView RS_PlanningPublieParOrvalisNet = u"Le planning est publié par Orvalis.net";
inline constexpr StringView RS_PlanningPublieParServiceWeb = u"Le planning est publié par le service web";
inline constexpr StringView RS_OrvalisDataConnecte = u"Orvalis.Data est connecté";
inline constexpr StringView RS_ConfirmezArretMiseEnService = u"Confirmez-vous l'arrêt de la mise en service ?";

inline constexpr StringView RS_SaisieLibellesServeur = u"Saisie des libellés du serveur";
inline constexpr StringView RS_OptionsDynamiquesServeur = u"Options dynamique du serveur";

}  // namespace orv
