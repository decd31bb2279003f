/*
 * Checks conversions between durations, kept in days, and whole units, then the mapping between
 * real minutes and rounded hundredths of an hour. The mapping can be reversed because 60 minutes
 * spread over 100 hundredths without two sharing one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/time/Duree.h"

namespace orv {
namespace {

constexpr double kMinute = 1.0 / 1440;

TEST(Duree, WholeUnitsRoundHalfUpWithTolerance) {
  EXPECT_EQ(DureeEnUnites(1.5 * kMinute, MinutesParJour), 2);
  // Half goes upwards, not away from zero, so -1.5 gives -1.
  EXPECT_EQ(DureeEnUnites(-1.5 * kMinute, MinutesParJour), -1);
  // The tolerance counts a value this close below one half as a half.
  EXPECT_EQ(DureeEnUnites(0.4999999999995 * kMinute, MinutesParJour), 1);
  EXPECT_EQ(DureeEnUnites(1.0, MillisecondesParJour), 86400000);
  TypeDuree d;
  DureeDepuisUnites(d, HeuresParJour, 36);
  EXPECT_EQ(d, 1.5);
}

TEST(Duree, NegativeUndefinedInfinite) {
  EXPECT_TRUE(DureeEstNegative(-1e-9));
  EXPECT_FALSE(DureeEstNegative(-1e-13));
  EXPECT_TRUE(DureeEstIndefinie(NAN));
  EXPECT_TRUE(DureeEstInfinie(-INFINITY));
  EXPECT_FALSE(DureeEstInfinie(NAN));
}

TEST(Duree, MinutesAndHundredthsMapBothWays) {
  struct Cas {
    int minutes;
    int centiemes;
  } cas[] = {{1, 2}, {2, 3}, {3, 5}, {30, 50}, {60, 100}, {61, 102}, {62, 103}, {-1, -2}, {59, 98}};
  for (const auto& c : cas) {
    const TypeDuree centiemes = DureeMinutesEnCentiemes(c.minutes * kMinute);
    // 2400 units a day are hundredths of an hour: 2 minutes are 3.33, hence 3.
    EXPECT_EQ(DureeEnUnites(centiemes, 2400), c.centiemes) << c.minutes;
    TypeDuree retour;
    DureeCentiemesEnMinutes(retour, centiemes);
    EXPECT_EQ(DureeEnUnites(retour, MinutesParJour), c.minutes);
  }
  // Every whole minute over +-10000 hours comes back, to the last bits.
  for (int m = -600000; m <= 600000; m += 7) {
    // 7 and 60 share no factor, so the steps land on each minute of the hour.
    TypeDuree retour;
    DureeCentiemesEnMinutes(retour, DureeMinutesEnCentiemes(m * kMinute));
    ASSERT_NEAR(retour, m * kMinute, 1e-12) << m;
    ASSERT_EQ(DureeEnUnites(retour, MinutesParJour), m);
  }
}

TEST(Duree, MapsLeaveUndefinedAndHugeValuesAlone) {
  EXPECT_TRUE(std::isnan(DureeMinutesEnCentiemes(NAN)));
  EXPECT_EQ(DureeMinutesEnCentiemes(400000.0), 400000.0);
  TypeDuree d;
  DureeCentiemesEnMinutes(d, 300000.0);
  EXPECT_EQ(d, 300000.0);
}

}  // namespace
}  // namespace orv
