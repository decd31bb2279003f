// The most memory a piece of code held at once, counted by the sanitizer's allocator (malloc, new
// and what the C libraries allocate alike): the tests of the readers of outside input check with it
// that a few bytes cannot cost much memory.
//
//   test::TPicAllocation pic;
//   LirePng(flux);
//   EXPECT_LT(pic.Pic(), 64 << 20);
//
// Without a sanitizer there is no allocator to ask: Disponible() is false and the test skips its
// figure.
#pragma once

#include <cstdint>

namespace orv::test {

class TPicAllocation {
public:
  // Counts from now: the bytes allocated and not yet freed, and their highest value.
  TPicAllocation();
  ~TPicAllocation();
  TPicAllocation(const TPicAllocation&) = delete;
  TPicAllocation& operator=(const TPicAllocation&) = delete;

  // The highest count of bytes held at once since the start (freeing what was allocated before
  // lowers the count, not the peak).
  int64_t Pic() const;
  static bool Disponible();
};

}  // namespace orv::test
