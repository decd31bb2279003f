// The double-authentication service a fake controller serves to the users list's PIN reset: each
// call is written to the standard output as "da ReInitialiserCodePIN <user> <0|1>" before it
// answers the PIN given at start; the PIN itself is never written.
#pragma once

#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

void PublierServiceDoubleAuthentificationFaux(TListeProxiesServicesInvocables& AListe, const std::string& ACodePIN);

}  // namespace orv
