#include "platform/rtl/HorlogeMonotone.h"

#include <atomic>
#include <ctime>

namespace orv {

namespace {

std::atomic<SourceTickCount> gSource{&HorlogeMonotoneMs};

// The coarse clock lags the precise one by less than its resolution, the length of a tick. Zero
// (the precise clock is read) until the program's start has set it, or when the system has none.
const uint64_t gResolutionGrossiereNs = [] {
  timespec resolution;
  if (clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) != 0) return uint64_t(0);
  return static_cast<uint64_t>(resolution.tv_sec) * 1000000000u + static_cast<uint64_t>(resolution.tv_nsec);
}();

}  // namespace

uint64_t HorlogeMonotoneMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint64_t LireTickCount() { return gSource.load(std::memory_order_relaxed)(); }

uint64_t LireTickCountApproche() {
  const SourceTickCount source = gSource.load(std::memory_order_relaxed);
  if (source != &HorlogeMonotoneMs) return source();
  timespec ts;
  if (gResolutionGrossiereNs == 0 || clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) return HorlogeMonotoneMs();
  const uint64_t ns =
      static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec) + gResolutionGrossiereNs;
  return ns / 1000000u;
}

void DefinirSourceTickCount(SourceTickCount ASource) {
  gSource.store(ASource ? ASource : &HorlogeMonotoneMs, std::memory_order_relaxed);
}

}  // namespace orv
