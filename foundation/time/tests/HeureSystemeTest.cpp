/*
 * Checks conversions of system time, counted in milliseconds since 1601 in UTC, to and from ISO
 * 8601 text, broken-down times, file times, day-based date-times and tick counts. One known
 * instant serves as the reference across several of these forms, and random instants test the text
 * round trip. The flag of the date-time functions chooses UTC when true and local time when false,
 * so the cases with fixed local hours set the time zone first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>

#include "foundation/time/HeureSysteme.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

// 2026-04-06T07:05:09.042Z in ms since 1601.
constexpr int64_t kExemple = 13419932709042;

TEST(HeureSysteme, IsoTextOfAKnownInstant) {
  EXPECT_EQ(HeureSystemeMsEnChaineISO8601(kExemple), u"2026-04-06T07:05:09.042Z");
  EXPECT_EQ(ChaineISO8601EnHeureSystemeMs(u"2026-04-06T07:05:09.042Z"), kExemple);
  EXPECT_EQ(HeureSystemeMsEnChaineISO8601(0), u"1601-01-01T00:00:00.000Z");
}

TEST(HeureSysteme, IsoTextsRoundTripToTheMillisecond) {
  const int64_t debut = ChaineISO8601EnHeureSystemeMs(u"1601-01-01T00:00:00.000Z");
  const int64_t fin = ChaineISO8601EnHeureSystemeMs(u"9999-12-31T23:59:59.999Z");
  // A fixed seed draws the same instants on each run, so a failure can be reproduced.
  std::mt19937_64 alea(7);
  std::uniform_int_distribution<int64_t> tirage(debut, fin);
  for (int i = 0; i < 10000; ++i) {
    const int64_t ms = tirage(alea);
    const String texte = HeureSystemeMsEnChaineISO8601(ms);
    // The form has a fixed width of 24 characters, with three digits of milliseconds and the final
    // Z.
    ASSERT_EQ(texte.size(), 24u);
    ASSERT_EQ(ChaineISO8601EnHeureSystemeMs(texte), ms) << UTF8Encode(texte);
  }
}

TEST(HeureSysteme, IsoTextsOfAnotherShapeAreRefused) {
  // The exception is caught by hand because its text is checked too; FAIL ends the test if nothing
  // is thrown.
  try {
    ChaineISO8601EnHeureSystemeMs(u"2026-04-06T07:05:09.042");
    FAIL() << "23 caractères acceptés";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'2026-04-06T07:05:09.042' ne correspond pas à une date et une heure correctes");
  }
  // In turn: 25 characters, a space for the T, slashes, a decimal comma and an empty text.
  for (const char16_t* t : {u"2026-04-06T07:05:09.0420Z", u"2026-04-06 07:05:09.042Z",
                            u"2026/04/06T07:05:09.042Z", u"2026-04-06T07:05:09,042Z", u""})
    EXPECT_THROW(ChaineISO8601EnHeureSystemeMs(t), EConvertError) << UTF8Encode(t);
  // The shape is right but a field is not a number, or the date does not exist.
  EXPECT_THROW(ChaineISO8601EnHeureSystemeMs(u"2026-0x-06T07:05:09.042Z"), EConvertError);
  EXPECT_THROW(ChaineISO8601EnHeureSystemeMs(u"2026-02-30T07:05:09.042Z"), Exception);
  EXPECT_THROW(ChaineISO8601EnHeureSystemeMs(u"2026-04-06T24:05:09.042Z"), Exception);
}

TEST(HeureSysteme, BrokenDownTimes) {
  SYSTEMTIME st;
  HeureSystemeMsEnSystemTime(st, kExemple);
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wMonth, 4);
  EXPECT_EQ(st.wDay, 6);
  EXPECT_EQ(st.wDayOfWeek, 1);  // a Monday
  EXPECT_EQ(st.wMilliseconds, 42);
  EXPECT_EQ(SystemTimeEnHeureSystemeMs(st), kExemple);
  try {
    HeureSystemeMsEnSystemTime(st, -1);
    FAIL();
  } catch (const Exception& e) {
    // Only the prefix with the function and the code is compared; what follows the colon is left
    // open.
    EXPECT_EQ(e.Message().rfind(u"Erreur interne (FileTimeToSystemTime, 0x00000016) : ", 0), 0u)
        << e.what();
  }
  st.wYear = 1600;
  EXPECT_THROW(SystemTimeEnHeureSystemeMs(st), Exception);
}

TEST(HeureSysteme, FileTimesAndDateTimes) {
  // File times count 100 ns units, 10000 to the millisecond; the extra 9999 must be cut, not
  // rounded up.
  const uint64_t cent_ns = uint64_t(kExemple) * 10000 + 9999;
  const FILETIME ft{static_cast<uint32_t>(cent_ns), static_cast<uint32_t>(cent_ns >> 32)};
  EXPECT_EQ(FileTimeEnHeureSystemeMs(ft), kExemple);
  EXPECT_EQ(HeureSystemeMsEnDateTime(0, true), -109205.0);
  EXPECT_EQ(DateTimeEnHeureSystemeMs(-109205.0, true), 0);
  const TDateTime dt = HeureSystemeMsEnDateTime(kExemple, true);
  EXPECT_EQ(dt, EncodeDateTime(2026, 4, 6, 7, 5, 9, 42));
  EXPECT_EQ(DateTimeEnHeureSystemeMs(dt, true), kExemple);
  // Before 1899-12-30 the fraction is still the time of day.
  const TDateTime ancien = HeureSystemeMsEnDateTime(12 * 3600000, true);
  // Noon on day -109205 is -109205.5; simply adding half a day would give -109204.5, noon of the
  // next day.
  EXPECT_EQ(ancien, EncodeDateTime(1601, 1, 1, 12, 0, 0, 0));
  EXPECT_EQ(DateTimeEnHeureSystemeMs(ancien, true), 12 * 3600000);
}

class HeureSystemeParis : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("TZ", "Europe/Paris", 1);
    // Makes the C library take up the new TZ value.
    tzset();
  }
};

TEST_F(HeureSystemeParis, LocalTimeThroughTheTimeZone) {
  // Summer time in April: UTC + 2.
  EXPECT_EQ(HeureSystemeMsEnDateTime(kExemple, false), EncodeDateTime(2026, 4, 6, 9, 5, 9, 42));
  EXPECT_EQ(DateTimeEnHeureSystemeMs(EncodeDateTime(2026, 4, 6, 9, 5, 9, 42), false), kExemple);
  // Winter time in January: UTC + 1.
  const int64_t janvier = ChaineISO8601EnHeureSystemeMs(u"2026-01-15T23:30:00.500Z");
  // The hour added crosses midnight, so the day changes as well.
  EXPECT_EQ(HeureSystemeMsEnDateTime(janvier, false), EncodeDateTime(2026, 1, 16, 0, 30, 0, 500));
  EXPECT_EQ(DateTimeEnHeureSystemeMs(EncodeDateTime(2026, 1, 16, 0, 30, 0, 500), false), janvier);
}

TEST(HeureSysteme, TickCountAndSystemClockAgree) {
  const int64_t avant = LireHeureSystemeMs();
  const int64_t maintenant = TickCountEnHeureSystemeMs(LireTickCount());
  const int64_t apres = LireHeureSystemeMs();
  // The two clocks are read at different moments and in whole milliseconds, hence the margin of 2.
  EXPECT_GE(maintenant, avant - 2);
  EXPECT_LE(maintenant, apres + 2);
  const uint64_t tick = LireTickCount() + 5000;
  EXPECT_NEAR(static_cast<double>(HeureSystemeMsEnTickCount(TickCountEnHeureSystemeMs(tick))),
              static_cast<double>(tick), 2);
  EXPECT_NEAR(static_cast<double>(ChaineISO8601EnTickCount(TickCountEnChaineISO8601(tick))),
              static_cast<double>(tick), 2);
  EXPECT_NEAR(static_cast<double>(DateTimeEnTickCount(TickCountEnDateTime(tick, false), false)),
              static_cast<double>(tick), 2);
}

TEST(HeureSysteme, DelaysBecomeWaitTimeouts) {
  struct Cas {
    int64_t delai;
    uint32_t attendu;
  } cas[] = {
      {0, 0xFFFFFFFFu},           {-5, 0xFFFFFFFFu},          {1500, 1500},
      {0xFFFFFFFEll, 0xFFFFFFFEu}, {0xFFFFFFFFll, 0xFFFFFFFEu}, {int64_t{1} << 32, 0xFFFFFFFEu},
      {INT64_MAX, 0xFFFFFFFEu},
  };
  // 0xFFFFFFFF means waiting without end, so only delays of 0 or less give it; longer ones stop at
  // 0xFFFFFFFE, and 1 << 32 must not wrap to 0.
  for (const auto& c : cas) EXPECT_EQ(DelaiEnTimeoutAttente(c.delai), c.attendu) << c.delai;
}

}  // namespace
}  // namespace orv
