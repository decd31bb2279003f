/*
 * Checks the TDateTime arithmetic: a count of days from 30/12/1899 whose fraction is the time of
 * day. Calendar coding comes first, with known days, a walk through the whole range, refusals,
 * rounding and values below zero, then the month and day shifts built on it. The fixture at the
 * end fixes the zone to Paris and compares local times with Unix seconds and std::chrono instants
 * around the clock changes. Most expectations pass through Civil, which holds the decoded fields.
 */
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <ctime>

#include "platform/rtl/DateTimeChrono.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

// The time fields default to zero, so a row may stop at the day or at the hour. The order of the
// members matters, as the tables fill them by position.
struct Civil {
  int a, m, j, h = 0, n = 0, s = 0, ms = 0;
};

Civil Decoder(TDateTime ADt) {
  Civil c;
  DecodeDateTime(ADt, c.a, c.m, c.j, c.h, c.n, c.s, c.ms);
  return c;
}

// Compares field by field, so that a failure shows which part is off and for which raw value.
void ExpectCivil(TDateTime ADt, const Civil& AAttendu) {
  const Civil c = Decoder(ADt);
  EXPECT_EQ(c.a, AAttendu.a) << ADt;
  EXPECT_EQ(c.m, AAttendu.m) << ADt;
  EXPECT_EQ(c.j, AAttendu.j) << ADt;
  EXPECT_EQ(c.h, AAttendu.h) << ADt;
  EXPECT_EQ(c.n, AAttendu.n) << ADt;
  EXPECT_EQ(c.s, AAttendu.s) << ADt;
  EXPECT_EQ(c.ms, AAttendu.ms) << ADt;
}

TEST(DateTime, EdgeDatesHaveTheirDayNumbersAndDayOfWeek) {
  // 28 February 1900 is day 60 and 1 March is day 61: there is no 29 February that year. Day 0 is
  // a Saturday, hence 7, and day 1 a Sunday, hence 1.
  struct Cas {
    int a, m, j;
    double serie;
    int jourSemaine;  // 1 = Sunday
  } cas[] = {
      {1899, 12, 30, 0, 7},       {1899, 12, 31, 1, 1},     {1900, 2, 28, 60, 4},
      {1900, 3, 1, 61, 5},        {1970, 1, 1, 25569, 5},   {2000, 2, 29, 36585, 3},
      {2026, 12, 12, 46368, 7},   {1600, 2, 29, -109512, 3}, {9999, 12, 31, 2958465, 6},
      {1, 1, 1, -693593, 2},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(EncodeDate(c.a, c.m, c.j), c.serie) << c.a << '-' << c.m << '-' << c.j;
    ExpectCivil(c.serie, {c.a, c.m, c.j});
    EXPECT_EQ(DayOfWeek(c.serie), c.jourSemaine) << c.serie;
  }
}

TEST(DateTime, EveryDayFromYear1To9999DecodesAndEncodesBack) {
  // With j0 at 0 the first day, 1 January of year 1, counts as a plain next day, so DaysInAMonth
  // is not called with month 0.
  int a0 = 0, m0 = 0, j0 = 0;
  for (int n = -693593; n <= 2958465; ++n) {
    int a, m, j;
    DecodeDate(n, a, m, j);
    // Each day follows the previous one in the calendar.
    if (j != j0 + 1) {
      // ASSERT stops at the first wrong day; the loop covers 3,652,059 of them, and one error
      // would shift those after it.
      ASSERT_EQ(j, 1) << n;
      ASSERT_EQ(j0, DaysInAMonth(a0, m0)) << n;
      ASSERT_TRUE((m == m0 + 1 && a == a0) || (m == 1 && m0 == 12 && a == a0 + 1)) << n;
    }
    ASSERT_EQ(EncodeDate(a, m, j), n);
    a0 = a, m0 = m, j0 = j;
  }
}

