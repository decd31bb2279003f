/*
 * Does calendar and clock arithmetic on day-count doubles by way of integer milliseconds. A
 * TDateTime becomes a continuous count from 1899-12-30, floor division splits that into day and
 * time of day, and the result is turned back at the end, so dates before that day need no path of
 * their own. Encoding checks its fields, then joins a civil day number to the milliseconds of the
 * day. Unix time and std::chrono values use the same scale moved to 1970, crossing the local time
 * zone unless UTC is asked for.
 */
#include "platform/rtl/DateTime.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "platform/rtl/DateTimeChrono.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

constexpr int64_t kSecondesParJour = 86'400;
// Days from 1970-01-01 back to 1899-12-30.
constexpr int64_t kJoursAvant1970 = 25'569;
// 0001-01-01 as a day number.
constexpr int64_t kPremierJour = -693'593;
// Beyond this many days (about 2.7 million years) a value is refused rather
// than overflowing the millisecond count.
constexpr double kJoursMax = 1e9;

const char16_t kErreurCodageDate[] = u"Argument incorrect pour le codage d'une date";
const char16_t kErreurCodageHeure[] = u"Argument incorrect pour le codage d'une heure";
const char16_t kErreurHorsLimites[] = u"Date et heure hors des limites admises";

// Rounds the quotient down where C++ truncates towards zero. DivBas(-1, 7) is 0 - 1 = -1 and
// ModBas(-1, 7) is then 6, so with a positive divisor the remainder is never negative.
int64_t DivBas(int64_t AA, int64_t AB) { return AA / AB - ((AA % AB != 0) && ((AA < 0) != (AB < 0))); }
int64_t ModBas(int64_t AA, int64_t AB) { return AA - DivBas(AA, AB) * AB; }

// Civil date <-> days since 1970-01-01 (H. Hinnant's algorithms).
int64_t JoursDepuisCivil(int64_t AY, int AM, int AD) {
  // The year is counted from March, so that the leap day falls at its end; January and February
  // belong to the year before.
  AY -= AM <= 2;
  const int64_t ere = DivBas(AY, 400);
  const int64_t an = AY - ere * 400;
  const int64_t jourAn = (153 * (AM > 2 ? AM - 3 : AM + 9) + 2) / 5 + AD - 1;
  const int64_t jourEre = an * 365 + an / 4 - an / 100 + jourAn;
  // 146,097 is the number of days in 400 years, 719,468 that from 0000-03-01 to 1970-01-01. For
  // 1970-01-01: 4 * 146,097 + 135,080 - 719,468 = 0.
  return ere * 146'097 + jourEre - 719'468;
}

void CivilDepuisJours(int64_t AZ, int64_t& AY, int& AM, int& AD) {
  AZ += 719'468;
  const int64_t ere = DivBas(AZ, 146'097);
  const int64_t jourEre = AZ - ere * 146'097;
  // Leap days are taken out before dividing by 365. Day 1460 is the 29 February that closes the
  // fourth year: (1460 - 1) / 365 = 3, where 1460 / 365 would give 4.
  const int64_t an = (jourEre - jourEre / 1460 + jourEre / 36'524 - jourEre / 146'096) / 365;
  const int64_t jourAn = jourEre - (365 * an + an / 4 - an / 100);
  const int64_t mp = (5 * jourAn + 2) / 153;
  AD = static_cast<int>(jourAn - (153 * mp + 2) / 5 + 1);
  AM = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  AY = an + ere * 400 + (AM <= 2);
}

// A TDateTime as milliseconds on a continuous scale from 1899-12-30 00:00.
// The value is rounded to the millisecond (halves to even) and, below zero,
// its whole part is the day and the magnitude of its fraction the time.
int64_t DateTimeEnMs(TDateTime ADt) {
  // Tested before the cast below, since converting a NaN or an oversized double to int64_t is
  // undefined.
  if (!std::isfinite(ADt) || std::fabs(ADt) > kJoursMax) throw EConvertError(kErreurHorsLimites);
  const auto total = static_cast<int64_t>(std::nearbyint(ADt * static_cast<double>(MSecsPerDay)));
  // For -1.25 the total is -108,000,000: day -1 and, from the magnitude, 21,600,000 ms (06:00),
  // giving -64,800,000. Between -1 and 0 the day is 0, so -0.25 and 0.25 both read as 06:00 on
  // 1899-12-30.
  const int64_t jours = total / MSecsPerDay;
  const int64_t heure = (total < 0 ? -total : total) % MSecsPerDay;
  return jours * MSecsPerDay + heure;
}

// Inverse of DateTimeEnMs: -64,800,000 is floored to day -1 with 0.25 left over, and a negative
// day has its time subtracted, giving -1.25.
TDateTime MsEnDateTime(int64_t AMs) {
  const int64_t jours = DivBas(AMs, MSecsPerDay);
  const double heure = static_cast<double>(AMs - jours * MSecsPerDay) / static_cast<double>(MSecsPerDay);
  const auto j = static_cast<double>(jours);
  return jours >= 0 ? j + heure : j - heure;
}

bool HeureValide(int AHour, int AMin, int ASec, int AMsec) {
  return AHour >= 0 && AHour <= 23 && AMin >= 0 && AMin <= 59 && ASec >= 0 && ASec <= 59 && AMsec >= 0 && AMsec <= 999;
}

int64_t MsDuJour(int AHour, int AMin, int ASec, int AMsec) { return ((AHour * 60 + AMin) * 60 + ASec) * 1000 + AMsec; }

// The month is tested before DaysInAMonth is called, because that function throws for a month
// outside 1..12.
bool DateValide(int AYear, int AMonth, int ADay) {
  return AYear >= 1 && AYear <= 9999 && AMonth >= 1 && AMonth <= 12 && ADay >= 1 && ADay <= DaysInAMonth(AYear, AMonth);
}

// Offset of local time from UTC, in seconds, at the instant given.
int64_t DecalageLocal(int64_t ASecondesUtc) {
  const auto t = static_cast<time_t>(ASecondesUtc);
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr) throw EConvertError(kErreurHorsLimites);
  return local.tm_gmtoff;
}

