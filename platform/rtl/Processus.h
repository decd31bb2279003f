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

// --- Started processes followed by their descriptor ---
// A process started here is named by a process descriptor (a pidfd): a file
// descriptor the caller owns and closes. The process stays a child of the
// console until one of the calls below sees its end; whoever keeps the
// descriptor waits for it (or abandons it), so that no ended child lingers.
// Exit codes are the program's exit status, or 128 plus the signal number for
// a process ended by a signal, as shells report it.

// Starts AArguments[0] (looked up in PATH when it holds no "/") with the
// arguments that follow, in the folder ADossier (the current one when empty).
// 0 and the descriptor in AProcessus, or the errno of the failure (ENOENT,
// EACCES, EINVAL for no program or an argument holding a null character).
int DemarrerProcessus(std::span<const String> AArguments, StringView ADossier, int& AProcessus);

// True once the process has ended, its exit code in ACode; false while it
// runs. Never blocks. Once it answered true, the process is gone: ask no more.
bool ProcessusTermine(int AProcessus, int32_t& ACode);

// Waits for the end of the process at most ADelaiMs (for ever when 0 or less).
// True and its exit code once it ended; false when the delay passed first.
bool AttendreFinProcessus(int AProcessus, int64_t ADelaiMs, int32_t& ACode);

// Kills the process (SIGKILL) and waits for its end. Nothing when it has
// already been seen ended.
void TerminerProcessus(int AProcessus);

// Leaves the process to run on: it is reaped when it ends, and its descriptor
// is closed then. AProcessus must not be used afterwards.
void AbandonnerProcessus(int AProcessus);

// Whether the path names a regular file that this process may execute.
bool EstFichierExecutable(StringView AChemin);

}  // namespace orv
