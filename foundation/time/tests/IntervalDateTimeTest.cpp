#include <gtest/gtest.h>

#include <cmath>

#include "foundation/time/IntervalDateTime.h"

namespace orv {
namespace {

using I = TypeIntervalDateTime;

TEST(IntervalDateTime, ContainsAndIncludes) {
  const I i(10, 20);
  EXPECT_TRUE(i.Contient(10));
  EXPECT_TRUE(i.Contient(20));
  EXPECT_FALSE(i.Contient(20.0001));
  EXPECT_TRUE(i.Inclut(I(12, 18)));
  EXPECT_TRUE(i.Inclut(I(10, 20)));
  // Ends that differ by less than a millisecond count as equal.
  EXPECT_TRUE(i.Inclut(I(10 - 0.4 / 86400000, 20 + 0.4 / 86400000)));
  EXPECT_FALSE(i.Inclut(I(9.99, 18)));
  EXPECT_FALSE(i.Inclut(I(12, 20.01)));
}

TEST(IntervalDateTime, OrderByStartThenEnd) {
  EXPECT_TRUE(I(1, 5) < I(2, 3));
  EXPECT_TRUE(I(1, 3) < I(1, 5));
  EXPECT_FALSE(I(1, 5) < I(1, 5));
  // A value that does not compare counts as greater.
  EXPECT_FALSE(I(NAN, 0) < I(1, 1));
  EXPECT_FALSE(I(1, 1) < I(NAN, 0));
}

TEST(IntervalDateTime, ListComparer) {
  const I a(1, 2), b(3, 4), c(5, 6);
  const TCompareIntervalDateTimeDynArray croissant(false), decroissant(true);
  // Only the common length counts.
  EXPECT_EQ(croissant.Compare({b}, {b, a}), 0);
  EXPECT_EQ(croissant.Compare({b, a, c}, {b}), 0);
  EXPECT_EQ(croissant.Compare({}, {a}), 1);
  EXPECT_EQ(croissant.Compare({a}, {}), -1);
  EXPECT_EQ(decroissant.Compare({a}, {}), -1);
  EXPECT_EQ(decroissant.Compare({}, {a}), 1);
  EXPECT_EQ(croissant.Compare({}, {}), 0);
  EXPECT_EQ(croissant.Compare({a}, {b}), -1);
  EXPECT_EQ(decroissant.Compare({a}, {b}), 1);
  // The single pass exchanges an element smaller than all that follow with
  // the last one: [a, b] is compared as [b, a], [a, b, c] as [c, b, a].
  EXPECT_EQ(croissant.Compare({a}, {a, b}), -1);
  EXPECT_EQ(croissant.Compare({a, b}, {b}), 0);
  EXPECT_EQ(croissant.Compare({a, b, c}, {c}), 0);
}

}  // namespace
}  // namespace orv
