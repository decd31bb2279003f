// The system's monotonic clock in milliseconds (what GetTickCount64 gave): the
// time base of the message loop's timers, and the tick count behind every
// time-out, delay and retry of the console (communication, reconnection,
// update client, wait windows).
//
// The console has one clock: LireTickCount. Code that measures time reads it
// (or a SourceTickCount handed to its constructor, which defaults to it, as the
// message loop does); tests drive time either way, with the same type.
#pragma once

#include <cstdint>

namespace orv {

uint64_t HorlogeMonotoneMs();

// Milliseconds since the system started; never goes back. Reads the installed
// source, the system clock unless a test installed its own.
uint64_t LireTickCount();

// LireTickCount read at a fraction of its cost, from the copy of the clock that the system updates
// at each of its ticks, taken one tick ahead: never ahead of LireTickCount read after the call by
// more than a tick (a few ms) and one ms, and behind it only by as much as the system's tick runs
// late (a ms or two on a loaded machine). For the start of a count that may end a few ms off. The
// installed source when a test installed one.
uint64_t LireTickCountApproche();

// A source of monotonic milliseconds: the type of every injected clock.
using SourceTickCount = uint64_t (*)();

// Tests drive time themselves: they install their own source of ticks, and
// nullptr gives the system clock back. Not for production code.
void DefinirSourceTickCount(SourceTickCount ASource);

}  // namespace orv
