// The usage-profiles service of the fake controller: creation, duplication, change of kind, renaming,
// rights, automatic disconnection and deletion of profiles, applied to the peer's copy of the users
// base (whose changes reach the consoles as modification commands). It refuses what the controller
// refuses, with its French texts: a name already taken, the last administration profile changed or
// deleted, a profile with assigned users made an administration profile. Each call is written to
// the standard output as "grp <Method> <arguments>" before it answers.
#pragma once

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

class TBaseUtilisateursFaux;

// Registers the service in AListe; ABase outlives it.
void PublierServiceGroupeUtilisateursFaux(TListeProxiesServicesInvocables& AListe, TBaseUtilisateursFaux& ABase);

}  // namespace orv
