#include "platform/rtl/HorlogeMonotone.h"

#include <atomic>
#include <ctime>

namespace orv {

namespace {

std::atomic<SourceTickCount> gSource{&HorlogeMonotoneMs};

}  // namespace

uint64_t HorlogeMonotoneMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint64_t LireTickCount() { return gSource.load(std::memory_order_relaxed)(); }

void DefinirSourceTickCount(SourceTickCount ASource) {
  gSource.store(ASource ? ASource : &HorlogeMonotoneMs, std::memory_order_relaxed);
}

}  // namespace orv