TEST(DateTime, InvalidDatesAndTimesAreRefusedWithAFrenchMessage) {
  const int dates[][3] = {{0, 1, 1},     {10000, 1, 1}, {2023, 2, 29}, {1900, 2, 29}, {2026, 13, 1},
                          {2026, 0, 1},  {2026, 4, 31}, {2026, 1, 0},  {-1, 1, 1},    {2026, 1, 32}};
  for (const auto& d : dates) {
    TDateTime v = 42;
    EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2], v));
    EXPECT_EQ(v, 42);
    EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError) << d[0] << '-' << d[1] << '-' << d[2];
  }
  const int heures[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
  for (const auto& h : heures) {
    TDateTime v = 42;
    EXPECT_FALSE(TryEncodeTime(h[0], h[1], h[2], h[3], v));
    EXPECT_EQ(v, 42);
    EXPECT_THROW(EncodeTime(h[0], h[1], h[2], h[3]), EConvertError);
    // The date is valid here, so the refusal can come only from the time part.
    EXPECT_THROW(EncodeDateTime(2026, 1, 1, h[0], h[1], h[2], h[3]), EConvertError);
  }
  try {
    EncodeDate(2026, 2, 30);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Argument incorrect pour le codage d'une date");
  }
  // A bad month raises ERangeError here, not the EConvertError of the encoders.
  EXPECT_THROW(DaysInAMonth(2026, 13), ERangeError);
  // NaN is neither below nor above a limit, so a range test that only looks for values outside
  // would let it through. 1e12 is finite but lies far beyond year 9999.
  for (double v : {double(NAN), double(INFINITY), 1e12, -1e12}) {
    int a, m, j;
    EXPECT_THROW(DecodeDate(v, a, m, j), EConvertError) << v;
    EXPECT_THROW(DayOfWeek(v), EConvertError) << v;
  }
}

TEST(DateTime, TimeOfDayRoundsToTheMillisecond) {
  // Most times have no exact binary fraction, so the decoder has to round: cutting the digits off
  // could turn 7 ms into 6.
  ExpectCivil(EncodeDate(2026, 12, 12) + EncodeTime(13, 5, 9, 7), {2026, 12, 12, 13, 5, 9, 7});
  ExpectCivil(EncodeDateTime(2026, 12, 12, 23, 59, 59, 999), {2026, 12, 12, 23, 59, 59, 999});
  // 0.4 ms before midnight is midnight of the next day, date included.
  ExpectCivil(EncodeDate(2026, 12, 31) + (MSecsPerDay - 0.4) / MSecsPerDay, {2027, 1, 1});
  // Half and quarter days are exact in binary, which allows a strict comparison.
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
}

// Before 1899-12-30 the whole part is the day and the fraction, taken without
// its sign, the time of day.
TEST(DateTime, NegativeValuesCountTheTimeForwardFromMidnight) {
  // Day -1 with a quarter day gives -1.25: the fraction is added away from zero, though the time
  // runs forward.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  ExpectCivil(-1.25, {1899, 12, 29, 6});
  ExpectCivil(-0.5, {1899, 12, 30, 12});
  ExpectCivil(-693593.75, {1, 1, 1, 18});
  ExpectCivil(-693594, {0, 0, 0});  // before year 1
  // The weekday follows the whole part, -1, a Friday. Rounding down to -2 would give Thursday, 5.
  EXPECT_EQ(DayOfWeek(-1.25), 6);
  // Crossing day 0 keeps the time of day.
  EXPECT_EQ(IncDay(0.25, -1), -1.25);
  // Plain addition would give -0.25, which decodes to the same moment but is not equal to 0.25.
  // From day 0 on, the result has to be positive.
  EXPECT_EQ(IncDay(-1.25, 1), 0.25);
  EXPECT_EQ(IncDay(-1.25, -2), -3.25);
  EXPECT_EQ(IncDay(46368.5, 3), 46371.5);
}

