// Dates and times as text: FormatDateTime patterns ("dd/mm/yyyy", "hh:nn:ss",
// "dddd d mmmm", quoted literals, "/" and ":" standing for the settings'
// separators) and the readers of typed dates ("15/03/2026", "15/03",
// "15/03/2026 08:30:00") in the order of the short date format. Translations
// ship these patterns, so the language is the one they were written for.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/String.h"

namespace orv {

// Tokens (case-insensitive): d dd (day), ddd dddd (day name), ddddd (short
// date format), dddddd (long date format), m mm mmm mmmm (month; minutes
// right after an h), yy yyyy, h hh (24 h unless am/pm or a/p follows),
// n nn, s ss, z zzz, t (short time), tt (long time), am/pm a/p ampm, c (short
// date, then the long time unless midnight). Anything else is copied. An
// empty pattern is "c". Without settings the French ones are used.
String FormatDateTime(StringView APattern, TDateTime ADt);
String FormatDateTime(StringView APattern, TDateTime ADt, const TFormatSettings& ASettings);

String DateToStr(TDateTime ADt);
String DateToStr(TDateTime ADt, const TFormatSettings& ASettings);
String TimeToStr(TDateTime ADt);
String TimeToStr(TDateTime ADt, const TFormatSettings& ASettings);
String DateTimeToStr(TDateTime ADt);
// The ISO 8601 (XML Schema) text of a date to the millisecond,
// "yyyy-mm-ddThh:nn:ss.zzz", followed by "Z", or with localOffset by the
// local offset from UTC at that time ("+01:00", "-05:00"; "Z" when there is
// none). The value itself is written as it is either way.
String DateHeureIso8601(TDateTime ADt, bool ALocalOffset);
String DateTimeToStr(TDateTime ADt, const TFormatSettings& ASettings);

// Readers of typed text: two or three numbers split by the date separator in
// the order of the short date format (no year = this year; a one- or
// two-digit year falls within 50 years of today), optionally followed for
// StrToDateTime by a time "h[:n[:s[,z]]]" with am/pm. The Str forms raise
// EConvertError with the French text naming the input.
bool TryStrToDate(StringView AS, TDateTime& AValue);
bool TryStrToDate(StringView AS, TDateTime& AValue, const TFormatSettings& ASettings);
TDateTime StrToDate(StringView AS);
TDateTime StrToDate(StringView AS, const TFormatSettings& ASettings);
bool TryStrToDateTime(StringView AS, TDateTime& AValue);
bool TryStrToDateTime(StringView AS, TDateTime& AValue, const TFormatSettings& ASettings);
TDateTime StrToDateTime(StringView AS);
TDateTime StrToDateTime(StringView AS, const TFormatSettings& ASettings);

}  // namespace orv
