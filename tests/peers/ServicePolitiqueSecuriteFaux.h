// The security policy service a fake controller serves to the password policy form: each change is
// written to the standard output as "ps <Method> <kind> <value>" (options as their byte) before it
// answers; a method named in the refused set raises "refusé par le serveur".
#pragma once

#include <set>
#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

void PublierServicePolitiqueSecuriteFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses);

}  // namespace orv
