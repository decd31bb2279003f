// The data-servers service a fake controller serves to the plannings list: creations, renamings,
// duplications, deletions and the clearing of a planning's workstation. Each call is written to
// the standard output as "sd <Method> <arguments>" before it answers; a method named in the
// refused set raises "refusé par le serveur". Creations and duplications answer numbers from 6000
// on; the other methods of the service raise as unsupported.
#pragma once

#include <set>
#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

void PublierServiceServeurDonneesFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses);

}  // namespace orv
