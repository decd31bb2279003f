// The assignments and models services a fake controller serves to the page of the users'
// assignments: users put into and taken out of the profiles of a planning, the assignments of a
// planning saved as a model, models deleted and applied. Each call is written to the standard
// output as "aff <Method> <arguments>" (numbers as given, lists joined by commas) before it
// answers; a method named in the refused set raises "refusé par le serveur", as does the deletion
// of a model in the refused models. With the peer's copy of the users base (BaseUtilisateursFaux.h)
// the changes are applied there, and reach the consoles as modification commands; a model name
// already taken is refused as the controller refuses it.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

class TBaseUtilisateursFaux;

// ABase, when given, outlives the services.
void PublierServicesAffectationsFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses,
                                     std::set<uint32_t> AModelesRefuses, TBaseUtilisateursFaux* ABase);

// The planning's assignments replaced by the model's, in the peer's base (nothing without one).
void AppliquerModeleFaux(TBaseUtilisateursFaux* ABase, uint32_t APlanning, uint32_t AModele);

}  // namespace orv
