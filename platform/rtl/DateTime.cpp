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

int64_t DivBas(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t ModBas(int64_t a, int64_t b) { return a - DivBas(a, b) * b; }

// Civil date <-> days since 1970-01-01 (H. Hinnant's algorithms).
int64_t JoursDepuisCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t ere = DivBas(y, 400);
  const int64_t an = y - ere * 400;
  const int64_t jourAn = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t jourEre = an * 365 + an / 4 - an / 100 + jourAn;
  return ere * 146'097 + jourEre - 719'468;
}

void CivilDepuisJours(int64_t z, int64_t& y, int& m, int& d) {
  z += 719'468;
  const int64_t ere = DivBas(z, 146'097);
  const int64_t jourEre = z - ere * 146'097;
  const int64_t an = (jourEre - jourEre / 1460 + jourEre / 36'524 - jourEre / 146'096) / 365;
  const int64_t jourAn = jourEre - (365 * an + an / 4 - an / 100);
  const int64_t mp = (5 * jourAn + 2) / 153;
  d = static_cast<int>(jourAn - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = an + ere * 400 + (m <= 2);
}

// A TDateTime as milliseconds on a continuous scale from 1899-12-30 00:00.
// The value is rounded to the millisecond (halves to even) and, below zero,
// its whole part is the day and the magnitude of its fraction the time.
int64_t DateTimeEnMs(TDateTime dt) {
  if (!std::isfinite(dt) || std::fabs(dt) > kJoursMax) throw EConvertError(kErreurHorsLimites);
  const auto total = static_cast<int64_t>(std::nearbyint(dt * static_cast<double>(MSecsPerDay)));
  const int64_t jours = total / MSecsPerDay;
  const int64_t heure = (total < 0 ? -total : total) % MSecsPerDay;
  return jours * MSecsPerDay + heure;
}

TDateTime MsEnDateTime(int64_t ms) {
  const int64_t jours = DivBas(ms, MSecsPerDay);
  const double heure = static_cast<double>(ms - jours * MSecsPerDay) / static_cast<double>(MSecsPerDay);
  const auto j = static_cast<double>(jours);
  return jours >= 0 ? j + heure : j - heure;
}

bool HeureValide(int hour, int min, int sec, int msec) {
  return hour >= 0 && hour <= 23 && min >= 0 && min <= 59 && sec >= 0 && sec <= 59 && msec >= 0 &&
         msec <= 999;
}

int64_t MsDuJour(int hour, int min, int sec, int msec) {
  return ((hour * 60 + min) * 60 + sec) * 1000 + msec;
}

bool DateValide(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInAMonth(year, month);
}

// Offset of local time from UTC, in seconds, at the instant given.
int64_t DecalageLocal(int64_t secondesUtc) {
  const auto t = static_cast<time_t>(secondesUtc);
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr) throw EConvertError(kErreurHorsLimites);
  return local.tm_gmtoff;
}

// Local seconds (as if UTC) to UTC seconds. The offsets in force a day before
// and a day after bracket any clock change near the time asked; a time that
// exists twice takes the earlier instant, a skipped time the former offset.
int64_t LocalEnUtc(int64_t secondesLocales) {
  const int64_t avant = DecalageLocal(secondesLocales - kSecondesParJour);
  const int64_t apres = DecalageLocal(secondesLocales + kSecondesParJour);
  if (DecalageLocal(secondesLocales - avant) == avant) return secondesLocales - avant;
  if (DecalageLocal(secondesLocales - apres) == apres) return secondesLocales - apres;
  return secondesLocales - avant;
}

constexpr int64_t kMsAvant1970 = kJoursAvant1970 * MSecsPerDay;

// TDateTime (local or UTC) to milliseconds since 1970-01-01 UTC.
int64_t DateTimeEnMsUnix(TDateTime dt, bool enUTC) {
  int64_t ms = DateTimeEnMs(dt) - kMsAvant1970;
  if (!enUTC) {
    const int64_t secondes = DivBas(ms, 1000);
    ms = LocalEnUtc(secondes) * 1000 + ModBas(ms, 1000);
  }
  return ms;
}

TDateTime MsUnixEnDateTime(int64_t ms, bool enUTC) {
  if (!enUTC) ms += DecalageLocal(DivBas(ms, 1000)) * 1000;
  return MsEnDateTime(ms + kMsAvant1970);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
  static constexpr int kJours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw ERangeError(String(SRangeError));
  return kJours[month - 1] + (month == 2 && IsLeapYear(year));
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (!DateValide(year, month, day)) return false;
  date = static_cast<double>(JoursDepuisCivil(year, month, day) + kJoursAvant1970);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError(kErreurCodageDate);
  return d;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
  if (!HeureValide(hour, min, sec, msec)) return false;
  time = static_cast<double>(MsDuJour(hour, min, sec, msec)) / static_cast<double>(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime t;
  if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError(kErreurCodageHeure);
  return t;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  const auto jours = static_cast<int64_t>(EncodeDate(year, month, day));
  if (!HeureValide(hour, min, sec, msec)) throw EConvertError(kErreurCodageHeure);
  return MsEnDateTime(jours * MSecsPerDay + MsDuJour(hour, min, sec, msec));
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  const int64_t jours = DivBas(DateTimeEnMs(dt), MSecsPerDay);
  if (jours < kPremierJour) {
    year = month = day = 0;
    return;
  }
  int64_t an;
  CivilDepuisJours(jours - kJoursAvant1970, an, month, day);
  year = static_cast<int>(an);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  const int64_t ms = ModBas(DateTimeEnMs(dt), MSecsPerDay);
  hour = static_cast<int>(ms / 3'600'000);
  min = static_cast<int>(ms / 60'000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec) {
  DecodeDate(dt, year, month, day);
  DecodeTime(dt, hour, min, sec, msec);
}

int DayOfWeek(TDateTime dt) {
  // 1899-12-30 was a Saturday.
  return static_cast<int>(ModBas(DivBas(DateTimeEnMs(dt), MSecsPerDay) + 6, 7)) + 1;
}

TDateTime IncDay(TDateTime dt, int days) {
  return MsEnDateTime(DateTimeEnMs(dt) + static_cast<int64_t>(days) * MSecsPerDay);
}

TDateTime IncMonth(TDateTime dt, int months) {
  int y, m, d;
  DecodeDate(dt, y, m, d);
  const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
  const int64_t an = DivBas(total, 12);
  if (y == 0 || an < 1 || an > 9999) throw EConvertError(kErreurCodageDate);
  y = static_cast<int>(an);
  m = static_cast<int>(ModBas(total, 12)) + 1;
  const int64_t jours = static_cast<int64_t>(EncodeDate(y, m, std::min(d, DaysInAMonth(y, m))));
  return MsEnDateTime(jours * MSecsPerDay + ModBas(DateTimeEnMs(dt), MSecsPerDay));
}

TDateTime Now() { return TimePointEnDateTime(std::chrono::system_clock::now()); }

TDateTime Date() { return static_cast<double>(DivBas(DateTimeEnMs(Now()), MSecsPerDay)); }

TDateTime Time() {
  return static_cast<double>(ModBas(DateTimeEnMs(Now()), MSecsPerDay)) / static_cast<double>(MSecsPerDay);
}

int64_t DateTimeToUnix(TDateTime dt, bool inputIsUTC) { return DateTimeEnMsUnix(dt, inputIsUTC) / 1000; }

TDateTime UnixToDateTime(int64_t seconds, bool returnUTC) {
  if (std::fabs(static_cast<double>(seconds)) > kJoursMax * kSecondesParJour)
    throw EConvertError(kErreurHorsLimites);
  return MsUnixEnDateTime(seconds * 1000, returnUTC);
}

std::chrono::system_clock::time_point DateTimeEnTimePoint(TDateTime dt, bool enUTC) {
  using namespace std::chrono;
  using Horloge = system_clock;
  const int64_t ms = DateTimeEnMsUnix(dt, enUTC);
  constexpr int64_t kMin = duration_cast<milliseconds>(Horloge::duration::min()).count() + 1;
  constexpr int64_t kMax = duration_cast<milliseconds>(Horloge::duration::max()).count() - 1;
  if (ms < kMin || ms > kMax) throw EConvertError(kErreurHorsLimites);
  return Horloge::time_point(duration_cast<Horloge::duration>(milliseconds(ms)));
}

TDateTime TimePointEnDateTime(std::chrono::system_clock::time_point tp, bool enUTC) {
  using namespace std::chrono;
  return MsUnixEnDateTime(floor<milliseconds>(tp.time_since_epoch()).count(), enUTC);
}

}  // namespace orv
