// The structure spy's counters line: the memory the process uses, its open
// descriptors against their limit, and its live windows against the most it
// had. GUI thread only.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// " RAM: %.fMo - Handles: %d/%d - Handles GDI: %d/%d " with those values.
String LigneCompteursEspion();
String FormaterCompteursEspion(uint64_t AOctets, int ADescripteurs, int ALimite, int AFenetres, int APic);

}  // namespace orv
