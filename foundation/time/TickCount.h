// The monotonic millisecond clock behind every time-out, delay and retry of
// the console (communication, reconnection, update client, wait windows).
#pragma once

#include <cstdint>

namespace orv {

// Milliseconds since the system started; never goes back.
uint64_t LireTickCount();

}  // namespace orv
