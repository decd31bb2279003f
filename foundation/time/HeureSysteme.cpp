#include "foundation/time/HeureSysteme.h"

#include <cerrno>
#include <chrono>
#include <cmath>

#include "foundation/text/ChainesStd.h"
#include "foundation/text/MethodesMathematique.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

using namespace std::chrono;

constexpr int64_t kMsParJour = MSecsPerDay;
// 1601-01-01 is day -109205 of the date-times; 1970-01-01 is 11644473600 s
// after it.
constexpr int64_t kJours1601 = 109205;
constexpr int64_t kMs1601A1970 = 11644473600000;
// The largest count of 100 ns that fits a signed 64-bit FILETIME.
constexpr int64_t kMsMax = INT64_MAX / 10000;

int64_t DivBas(int64_t AA, int64_t AB) {
  const int64_t q = AA / AB;
  return (AA % AB != 0 && (AA < 0) != (AB < 0)) ? q - 1 : q;
}

// The general exception of a failed system call, as the platform's
// conversion would have raised it for an invalid argument.
[[noreturn]] void EchecConversion(StringView AAppel) {
  throw Exception(Format(RS_ErreurInterne_DSS, {EINVAL, SysErrorMessage(EINVAL), AAppel}));
}

// A date-time's integer part is its day and its fraction the time of day,
// also before 1899-12-30 where the day is negative: 1899-12-29 06:00 is
// -1.25, not -0.75.
TDateTime MsEnDateTime(int64_t AMs) {
  const int64_t jours = DivBas(AMs, kMsParJour);
  const double fraction = static_cast<double>(AMs - jours * kMsParJour) / kMsParJour;
  const double jour = static_cast<double>(jours - kJours1601);
  return jour >= 0 ? jour + fraction : jour - fraction;
}

int64_t DateTimeEnMs(TDateTime ADt) {
  // About 2.7 million years either way: far beyond any calendar use, and the
  // product below stays exact enough to the millisecond.
  if (!std::isfinite(ADt) || std::fabs(ADt) > 1e9) throw EConvertError(u"Date et heure hors des limites admises");
  if (ADt >= 0) return TMethodesMathematique::ArrondirAvecMode((ADt + kJours1601) * kMsParJour, rmNearest);
  const double jour = std::trunc(ADt);
  return (static_cast<int64_t>(jour) + kJours1601) * kMsParJour +
         TMethodesMathematique::ArrondirAvecMode((jour - ADt) * kMsParJour, rmNearest);
}

// Offset of local time at a UTC instant, in seconds, through the system
// time zone: the local wall clock of the instant read back as if it were UTC.
int64_t DecalageLocalEnUtc(int64_t ASecondesUnix) {
  return DateTimeToUnix(UnixToDateTime(ASecondesUnix, false), true) - ASecondesUnix;
}

// Offset of a local wall-clock time (given as if it were UTC), in seconds.
int64_t DecalageLocalDepuisLocal(int64_t ASecondesLocales) {
  return ASecondesLocales - DateTimeToUnix(UnixToDateTime(ASecondesLocales, true), false);
}

bool SystemTimeValide(const SYSTEMTIME& ASt) {
  if (ASt.wYear < 1601 || ASt.wYear > 30827 || ASt.wMonth < 1 || ASt.wMonth > 12 || ASt.wDay < 1) return false;
  const year_month_day_last fin{year{ASt.wYear} / month{ASt.wMonth} / last};
  return ASt.wDay <= static_cast<unsigned>(fin.day()) && ASt.wHour <= 23 && ASt.wMinute <= 59 && ASt.wSecond <= 59 &&
         ASt.wMilliseconds <= 999;
}

constexpr int64_t kJours1601A1970 = kMs1601A1970 / kMsParJour;

}  // namespace

int64_t LireHeureSystemeMs() {
  return floor<milliseconds>(system_clock::now().time_since_epoch()).count() + kMs1601A1970;
}

int64_t TickCountEnHeureSystemeMs(uint64_t ATick) {
  const uint64_t utc = static_cast<uint64_t>(LireHeureSystemeMs());
  // Unsigned arithmetic: the sum wraps instead of overflowing.
  return static_cast<int64_t>(ATick + utc - LireTickCount());
}

int64_t HeureSystemeMsEnTickCount(int64_t AMs) {
  const uint64_t tick = LireTickCount();
  return static_cast<int64_t>(static_cast<uint64_t>(AMs) + tick -
                              static_cast<uint64_t>(LireHeureSystemeMs()));
}

TDateTime HeureSystemeMsEnDateTime(int64_t AMs, bool AEnUTC) {
  if (!AEnUTC) AMs += DecalageLocalEnUtc(DivBas(AMs - kMs1601A1970, 1000)) * 1000;
  return MsEnDateTime(AMs);
}

int64_t DateTimeEnHeureSystemeMs(TDateTime ADate, bool AEnUTC) {
  int64_t ms = DateTimeEnMs(ADate);
  if (!AEnUTC) ms -= DecalageLocalDepuisLocal(DivBas(ms - kMs1601A1970, 1000)) * 1000;
  return ms;
}

