// The fake data server's update client, as the console drives it from the server's update tab:
// settings {automatic, fixed hour} at 08h30 with an update at each start, connected to its update
// service, best version 2026.2.0.1; the settings and the best version change as the console sends
// them, a search finds 2026.2.0.1, and the journal is one page of one event of category "HIST".
// Each call is written to the standard output as "config-maj <method> [arguments]".
#pragma once

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Registers the service in AListe.
void PublierServiceASConfigMajFaux(TListeProxiesServicesInvocables& AListe);

}  // namespace orv
