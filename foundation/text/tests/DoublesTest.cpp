/*
 * Checks the ranking of doubles by bit pattern and the total order that includes infinities and
 * NaNs. From lowest to highest: negative NaN, minus infinity, finite values, plus infinity,
 * positive NaN, which are the classes 0 to 4.
 */
#include "foundation/text/Doubles.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The patterns include both zeros and the largest finite value of each sign, one bit below the
// infinities.
TEST(DoublesTest, ClassesFromTheBits) {
  const struct {
    uint64_t bits;
    int32_t classe;
  } cas[] = {
      {0x0000000000000000ull, 2}, {0x7FEFFFFFFFFFFFFFull, 2}, {0x7FF0000000000000ull, 3},
      {0x7FF8000000000000ull, 4}, {0x8000000000000000ull, 2}, {0xFFEFFFFFFFFFFFFFull, 2},
      {0xFFF0000000000000ull, 1}, {0xFFF8000000000000ull, 0},
  };
  for (const auto& c : cas) EXPECT_EQ(ClasserDouble(BitsEnDouble(c.bits)), c.classe) << std::hex << c.bits;
  EXPECT_EQ(DoubleEnBits(-0.0), 0x8000000000000000ull);
}

// Among NaNs the payload decides, in reverse for negative ones: ending in 0, 0xFFF8... ranks above
// the same pattern ending in 1. Both zeros compare equal although their bits differ.
TEST(DoublesTest, TotalOrder) {
  const struct {
    double a, b;
    int32_t attendu;
  } cas[] = {
      {-0.0, 0.0, 0},
      {-kInf, -1E308, -1},
      {1E308, kInf, -1},
      {kInf, BitsEnDouble(0x7FF8000000000000ull), -1},
      {BitsEnDouble(0x7FF8000000000000ull), BitsEnDouble(0x7FF8000000000001ull), -1},
      {BitsEnDouble(0xFFF8000000000000ull), BitsEnDouble(0xFFF8000000000001ull), 1},
      {BitsEnDouble(0xFFF8000000000000ull), -kInf, -1},
      {kInf, kInf, 0},
      {2.5, -3.0, 1},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(ComparerDoubles(c.a, c.b), c.attendu) << c.a << " " << c.b;
    // Swapping the operands must negate the result, which a sort relies on.
    EXPECT_EQ(ComparerDoubles(c.b, c.a), -c.attendu) << c.b << " " << c.a;
  }
  EXPECT_TRUE(DoublesEgaux(BitsEnDouble(0x7FF8000000000001ull), BitsEnDouble(0x7FF8000000000001ull)));
}

}  // namespace
}  // namespace orv
