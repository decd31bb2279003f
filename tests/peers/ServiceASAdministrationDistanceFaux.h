// The fake data server's remote-administration service: it listens for remote consoles on
// 127.0.0.1, port 21300, lets the blocks 192.168.1.0/24 and 10.0.0.0/8 in, and says so in its
// message; its settings and blocks change as the console sends them, and its defaults (not
// listening, port 21300, no block) come back on InitialiserParametres. With ARefuserActivation, it
// refuses to listen and says why in its message. Each call is written to the standard output as
// "administration-distance <method> [arguments]".
#pragma once

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Registers the service in AListe.
void PublierServiceASAdministrationDistanceFaux(TListeProxiesServicesInvocables& AListe,
                                                bool ARefuserActivation = false);

}  // namespace orv
