#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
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

// Read cheaply, the count is never ahead of the precise one read after it by more than a tick of the
// system, and behind the one read before it only by as much as a loaded system's tick runs late.
TEST(TickCount, ReadCheaplyWithinATickOfThePreciseCount) {
  timespec resolution{};
  ASSERT_EQ(clock_getres(CLOCK_MONOTONIC_COARSE, &resolution), 0);
  const uint64_t tickMs =
      (static_cast<uint64_t>(resolution.tv_sec) * 1000000000u + resolution.tv_nsec + 999999u) / 1000000u;
  const uint64_t avant = LireTickCount();
  const uint64_t approche = LireTickCountApproche();
  const uint64_t apres = LireTickCount();
  EXPECT_LE(approche, apres + tickMs + 1);
  EXPECT_GE(approche + 100, avant);
}

TEST(TickCount, TestSourceReplacesTheClockUntilRestored) {
  DefinirSourceTickCount([]() -> uint64_t { return 42; });
  EXPECT_EQ(LireTickCount(), 42u);
  EXPECT_EQ(LireTickCountApproche(), 42u);
  DefinirSourceTickCount(nullptr);
  EXPECT_NE(LireTickCount(), 42u);
}

}  // namespace
}  // namespace orv
