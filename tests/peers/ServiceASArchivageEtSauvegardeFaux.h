// The fake data server's backup and archive service, as the console's backup client drives it:
// settings kept in memory (a backup four times a day, archives in "/srv/archives"), changed by the
// console's calls and read back; the folder checks answer that the folders are reachable; the list
// holds one backup and one archive; the row of the base in service names the fake's own base file;
// putting a file in service and the launches are only written down. Each call is written to the
// standard output as "archivage <method> <arguments>" before it answers.
#pragma once

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "platform/rtl/String.h"

namespace orv {

// Registers the service in AListe; AFichierBase is the stored base in service.
void PublierServiceASArchivageEtSauvegardeFaux(TListeProxiesServicesInvocables& AListe, const String& AFichierBase);

}  // namespace orv
