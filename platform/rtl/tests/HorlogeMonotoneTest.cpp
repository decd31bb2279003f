#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/rtl/HorlogeMonotone.h"

namespace orv {
namespace {

TEST(TickCount, MonotonicMillisecondsThatFollowTheSystemClock) {
  // Bounded by the steady clock read around it, not by a guess of how long a sleep takes: on a
  // loaded machine the sleep may last seconds.
  const auto debut = std::chrono::steady_clock::now();
  uint64_t avant = LireTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  uint64_t apres = LireTickCount();
  const auto fin = std::chrono::steady_clock::now();
  EXPECT_GE(apres - avant, 20u);
  EXPECT_LE(apres - avant, uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(fin - debut).count()) + 1);
}

TEST(TickCount, TestSourceReplacesTheClockUntilRestored) {
  DefinirSourceTickCount([]() -> uint64_t { return 42; });
  EXPECT_EQ(LireTickCount(), 42u);
  DefinirSourceTickCount(nullptr);
  EXPECT_NE(LireTickCount(), 42u);
}

}  // namespace
}  // namespace orv