// Local seconds (as if UTC) to UTC seconds. The offsets in force a day before
// and a day after bracket any clock change near the time asked; a time that
// exists twice takes the earlier instant, a skipped time the former offset.
int64_t LocalEnUtc(int64_t ASecondesLocales) {
  const int64_t avant = DecalageLocal(ASecondesLocales - kSecondesParJour);
  const int64_t apres = DecalageLocal(ASecondesLocales + kSecondesParJour);
  // An offset is accepted only if it is in force at the instant it leads to. For 02:30 on the
  // Paris spring day, +1 h leads to 01:30 UTC, where +2 h already applies, and +2 h leads to 00:30
  // UTC, where +1 h still does; neither fits, and the last line uses the earlier offset.
  if (DecalageLocal(ASecondesLocales - avant) == avant) return ASecondesLocales - avant;
  if (DecalageLocal(ASecondesLocales - apres) == apres) return ASecondesLocales - apres;
  return ASecondesLocales - avant;
}

constexpr int64_t kMsAvant1970 = kJoursAvant1970 * MSecsPerDay;

// TDateTime (local or UTC) to milliseconds since 1970-01-01 UTC.
int64_t DateTimeEnMsUnix(TDateTime ADt, bool AEnUTC) {
  int64_t ms = DateTimeEnMs(ADt) - kMsAvant1970;
  if (!AEnUTC) {
    // Floored so that the remainder is 0..999 before 1970 too: -1500 ms is second -2 plus 500 ms.
    const int64_t secondes = DivBas(ms, 1000);
    ms = LocalEnUtc(secondes) * 1000 + ModBas(ms, 1000);
  }
  return ms;
}

TDateTime MsUnixEnDateTime(int64_t AMs, bool AEnUTC) {
  if (!AEnUTC) AMs += DecalageLocal(DivBas(AMs, 1000)) * 1000;
  return MsEnDateTime(AMs + kMsAvant1970);
}

}  // namespace

bool IsLeapYear(int AYear) { return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0); }

int DaysInAMonth(int AYear, int AMonth) {
  static constexpr int kJours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (AMonth < 1 || AMonth > 12) throw ERangeError(String(SRangeError));
  return kJours[AMonth - 1] + (AMonth == 2 && IsLeapYear(AYear));
}

bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& ADate) {
  if (!DateValide(AYear, AMonth, ADay)) return false;
  ADate = static_cast<double>(JoursDepuisCivil(AYear, AMonth, ADay) + kJoursAvant1970);
  return true;
}

TDateTime EncodeDate(int AYear, int AMonth, int ADay) {
  TDateTime d;
  if (!TryEncodeDate(AYear, AMonth, ADay, d)) throw EConvertError(kErreurCodageDate);
  return d;
}

bool TryEncodeTime(int AHour, int AMin, int ASec, int AMsec, TDateTime& ATime) {
  if (!HeureValide(AHour, AMin, ASec, AMsec)) return false;
  ATime = static_cast<double>(MsDuJour(AHour, AMin, ASec, AMsec)) / static_cast<double>(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int AHour, int AMin, int ASec, int AMsec) {
  TDateTime t;
  if (!TryEncodeTime(AHour, AMin, ASec, AMsec, t)) throw EConvertError(kErreurCodageHeure);
  return t;
}

TDateTime EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMin, int ASec, int AMsec) {
  // Day and time are joined as milliseconds, not as doubles: 1899-12-29 06:00 must be -1.25,
  // whereas -1 + 0.25 = -0.75 would read as 18:00 the next day.
  const auto jours = static_cast<int64_t>(EncodeDate(AYear, AMonth, ADay));
  if (!HeureValide(AHour, AMin, ASec, AMsec)) throw EConvertError(kErreurCodageHeure);
  return MsEnDateTime(jours * MSecsPerDay + MsDuJour(AHour, AMin, ASec, AMsec));
}

