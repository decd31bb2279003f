// The users-base download the fake peers serve (the data server's and the controller's): the
// transfer stream of a file (a users base, then the servers' run states), answered whole to
// RecupererBaseUtilisateurs once the end-of-build callback has been told. Each call is written to the
// standard output as "<prefixe> RecupererBaseUtilisateurs <target of the modification commands>"
// before it answers.
#pragma once

#include <functional>
#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "platform/rtl/String.h"

namespace orv {

// Run before each answer: raises to refuse the download (a controller hands the base only to a
// console that has logged in), and may hold the call.
using TAvantReponseBaseUtilisateursFaux = std::function<void()>;

// Registers the service in AListe, answering ABase.
void PublierServiceBaseUtilisateursFaux(TListeProxiesServicesInvocables& AListe, TBytes ABase, const char* APrefixe,
                                        TAvantReponseBaseUtilisateursFaux AAvantReponse = nullptr);
// Reads AFichier (raises with a French text when it cannot be read), then registers the service.
void PublierServiceBaseUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const std::string& AFichier,
                                        const char* APrefixe);

}  // namespace orv
