// Name resolution of the host names and service texts that connections start from.
#pragma once

#include <span>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/Sockets.h"

namespace orv {

// The addresses of a host name and a service (port number or service name) with the given hints
// (callers pass kResolutionPassive, kFamilleNonPrecisee, kTypeSocketFlux and protocol 0), in the
// order the resolver gives them, each whole. Raises "Échec de la résolution DNS du nom …" with the
// resolver's code and text on failure.
std::vector<sockaddr_storage> ResoudreNom(StringView ANom, StringView AService, int AFlags, int AFamille,
                                          int ATypeSocket, int AProtocole);

// The first IPv4 address of the array, else its first address (a zeroed address for an empty
// array).
sockaddr_storage ChoisirAdresseIPv4DePreference(std::span<const sockaddr_storage> AAdresses);

}  // namespace orv