TEST(DateTime, IncMonthClampsTheDayAndKeepsTheTime) {
  // The day is cut only when the month reached is too short: 31 January becomes 28 February, while
  // 31 May plus 24 months stays on the 31st. Going back 13 months from January 2026 crosses two
  // year ends and lands in December 2024.
  struct Cas {
    Civil depuis;
    int mois;
    Civil attendu;
  } cas[] = {
      {{2026, 1, 31, 8, 30}, 1, {2026, 2, 28, 8, 30}},  {{2024, 1, 31}, 1, {2024, 2, 29}},
      {{2026, 3, 31}, -1, {2026, 2, 28}},                {{2026, 1, 15}, -1, {2025, 12, 15}},
      {{2026, 1, 15}, -13, {2024, 12, 15}},              {{2026, 12, 15}, 1, {2027, 1, 15}},
      {{2026, 5, 31}, 24, {2028, 5, 31}},                {{2026, 8, 31}, -6, {2026, 2, 28}},
      {{2026, 5, 10, 23, 59, 59, 999}, 0, {2026, 5, 10, 23, 59, 59, 999}},
      {{1899, 12, 29, 6}, -1, {1899, 11, 29, 6}},        {{1900, 1, 15, 6}, -1, {1899, 12, 15, 6}},
  };
  for (const auto& c : cas) {
    const Civil& d = c.depuis;
    ExpectCivil(IncMonth(EncodeDateTime(d.a, d.m, d.j, d.h, d.n, d.s, d.ms), c.mois), c.attendu);
  }
  // 15 January 1900 at 06:00 is 16.25. A month earlier is day -15, and the quarter day must change
  // sign with it.
  EXPECT_EQ(IncMonth(EncodeDateTime(1900, 1, 15, 6, 0, 0, 0), -1), -15.25);
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
  EXPECT_THROW(IncMonth(EncodeDate(1, 1, 31), -1), EConvertError);
  // About 166 million years ahead: the result has to be refused, not wrapped into a valid year.
  EXPECT_THROW(IncMonth(EncodeDate(2026, 1, 1), 2'000'000'000), EConvertError);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
  // 1900 is divisible by 100 but not by 400, so it has 28 days in February; 1600 and 2000 have 29.
  const int cas[][3] = {{1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2026, 2, 28},
                        {2026, 4, 30}, {2026, 12, 31}, {1600, 2, 29}};
  for (const auto& c : cas) EXPECT_EQ(DaysInAMonth(c[0], c[1]), c[2]) << c[0] << '-' << c[1];
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(2100));
}

class DateTimeParis : public ::testing::Test {
protected:
  // The local times below hold only in this zone. Without tzset the C library could go on using
  // the zone it had already loaded.
  void SetUp() override {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
  }
};

TEST_F(DateTimeParis, UnixTimeAcrossTheClockChanges) {
  // In March one second separates 01:59:59 from 03:00:00. In October the same two readings are
  // 7201 seconds apart, because the hour from 02:00 is lived twice. The 1960 row, before 1970, has
  // a negative count.
  struct Cas {
    Civil local;
    int64_t unix;
  } cas[] = {
      {{1970, 1, 1, 1}, 0},
      {{1960, 6, 1, 13}, -302443200},
      {{2026, 3, 29, 1, 59, 59}, 1774745999},
      {{2026, 3, 29, 3, 0, 0}, 1774746000},
      {{2026, 3, 29, 3, 30, 0}, 1774747800},
      {{2026, 10, 25, 1, 59, 59}, 1792886399},
      {{2026, 10, 25, 3, 0, 0}, 1792893600},
  };
  for (const auto& c : cas) {
    const Civil& l = c.local;
    const TDateTime dt = EncodeDateTime(l.a, l.m, l.j, l.h, l.n, l.s, 0);
    EXPECT_EQ(DateTimeToUnix(dt, false), c.unix) << l.a << '-' << l.m << '-' << l.j << ' ' << l.h;
    ExpectCivil(UnixToDateTime(c.unix, false), l);
  }
  // 02:30 does not exist on 29 March: read with winter time, it is 03:30 summer time.
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2026, 3, 29, 2, 30, 0, 0), false), 1774747800);
  // 02:30 exists twice on 25 October: the first one (summer time) is taken;
  // both instants show as 02:30.
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2026, 10, 25, 2, 30, 0, 0), false), 1792888200);
  // The two instants are 3600 seconds apart and give the same local time, so the way back cannot
  // tell them apart.
  ExpectCivil(UnixToDateTime(1792888200, false), {2026, 10, 25, 2, 30});
  ExpectCivil(UnixToDateTime(1792891800, false), {2026, 10, 25, 2, 30});
}

