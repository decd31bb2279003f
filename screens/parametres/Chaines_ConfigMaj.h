// The texts of the update settings frame.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_gbMajAutomatique = u"Activer la mise à jour automatique";
inline constexpr StringView RS_rbMajHeureFixe = u"Mettre à jour silencieusement à heure fixe";
inline constexpr StringView RS_rbMajDesQuePossible = u"Mettre à jour silencieusement dès que possible";
inline constexpr StringView RS_btnRechercherMaj = u"Rechercher les mises à jour maintenant";
inline constexpr StringView RS_btnJournal = u"Voir le journal du service de mise à jour";
inline constexpr StringView RS_ServiceMajArrete = u"Le service de mise à jour est arrêté.";
inline constexpr StringView RS_ServiceMajDemarrer = u"Démarrer le service de mise à jour";
// Middle state between the two texts below: the program reaches the update service, but the
// service itself has no internet access. All three take the program's name.
inline constexpr StringView RS_TelechargementInaccessible_S =
    u"%s est connecté au service de mise à jour, mais ce dernier ne parvient pas à accéder à internet.";
inline constexpr StringView RS_Connecte_S = u"%s est connecté au service de mise à jour.";
inline constexpr StringView RS_NonConnecte_S = u"%s ne parvient pas à accéder au service de mise à jour.";
// Applies at each start and names the program; its counterpart below applies at each connection
// and takes no argument, so only this one goes through formatting.
inline constexpr StringView RS_cbMajDemarragePrincipal_S = u"Mettre à jour à chaque démarrage de %s";
inline constexpr StringView RS_cbMajDemarrageSecondaire = u"Mettre à jour à chaque connexion";
// The argument is the newer version on offer, not the one installed.
inline constexpr StringView RS_MajDisponible_S =
    u"Il existe une mise à jour plus récente : %s, nous vous recommandons de l'installer.";

}  // namespace orv
