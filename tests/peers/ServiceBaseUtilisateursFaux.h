// The users-base download a fake peer serves: the transfer stream of a file (a users base, then the
// servers' run states), answered whole to RecupererBaseUtilisateurs once the end-of-build callback
// has been told. Each call is written to the standard output as "<prefixe> RecupererBaseUtilisateurs
// <target of the modification commands>" before it answers.
#pragma once

#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Reads AFichier (raises with a French text when it cannot be read), then registers the service in
// AListe.
void PublierServiceBaseUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const std::string& AFichier,
                                        const char* APrefixe);

}  // namespace orv
