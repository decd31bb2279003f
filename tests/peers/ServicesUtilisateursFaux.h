// The users-base services a fake peer serves to the users import and the users list: users'
// changes and creations, their identifiers in the outside sources, families, sub-families and
// relations. Each call is written to the standard output as "<prefix> <Method> <arguments>"
// (passwords as their length only) before it answers; a method named in the refused set raises
// "refusé par le serveur". Without a base, creations answer numbers from 5000 on; with the peer's own
// copy of the users base (BaseUtilisateursFaux.h), every change is applied to it and so sent to the
// consoles as modification commands, and a user whose name and first name are taken is refused with
// "Il existe déjà un utilisateur avec ce nom et ce prénom.". The operations on arrays of users leave
// out the users of the refused numbers and name them as failures of their result.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

class TBaseUtilisateursFaux;

// Registers the five services in AListe; an empty APrefixe writes no call. ABase, when given,
// outlives them.
void PublierServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                                     std::set<std::string> ARefuses, TBaseUtilisateursFaux* ABase = nullptr,
                                     std::set<uint32_t> AUtilisateursRefuses = {});

}  // namespace orv
