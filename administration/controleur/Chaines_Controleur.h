// The texts of the console's client of the network controller: its state trace, the refusals of
// a peer that is not a usable controller, and the suspension of the console's address.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TracesChangementsEtat = u"Traces des changements d'état :";
inline constexpr StringView RS_PassageEtat = u"Passage de %s à %s";
inline constexpr StringView RS_ConnexionPortAdministrationADistance =
    u"Connexion impossible sur le port d'administration à distance.";
inline constexpr StringView RS_TitreParametresConnexionIncorrects = u"Paramètres de connexion incorrects";
inline constexpr StringView RS_ParametresConnexionIncorrects =
    u"%s est paramétré pour se connecter au contrôleur mais l'adresse IP et le n° de port renseignés correspondent au "
    u"serveur.";
inline constexpr StringView RS_TitreTelechargerVersionCompatible = u"Télécharger la version compatible";
inline constexpr StringView RS_AccesServeurSuspendu =
    u"Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès au serveur est "
    u"momentanément suspendu.\r\nVeuillez patienter avant de vous reconnecter.";
inline constexpr StringView RS_TitreAccesServeurSuspendu = u"Accès au serveur suspendu !";

}  // namespace orv