int64_t FileTimeEnHeureSystemeMs(const FILETIME& AFileTime) {
  const uint64_t bits = (uint64_t{AFileTime.dwHighDateTime} << 32) | AFileTime.dwLowDateTime;
  return static_cast<int64_t>(bits) / 10000;
}

void HeureSystemeMsEnSystemTime(SYSTEMTIME& ASystemTime, int64_t AMs) {
  if (AMs < 0 || AMs > kMsMax) EchecConversion(u"FileTimeToSystemTime");
  const int64_t jours = AMs / kMsParJour;
  int64_t reste = AMs % kMsParJour;
  const sys_days jour{days{jours - kJours1601A1970}};
  const year_month_day ymd{jour};
  ASystemTime.wYear = static_cast<uint16_t>(static_cast<int>(ymd.year()));
  ASystemTime.wMonth = static_cast<uint16_t>(static_cast<unsigned>(ymd.month()));
  ASystemTime.wDay = static_cast<uint16_t>(static_cast<unsigned>(ymd.day()));
  ASystemTime.wDayOfWeek = static_cast<uint16_t>(weekday{jour}.c_encoding());
  ASystemTime.wHour = static_cast<uint16_t>(reste / 3600000);
  reste %= 3600000;
  ASystemTime.wMinute = static_cast<uint16_t>(reste / 60000);
  reste %= 60000;
  ASystemTime.wSecond = static_cast<uint16_t>(reste / 1000);
  ASystemTime.wMilliseconds = static_cast<uint16_t>(reste % 1000);
}

int64_t SystemTimeEnHeureSystemeMs(const SYSTEMTIME& ASystemTime) {
  if (!SystemTimeValide(ASystemTime)) EchecConversion(u"SystemTimeToFileTime");
  const sys_days jour{year{ASystemTime.wYear} / month{ASystemTime.wMonth} / day{ASystemTime.wDay}};
  const int64_t jours = jour.time_since_epoch().count() + kJours1601A1970;
  return jours * kMsParJour + ASystemTime.wHour * int64_t{3600000} +
         ASystemTime.wMinute * int64_t{60000} + ASystemTime.wSecond * int64_t{1000} +
         ASystemTime.wMilliseconds;
}

String HeureSystemeMsEnChaineISO8601(int64_t AMs) {
  SYSTEMTIME st;
  HeureSystemeMsEnSystemTime(st, AMs);
  return Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ",
                {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds});
}

int64_t ChaineISO8601EnHeureSystemeMs(StringView AChaine) {
  if (AChaine.size() != 24 || AChaine[4] != u'-' || AChaine[7] != u'-' || AChaine[10] != u'T' ||
      AChaine[13] != u':' || AChaine[16] != u':' || AChaine[19] != u'.' || AChaine[23] != u'Z')
    throw EConvertError(Format(RS_DateHeureISO8601Incorrecte, {AChaine}));
  // Fields wrap to 16 bits like the record they go into; a value out of
  // range is then refused by the conversion.
  auto champ = [&](size_t ADebut, size_t ALongueur) {
    return static_cast<uint16_t>(StrToInt(AChaine.substr(ADebut, ALongueur)));
  };
  SYSTEMTIME st;
  st.wYear = champ(0, 4);
  st.wMonth = champ(5, 2);
  st.wDay = champ(8, 2);
  st.wHour = champ(11, 2);
  st.wMinute = champ(14, 2);
  st.wSecond = champ(17, 2);
  st.wMilliseconds = champ(20, 3);
  st.wDayOfWeek = 0;
  return SystemTimeEnHeureSystemeMs(st);
}

TDateTime TickCountEnDateTime(uint64_t ATick, bool AEnUTC) {
  return HeureSystemeMsEnDateTime(TickCountEnHeureSystemeMs(ATick), AEnUTC);
}

uint64_t DateTimeEnTickCount(TDateTime ADate, bool AEnUTC) {
  return static_cast<uint64_t>(HeureSystemeMsEnTickCount(DateTimeEnHeureSystemeMs(ADate, AEnUTC)));
}

String TickCountEnChaineISO8601(uint64_t ATick) {
  return HeureSystemeMsEnChaineISO8601(TickCountEnHeureSystemeMs(ATick));
}

uint64_t ChaineISO8601EnTickCount(StringView AChaine) {
  return static_cast<uint64_t>(HeureSystemeMsEnTickCount(ChaineISO8601EnHeureSystemeMs(AChaine)));
}

uint32_t DelaiEnTimeoutAttente(int64_t ADelai) {
  if (ADelai <= 0) return INFINITE;
  // Keeping only the low 32 bits would turn 2^32 ms into no wait at all.
  if (ADelai >= int64_t{INFINITE}) return INFINITE - 1;
  return static_cast<uint32_t>(ADelai);
}

}  // namespace orv
