// Texts of the UDP discovery of servers.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// In these formats the arguments are picked by index, not by position: %0 is the number and must
// be passed first, before the strings.
inline constexpr StringView RS_InitialisationRechercheUDP_DSS =
    u"L'initialisation de la recherche UDP a échoué (%2:s, %0:d) : %1:s";
inline constexpr StringView RS_EchecRechercheUDP_DSS = u"La recherche UDP a échoué (%2:s, %0:d) : %1:s";
inline constexpr StringView RS_EchecRecvfrom_DS = u"Échec de la fonction recvfrom [%0:d] : %1:s";
inline constexpr StringView RS_ConnexionFermeeUDP = u"Connexion fermée";

}  // namespace orv
