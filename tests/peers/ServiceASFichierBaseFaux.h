// The fake data server's base-file service: the server side of what a console asks about the base
// in service and of the operations on it. The base is the fake's own stored base file; the recent
// bases are the files put in service since the start. It puts in service only files that exist
// (else a file-management refusal without title), asks for a save-as name for a file whose name ends
// with ".ancienne", cannot give a new base's grid (it raises), and sends back the base file's bytes
// for an archive made on the console's side and for a copy. The about-the-base questions answer a
// fixed identity card and a history of two operations (1: creation, 2: opening), and the import
// reports' service beside it lists three reports: 7, dated exactly at the base's creation, 8, a
// second later, and 9, which it no longer holds. Each call is written to the standard
// output as "fichier <method> <arguments>" before it answers.
#pragma once

#include <cstdint>

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "platform/rtl/String.h"

namespace orv {

// Registers the service in AListe; AFichierBase is the stored base in service at the start, whose
// size it gives as ATailleBase (-1: the file's own).
void PublierServiceASFichierBaseFaux(TListeProxiesServicesInvocables& AListe, const String& AFichierBase,
                                     int64_t ATailleBase = -1);

}  // namespace orv
