// The users-base services a fake peer serves for the countries, regions and towns of the users'
// addresses. Each call is written to the standard output as "<prefix> <Table>.<Method> <arguments>"
// before it answers; a call whose "<Table>.<Method>" is in the refused set raises "refusé par le
// serveur" (a name already taken). Creations answer numbers from 6000 on; deletions answer no result.
#pragma once

#include <set>
#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Registers the three services in AListe; an empty APrefixe writes no call.
void PublierServicesAdressesFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                                 std::set<std::string> ARefuses);

}  // namespace orv
