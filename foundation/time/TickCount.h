// The tick count: the monotonic millisecond clock of every time-out, delay and
// retry of the console. Not related to the calendar.
#pragma once

#include <cstdint>

namespace orv {

// Milliseconds since an arbitrary start (the system's monotonic clock).
uint64_t LireTickCount();

// Tests drive time themselves: they install their own source of ticks, and
// nullptr gives the system clock back. Not for production code.
using SourceTickCount = uint64_t (*)();
void DefinirSourceTickCount(SourceTickCount ASource);

}  // namespace orv