void DecodeDate(TDateTime ADt, int& AYear, int& AMonth, int& ADay) {
  const int64_t jours = DivBas(DateTimeEnMs(ADt), MSecsPerDay);
  if (jours < kPremierJour) {
    AYear = AMonth = ADay = 0;
    return;
  }
  int64_t an;
  CivilDepuisJours(jours - kJoursAvant1970, an, AMonth, ADay);
  AYear = static_cast<int>(an);
}

void DecodeTime(TDateTime ADt, int& AHour, int& AMin, int& ASec, int& AMsec) {
  const int64_t ms = ModBas(DateTimeEnMs(ADt), MSecsPerDay);
  AHour = static_cast<int>(ms / 3'600'000);
  AMin = static_cast<int>(ms / 60'000 % 60);
  ASec = static_cast<int>(ms / 1000 % 60);
  AMsec = static_cast<int>(ms % 1000);
}

void DecodeDateTime(TDateTime ADt, int& AYear, int& AMonth, int& ADay, int& AHour, int& AMin, int& ASec, int& AMsec) {
  DecodeDate(ADt, AYear, AMonth, ADay);
  DecodeTime(ADt, AHour, AMin, ASec, AMsec);
}

int DayOfWeek(TDateTime ADt) {
  // 1899-12-30 was a Saturday.
  return static_cast<int>(ModBas(DivBas(DateTimeEnMs(ADt), MSecsPerDay) + 6, 7)) + 1;
}

TDateTime IncDay(TDateTime ADt, int ADays) {
  return MsEnDateTime(DateTimeEnMs(ADt) + static_cast<int64_t>(ADays) * MSecsPerDay);
}

TDateTime IncMonth(TDateTime ADt, int AMonths) {
  int y, m, d;
  DecodeDate(ADt, y, m, d);
  // Counting in months carries both ways: January 2023 less one month is 24,276 - 1 = 24,275,
  // which is year 2022, remainder 11, so December.
  const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + AMonths;
  const int64_t an = DivBas(total, 12);
  // Year 0 is DecodeDate's answer for a date before 0001-01-01, which leaves no month to count
  // from.
  if (y == 0 || an < 1 || an > 9999) throw EConvertError(kErreurCodageDate);
  y = static_cast<int>(an);
  m = static_cast<int>(ModBas(total, 12)) + 1;
  const int64_t jours = static_cast<int64_t>(EncodeDate(y, m, std::min(d, DaysInAMonth(y, m))));
  return MsEnDateTime(jours * MSecsPerDay + ModBas(DateTimeEnMs(ADt), MSecsPerDay));
}

TDateTime Now() { return TimePointEnDateTime(std::chrono::system_clock::now()); }

TDateTime Date() { return static_cast<double>(DivBas(DateTimeEnMs(Now()), MSecsPerDay)); }

TDateTime Time() {
  return static_cast<double>(ModBas(DateTimeEnMs(Now()), MSecsPerDay)) / static_cast<double>(MSecsPerDay);
}

int64_t DateTimeToUnix(TDateTime ADt, bool AInputIsUTC) { return DateTimeEnMsUnix(ADt, AInputIsUTC) / 1000; }

TDateTime UnixToDateTime(int64_t ASeconds, bool AReturnUTC) {
  // Checked in floating point before the multiplication by 1000, which could otherwise overflow.
  if (std::fabs(static_cast<double>(ASeconds)) > kJoursMax * kSecondesParJour) throw EConvertError(kErreurHorsLimites);
  return MsUnixEnDateTime(ASeconds * 1000, AReturnUTC);
}

std::chrono::system_clock::time_point DateTimeEnTimePoint(TDateTime ADt, bool AEnUTC) {
  using namespace std::chrono;
  using Horloge = system_clock;
  const int64_t ms = DateTimeEnMsUnix(ADt, AEnUTC);
  // Limits in whole milliseconds, drawn one inside the clock's own range, so that the final
  // conversion cannot overflow.
  constexpr int64_t kMin = duration_cast<milliseconds>(Horloge::duration::min()).count() + 1;
  constexpr int64_t kMax = duration_cast<milliseconds>(Horloge::duration::max()).count() - 1;
  if (ms < kMin || ms > kMax) throw EConvertError(kErreurHorsLimites);
  return Horloge::time_point(duration_cast<Horloge::duration>(milliseconds(ms)));
}

TDateTime TimePointEnDateTime(std::chrono::system_clock::time_point ATp, bool AEnUTC) {
  using namespace std::chrono;
  // Floored so that an instant before 1970 goes to the millisecond it lies in: -0.5 ms becomes -1,
  // not 0.
  return MsUnixEnDateTime(floor<milliseconds>(ATp.time_since_epoch()).count(), AEnUTC);
}

}  // namespace orv
