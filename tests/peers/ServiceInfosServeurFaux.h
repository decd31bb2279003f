// The fake data server's information service: a scripted list of connected sessions (a relay
// carrying three clients, a client in exclusive-use mode that keeps the server exclusive while it is
// connected, a session still being opened, without identifier), whose connection times are fixed.
// A disconnection takes the session off the list. Each call is written to the standard output as
// "infos <method> <arguments>" before it answers.
#pragma once

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Registers the service in AListe.
void PublierServiceInfosServeurFaux(TListeProxiesServicesInvocables& AListe);

}  // namespace orv
