// The fake data server's application administration service: the labels it is given, its stop,
// the test exception it raises on demand and the switch of its own error reports (off at first).
// Each call is written to the standard output as "applicatif <method> [arguments]" before it
// answers.
#pragma once

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Registers the service in AListe.
void PublierServiceAdministrationApplicatifServeurFaux(TListeProxiesServicesInvocables& AListe);

}  // namespace orv
