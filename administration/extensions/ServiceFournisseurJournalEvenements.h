// The event journal service of a server, as the console calls it: the XML text of one page of the
// journal (page 0 the current file, then the older ones), restricted to some categories, or of an
// extraction about one article. The journal viewers read it through a journal source; the security
// cache hands it out over the same connection as the security service.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(IServiceFournisseurJournalEvenements, IInterface, "{7C3B5E29-1D84-4A6F-B2E0-95F4C8A1D736}",
                        (String, GetJournal, (const, std::vector<String>, ACategories),
                         (valeur, int32_t, AIndiceJournal)),
                        (String, GetExtractionJournal, (const, std::vector<String>, ADescripteur)));

// Declares the interface (the folder's start-up declarations).
inline void DeclarerInterfacesFournisseurJournalEvenements() {
  DeclarerInterfaceInvocable<IServiceFournisseurJournalEvenements>();
}

}  // namespace orv
