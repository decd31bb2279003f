// The fake data server's hosting-files service: the first generation asked without replacing
// answers that files of the base already exist; every later one answers the statistics of a fixed
// set of files (12 photos, 3 mail archives, 5 pupils' documents, nothing else). Each call is written
// to the standard output as "hebergement GenererFichiers <folder> <number> <replace>" before it
// answers.
#pragma once

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Registers the service in AListe.
void PublierServiceASGestionHebergementFaux(TListeProxiesServicesInvocables& AListe);

}  // namespace orv
