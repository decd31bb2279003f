/*
 * Reads the millisecond clock through one atomic function pointer, which starts on the system
 * clock and returns to it when nullptr is installed.
 */
#include "foundation/time/TickCount.h"

#include <atomic>

#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

namespace {

std::atomic<SourceTickCount> gSource{&HorlogeMonotoneMs};

}  // namespace

uint64_t LireTickCount() { return gSource.load(std::memory_order_relaxed)(); }

void DefinirSourceTickCount(SourceTickCount ASource) {
  gSource.store(ASource ? ASource : &HorlogeMonotoneMs, std::memory_order_relaxed);
}

}  // namespace orv
