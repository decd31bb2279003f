// The system's monotonic clock in milliseconds (what GetTickCount64 gave):
// the time base of the message loop's timers and of the tick count.
#pragma once

#include <cstdint>

namespace orv {

uint64_t HorlogeMonotoneMs();

}  // namespace orv
