// The debugger's output window of the original platform: short diagnostic
// lines that developers watch while the console runs (a transaction left
// open, an unexpected state). Here they go to the error output, and only when
// the debug output is switched on: by the environment variable
// ORV_SORTIE_DEBOGUEUR (any value but "0" or empty) read at the first line,
// or by FixerSortieDebogueur. Also whether a debugger follows the process,
// and the break into it.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Writes the text as one line (a line break is added when it has none).
// Never raises.
void OutputDebugString(StringView ATexte) noexcept;

void FixerSortieDebogueur(bool AActive) noexcept;
bool SortieDebogueurActive() noexcept;

// Whether a debugger traces the process (TracerPid of /proc/self/status).
bool IsDebuggerPresent() noexcept;
// Stops in the debugger that traces the process (SIGTRAP); nothing without one,
// as the signal would then end the process.
void DebugBreak() noexcept;

}  // namespace orv
