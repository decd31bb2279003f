// What a failed assertion of the console's code does, chosen by the library
// options (assertions group: one choice for the main thread, one for the
// others): the run time's standard failure, a break into the attached
// debugger, or the break-point dialog. The graphical application installs the
// interceptor at start-up and removes it at the end; with the options at their
// default it passes every failure on to the handler it replaced.
//
// A failure on another thread shows its dialog on the GUI thread through the
// main loop, the failing thread waiting for the answer; when no main loop
// takes it within DelaiPriseDialogueMs (none runs, or the GUI thread is itself
// waiting for the failing one), the failure goes to the replaced handler.
#pragma once

#include <cstdint>

namespace orv {

// Empties the silenced assertions; puts the interceptor in place unless it is
// there already.
void InstallerIntercepteurAssertions();
// Empties the silenced assertions; puts the replaced handler back when the
// interceptor is still in place.
void RetirerIntercepteurAssertions();

inline constexpr int32_t DelaiPriseDialogueMs = 10000;

}  // namespace orv
