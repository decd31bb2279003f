// Fixed places for a debugger: a hook that modules call when they start and
// end, an empty routine called on anomalies (put a breakpoint on it), and a
// programmed stop for the assertion mode that breaks into the debugger.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Called with texts such as "Initialisation du module Times."; does nothing.
void TracerInitialisationModule(StringView ATexte);
// Called on anomalies (a reference count already at zero, the end of a service call).
void PointDArretDebogage();
// Stops in the debugger (a breakpoint trap; without a debugger the program ends).
void ArretDebogueur();

}  // namespace orv
