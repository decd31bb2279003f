// The fake data server's backup and archive service, as the console's backup client drives it:
// settings kept in memory (a backup four times a day, archives in "/srv/archives"), changed by the
// console's calls and read back; the folder checks answer that the folders are reachable; the list
// holds one backup and one archive; the row of the base in service names the fake's own base file;
// putting a file in service and the launches are only written down. Each call is written to the
// standard output as "archivage <method> <arguments>" before it answers.
//
// The modes change that, each named in the comma-separated list of --archivage-modes:
// "desordre" lists three files in no date order, "echec-liste" refuses the list, "clients-connectes"
// answers putting a file in service with the connected-clients question while the call checks the
// clients, "refus-activation" refuses a change of the backups' activation, "archives-inaccessibles"
// says the archive folder cannot be reached.
#pragma once

#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "platform/rtl/String.h"

namespace orv {

// Registers the service in AListe; AFichierBase is the stored base in service.
void PublierServiceASArchivageEtSauvegardeFaux(TListeProxiesServicesInvocables& AListe, const String& AFichierBase,
                                               const std::string& AModes = {});

}  // namespace orv
