// The fake data server's event journal service: page n is the file "page<n>.xml" of the folder
// given (none past the last file: an empty text); an extraction is empty. Each call is written to
// the standard output as "journal <method> <categories joined by ','> <page>" before it answers.
#pragma once

#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Registers the service in AListe, serving the pages of ADossier.
void PublierServiceFournisseurJournalEvenementsFaux(TListeProxiesServicesInvocables& AListe,
                                                    const std::string& ADossier);

}  // namespace orv
