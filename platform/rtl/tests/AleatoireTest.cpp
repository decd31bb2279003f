#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/rtl/Aleatoire.h"

namespace orv {
namespace {

TEST(Aleatoire, FillsEveryByteEvenBeyondWhatOneSystemCallGives) {
  // One call gives at most 32 MiB: the end of a larger buffer needs the next ones.
  std::vector<uint8_t> octets(33u << 20, 0);
  OctetsAleatoires(octets.data(), octets.size());
  const auto fin = octets.end() - 4096;
  EXPECT_LT(std::count(fin, octets.end(), 0), 64);  // 16 expected; 4096 when left unfilled

  std::array<uint8_t, 16> a{}, b{};
  OctetsAleatoires(a.data(), a.size());
  OctetsAleatoires(b.data(), b.size());
  EXPECT_NE(a, b);
  OctetsAleatoires(nullptr, 0);
}

}  // namespace
}  // namespace orv
