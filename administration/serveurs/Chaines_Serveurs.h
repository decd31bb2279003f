// The texts of the places where the servers are recorded: a data server's service, the saved list
// of remote servers and the machine-wide list of installed servers.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_DescriptionServiceServeurOV =
    u"Serveur Orvalis. Gestion de plannings annuels pour l'enseignement supérieur et la formation.";
inline constexpr StringView RS_ServeurAdministreADistanceIntrouvable = u"Serveur administre à distance introuvable";
inline constexpr StringView RS_FichierEnCoursDUtilisation =
    u"Le fichier %s est en cours d'utilisation par un autre programme.";
inline constexpr StringView RS_PortServeurInvalide = u"Port TCP invalide : %s";
inline constexpr StringView RS_FamilleAdresseInvalide = u"Famille d'adresse invalide : %s";
// The registry of the administered servers.
inline constexpr StringView RS_ConfirmationSuppressionAdministrationADistance =
    u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?";
inline constexpr StringView RS_AucunExecutableCompatible =
    u"Impossible de trouver un exécutable compatible.\r\nVeuillez réinstaller l'applicatif";
inline constexpr StringView RS_PatienceDemarrageApplication =
    u"Veuillez patienter pendant le démarrage de l'application";
// The questions the console gives the registry.
inline constexpr StringView RS_ConfirmationAjoutServeur = u"Confirmez-vous l'ajout de ce nouveau serveur ?";
inline constexpr StringView RS_ConfirmationSuppressionServeurSansSWin =
    u"Confirmez-vous la suppression du serveur de ce planning ?";
inline constexpr StringView RS_ConfirmationSuppressionServeurAvecSWin =
    u"Confirmez-vous la suppression du serveur et du service windows de ce planning ?";

}  // namespace orv
