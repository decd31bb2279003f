// Starting other programs: always with an argument vector, the program looked
// up in PATH, never through a shell, so that no argument is ever parsed as a
// command.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/String.h"

namespace orv {

// Runs AArguments[0] with the arguments that follow and waits for its end.
// Its exit status, or -1 when it could not be started or was ended by a signal.
int32_t ExecuterEtAttendre(std::span<const String> AArguments);

// Starts AArguments[0] with the arguments that follow for the user (a
// comparison tool, a log viewer) without waiting: it runs in its own process
// group and is reaped when it ends. Raises EOSError when it cannot be
// started (ENOENT when it cannot be found, EINVAL for no program).
void LancerProgramme(std::span<const String> AArguments);

}  // namespace orv
