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

}  // namespace orv
