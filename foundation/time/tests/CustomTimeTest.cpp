/*
 * Checks how hundredths of an hour, minutes and times of day turn into text, and minutes into
 * hundredths. Negative values, rounding and the optional dropping of trailing zeros are pinned by
 * exact results.
 */
#include <gtest/gtest.h>

#include "foundation/time/CustomTime.h"

namespace orv {
namespace {

using T = TCustomTime;

TEST(CustomTime, HundredthsOfAnHour) {
  EXPECT_EQ(T::HeureEnChaine(850, true, true, u""), u"8,50");
  EXPECT_EQ(T::HeureEnChaine(850, false, true, u""), u"8h30");
  EXPECT_EQ(T::HeureEnChaine(850, false, false, u""), u"830");
  EXPECT_EQ(T::HeureEnChaine(-25, false, true, u":"), u"-0:15");
  // One hundredth is 0.6 minute, rounded to 1; 99 hundredths are 59.4 minutes and stay at 59.
  EXPECT_EQ(T::HeureEnChaine(-1, false, true, u""), u"-0h01");
  EXPECT_EQ(T::HeureEnChaine(99, false, true, u""), u"0h59");
  EXPECT_EQ(T::HeureEnChaine(2405, true, false, u""), u"2405");
}

TEST(CustomTime, Minutes) {
  EXPECT_EQ(T::MinuteToString(61000, true), u"1 016h40");
  EXPECT_EQ(T::MinuteToString(61000, false), u"1016h40");
  EXPECT_EQ(T::MinuteToString(-65, true), u"-1h05");
  EXPECT_EQ(T::MinuteToString(60000000, true), u"1 000 000h00");
  struct Cas {
    int32_t minutes, centiemes;
  } cas[] = {{1, 2}, {2, 3}, {3, 5}, {30, 50}, {59, 98}, {60, 100}, {-61, -102}, {0, 0}};
  // One minute is 1.67 hundredths, hence 2, and -61 is -101.67, hence -102: negatives mirror
  // positives.
  for (const auto& c : cas) EXPECT_EQ(T::MinuteToCentihour(c.minutes), c.centiemes) << c.minutes;
}

TEST(CustomTime, CentihoursMinimised) {
  EXPECT_EQ(T::CentihourToString(105, false), u"1,05");
  EXPECT_EQ(T::CentihourToString(150, false), u"1,50");
  EXPECT_EQ(T::CentihourToString(100, true), u"1");
  EXPECT_EQ(T::CentihourToString(105, true), u"1,05");
  EXPECT_EQ(T::CentihourToString(-150, true), u"-1,5");
  EXPECT_EQ(T::CentihourToString(125, true), u"1,25");
}

TEST(CustomTime, TimeOfDayWithTheHourCharacter) {
  EXPECT_EQ(T::FormatHeure(EncodeTime(8, 30, 0, 0)), u"08h30");
  // Only the fraction counts: 0.75 day is 18 hours, whatever the date.
  EXPECT_EQ(T::FormatHeure(46118.75), u"18h00");
}

}  // namespace
}  // namespace orv
