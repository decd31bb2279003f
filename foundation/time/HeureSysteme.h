// Conversions between the tick count, UTC milliseconds since 1601 (the
// system clock of the servers and of stored settings), date-times, broken-down
// times and ISO 8601 texts, and of delays into wait time-outs. Tick counts
// kept in settings (SMTP, error reports) are stored as ISO texts.
#pragma once

#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/String.h"
#include "platform/rtl/SyncObjs.h"

namespace orv {

inline constexpr char16_t RS_DateHeureISO8601Incorrecte[] =
    u"'%s' ne correspond pas à une date et une heure correctes";

// A count of 100 ns since 1601-01-01 UTC, as the servers store it.
struct FILETIME {
  uint32_t dwLowDateTime = 0;
  uint32_t dwHighDateTime = 0;
};

// A broken-down UTC time.
struct SYSTEMTIME {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;  // 0 = Sunday
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// The wait without limit, INFINITE, is the platform's (SyncObjs.h): one definition for every unit
// that sees both.

// UTC milliseconds since 1601-01-01 00:00.
int64_t LireHeureSystemeMs();
int64_t TickCountEnHeureSystemeMs(uint64_t ATick);
int64_t HeureSystemeMsEnTickCount(int64_t AMs);

// With AEnUTC false the date-time is local time (the system time zone).
TDateTime HeureSystemeMsEnDateTime(int64_t AMs, bool AEnUTC);
int64_t DateTimeEnHeureSystemeMs(TDateTime ADate, bool AEnUTC);
int64_t FileTimeEnHeureSystemeMs(const FILETIME& AFileTime);

// Years 1601 to 30827; outside that range (or for an invalid field) they raise
// the internal error "Erreur interne (<call>, 0x00000016) : <system text>".
void HeureSystemeMsEnSystemTime(SYSTEMTIME& ASystemTime, int64_t AMs);
int64_t SystemTimeEnHeureSystemeMs(const SYSTEMTIME& ASystemTime);

// "2026-04-06T07:05:09.042Z". Reading asks for exactly that layout (24
// characters) and raises EConvertError otherwise.
String HeureSystemeMsEnChaineISO8601(int64_t AMs);
int64_t ChaineISO8601EnHeureSystemeMs(StringView AChaine);

TDateTime TickCountEnDateTime(uint64_t ATick, bool AEnUTC);
uint64_t DateTimeEnTickCount(TDateTime ADate, bool AEnUTC);
String TickCountEnChaineISO8601(uint64_t ATick);
uint64_t ChaineISO8601EnTickCount(StringView AChaine);

// The time-out of a wait for a delay in ms: a delay of 0 or less waits
// without limit (INFINITE); a delay too long for 32 bits waits as long as a
// finite time-out can (0xFFFFFFFE ms, about 49 days).
uint32_t DelaiEnTimeoutAttente(int64_t ADelai);

}  // namespace orv
