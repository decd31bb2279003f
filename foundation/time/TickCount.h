// The monotonic millisecond clock behind every time-out, delay and retry of
// the console (communication, reconnection, update client, wait windows).
#pragma once

#include <cstdint>

namespace orv {

// Milliseconds since the system started; never goes back.
uint64_t LireTickCount();

// Tests drive time themselves: they install their own source of ticks, and
// nullptr gives the system clock back. Not for production code.
using SourceTickCount = uint64_t (*)();
void DefinirSourceTickCount(SourceTickCount ASource);

}  // namespace orv
