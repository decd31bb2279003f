// The data-servers service a fake controller serves to the plannings list: creations, renamings,
// duplications, deletions and the clearing of a planning's workstation. Each call is written to
// the standard output as "sd <Method> <arguments>" before it answers; a method named in the
// refused set raises "refusé par le serveur". Creations and duplications answer numbers from 6000
// on. The publication settings (published name, listening address and port, local addresses and
// name, public address and port) are applied to the peer's copy of the users base when one is given
// (BaseUtilisateursFaux.h), refusing an empty or taken published name and a repeated address; the
// other methods of the service raise as unsupported. Without a base, the assignment of the
// duplicating user to the copy's first administration profile is answered as well (its line
// "sd AffecterUtilisateurAuGroupe <copy> <user> <profile>").
#pragma once

#include <set>
#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

class TBaseUtilisateursFaux;

// ABase, when given, outlives the service.
void PublierServiceServeurDonneesFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses,
                                      TBaseUtilisateursFaux* ABase = nullptr);

}  // namespace orv
