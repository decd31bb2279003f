// Dates and times as the console stores, shows and sends them. A TDateTime is
// a double counting days since 1899-12-30 00:00 in local time, the fraction
// being the time of day. Before that day the value is negative and its
// fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00.
// Calendar arithmetic, the clock and the conversions to Unix time and
// std::chrono (DateTimeChrono.h) go through the system's time zone (TZ
// honoured).
#pragma once

#include <cstdint>

namespace orv {

using TDateTime = double;

constexpr int64_t MSecsPerDay = 86'400'000;
// 1970-01-01 00:00 as a TDateTime.
constexpr TDateTime UnixDateDelta = 25569.0;

// Gregorian calendar, proleptic before 1582. DaysInAMonth raises ERangeError
// for a month outside 1..12.
bool IsLeapYear(int AYear);
int DaysInAMonth(int AYear, int AMonth);

// Years 1..9999. EncodeDate/EncodeTime raise EConvertError on invalid input;
// the Try forms return false and leave the result unchanged.
bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& ADate);
TDateTime EncodeDate(int AYear, int AMonth, int ADay);
bool TryEncodeTime(int AHour, int AMin, int ASec, int AMsec, TDateTime& ATime);
TDateTime EncodeTime(int AHour, int AMin, int ASec, int AMsec);
TDateTime EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMin, int ASec, int AMsec);

// Decoding rounds to the millisecond. A value before 0001-01-01 decodes to
// year, month and day 0. A value that is not finite or lies beyond millions
// of years raises EConvertError (as does every function taking a TDateTime).
void DecodeDate(TDateTime ADt, int& AYear, int& AMonth, int& ADay);
void DecodeTime(TDateTime ADt, int& AHour, int& AMin, int& ASec, int& AMsec);
void DecodeDateTime(TDateTime ADt, int& AYear, int& AMonth, int& ADay, int& AHour, int& AMin, int& ASec, int& AMsec);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime ADt);

// Both keep the time of day. IncMonth clamps the day to the last day of the
// month reached (31 January + 1 month = 28 or 29 February) and raises
// EConvertError when the year leaves 1..9999.
TDateTime IncDay(TDateTime ADt, int ADays = 1);
TDateTime IncMonth(TDateTime ADt, int AMonths = 1);

// The local clock, to the millisecond; Date is today at 00:00, Time the time
// of day alone.
TDateTime Now();
// A source of local date and time: the type of the injected wall clock (tests drive their own).
using SourceDateTime = TDateTime (*)();
TDateTime Date();
TDateTime Time();

// Unix time in whole seconds (truncated towards 1970). With the UTC flag
// false the TDateTime is local time, converted through the system time zone.
// A local time that does not exist (skipped by a clock change) or exists
// twice (repeated by one) is read with the offset in force before the change:
// in Paris, 02:30 on the spring day is 01:30 UTC (= 03:30 summer time) and
// 02:30 on the autumn day is its first occurrence, 00:30 UTC.
int64_t DateTimeToUnix(TDateTime ADt, bool AInputIsUTC);
TDateTime UnixToDateTime(int64_t ASeconds, bool AReturnUTC);

}  // namespace orv
