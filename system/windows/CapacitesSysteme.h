// Which facilities of the platform the console may use on the running system, filled once at
// start-up; the code that uses a facility reads its field and takes its older path when set.
// On Linux nothing runs under a compatibility layer: the fields say which Windows facilities have
// no counterpart here (see DetecterCapacitesSysteme).
#pragma once

#include "foundation/properties/RestrictionsApiWindows.h"

namespace orv {

// Fills the record once; later calls do nothing. Run at start-up on the main thread.
void DetecterCapacitesSysteme();

}  // namespace orv
