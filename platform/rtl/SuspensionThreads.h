// Freezing the program's own worker threads while a developer looks at the
// state of the process (the break-point dialog): the state shown then does not
// move under the developer's eyes.
//
// Only threads that joined the list are ever frozen (every TThread joins it
// for the time its Execute runs). Freezing a thread this process did not start
// itself (the toolkit's, the system libraries') could leave the caller waiting
// forever for a lock that thread holds (the allocator's, the display
// connection's), so those keep running. A thread is frozen by a real-time
// signal whose handler waits on a semaphore with async-signal-safe calls only;
// a thread that does not stop within the time allowed (it blocks the signal,
// or is not scheduled) is left running and is not in the list returned.
// Any thread may call these functions.
#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// The calling thread joins, then leaves, the threads that may be frozen.
// Joining fails (false) only when the list is full; the thread then always runs.
bool InscrireThreadSuspendable() noexcept;
void DesinscrireThreadSuspendable() noexcept;

// The identifiers of the threads of the process, in increasing order (empty
// when the system does not tell them).
std::vector<uint32_t> ThreadsDuProcessus();

// Freezes every thread of the list but the caller, waiting at most ADelaiMs
// for each to stop; the threads actually frozen.
std::vector<uint32_t> SuspendreThreadsInscrits(int32_t ADelaiMs);
// Lets the threads of a list that SuspendreThreadsInscrits returned run again
// (others are ignored).
void ReprendreThreads(const std::vector<uint32_t>& AThreads) noexcept;

}  // namespace orv