TEST_F(DateTimeParis, UtcFlagSkipsTheTimeZone) {
  EXPECT_EQ(UnixToDateTime(0, true), UnixDateDelta);
  EXPECT_EQ(DateTimeToUnix(EncodeDate(2026, 7, 1), true), 1782864000);
  EXPECT_EQ(UnixToDateTime(-302443200, true), EncodeDateTime(1960, 6, 1, 12, 0, 0, 0));
  // Whole seconds, truncated towards 1970.
  EXPECT_EQ(DateTimeToUnix(UnixDateDelta + 900.0 / MSecsPerDay, true), 0);
  EXPECT_EQ(DateTimeToUnix(UnixDateDelta - 500.0 / MSecsPerDay, true), 0);
  // Rounding down would give -2 here.
  EXPECT_EQ(DateTimeToUnix(UnixDateDelta - 1500.0 / MSecsPerDay, true), -1);
  EXPECT_THROW(UnixToDateTime(INT64_MAX, false), EConvertError);
}

TEST_F(DateTimeParis, SystemClockRoundTripsToTheMillisecond) {
  using namespace std::chrono;
  // The last row lies 999 ms before 1970: its milliseconds must come out as 1, not as a negative
  // remainder.
  struct Cas {
    sys_time<milliseconds> instant;
    Civil local;
  } cas[] = {
      {sys_days{2026y / March / 29} + 59min + 59s + 999ms, {2026, 3, 29, 1, 59, 59, 999}},
      {sys_days{2026y / March / 29} + 1h, {2026, 3, 29, 3}},
      {sys_days{2026y / October / 25} + 30min + 250ms, {2026, 10, 25, 2, 30, 0, 250}},
      {sys_days{2026y / October / 25} + 1h + 30min, {2026, 10, 25, 2, 30}},
      {sys_days{1969y / December / 31} + 23h + 59min + 59s + 1ms, {1970, 1, 1, 0, 59, 59, 1}},
  };
  for (const auto& c : cas) {
    const TDateTime local = TimePointEnDateTime(c.instant);
    ExpectCivil(local, c.local);
    // The second 02:30 of 25 October reads back as the first one.
    const auto attendu = c.instant == sys_days{2026y / October / 25} + 1h + 30min ? c.instant - 1h : c.instant;
    // Exact equality holds because decoding rounds to the millisecond, which absorbs the error of
    // the binary fraction.
    EXPECT_EQ(DateTimeEnTimePoint(local), attendu) << local;
  }
  ExpectCivil(TimePointEnDateTime(cas[2].instant, true), {2026, 10, 25, 0, 30, 0, 250});
  EXPECT_EQ(DateTimeEnTimePoint(EncodeDateTime(2026, 10, 25, 0, 30, 0, 250), true), cas[2].instant);
  // Both dates are valid as TDateTime. A clock counting nanoseconds in 64 bits reaches only about
  // 292 years on either side of 1970.
  EXPECT_THROW(DateTimeEnTimePoint(EncodeDate(1, 1, 1)), EConvertError);
  EXPECT_THROW(DateTimeEnTimePoint(EncodeDate(9999, 1, 1)), EConvertError);
}

TEST_F(DateTimeParis, NowDateAndTimeFollowTheLocalClock) {
  // Now() is bracketed by two clock readings, so the test needs no fixed time.
  const auto avant = std::time(nullptr);
  const TDateTime maintenant = Now();
  const auto apres = std::time(nullptr);
  // DateTimeToUnix rounds to the nearest second, so Now() may read one second
  // past the truncated time() taken after it.
  EXPECT_GE(DateTimeToUnix(maintenant, false), avant);
  EXPECT_LE(DateTimeToUnix(maintenant, false), apres + 1);
  const TDateTime jour = Date();
  EXPECT_EQ(jour, std::floor(jour));
  // One day of tolerance covers the time of day that Date() drops, and also a midnight falling
  // between the two calls.
  EXPECT_NEAR(jour, maintenant, 1.0);
  const TDateTime heure = Time();
  EXPECT_GE(heure, 0.0);
  EXPECT_LT(heure, 1.0);
}

}  // namespace
}  // namespace orv
