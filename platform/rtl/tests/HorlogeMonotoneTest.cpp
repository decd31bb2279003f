#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/rtl/HorlogeMonotone.h"

namespace orv {
namespace {

TEST(TickCount, MonotonicMillisecondsThatFollowTheSystemClock) {
  uint64_t avant = LireTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  uint64_t apres = LireTickCount();
  EXPECT_GE(apres - avant, 20u);
  EXPECT_LT(apres - avant, 1000u);
}

TEST(TickCount, TestSourceReplacesTheClockUntilRestored) {
  DefinirSourceTickCount([]() -> uint64_t { return 42; });
  EXPECT_EQ(LireTickCount(), 42u);
  DefinirSourceTickCount(nullptr);
  EXPECT_NE(LireTickCount(), 42u);
}

}  // namespace
}  // namespace orv
