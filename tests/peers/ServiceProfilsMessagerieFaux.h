// The fake data server's mail profiles: two profiles ("P1" "Collège", "P2" "Lycée"), an added
// profile given the next identifier. The identifiers listed as failing make their changes and
// deletions raise "Profil <id> verrouillé". Each call is written to the standard output as
// "profils <method> <arguments>" (names and server addresses only) before it answers.
#pragma once

#include <string>
#include <vector>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Registers the service in AListe; AEchecs: the identifiers whose changes and deletions fail.
void PublierServiceProfilsMessagerieFaux(TListeProxiesServicesInvocables& AListe,
                                         const std::vector<std::string>& AEchecs);

}  // namespace orv
