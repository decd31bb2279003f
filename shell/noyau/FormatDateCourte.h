// The console writes short dates with two-digit day and month and a four-digit year, in the order
// and with the separator of the user's locale: "14/12/2026" in France, "12/14/2026" in the United
// States, "2026-12-14" in Sweden. Applied at start-up and again when the user's locale changes.
#pragma once

#include "platform/rtl/FormatSettings.h"

namespace orv {

struct TypeFormatDateCourte {
  String Format;        // day, month and year letters separated by "/" (the separator's place)
  char16_t Separateur;  // the locale's date separator
};

// From a locale's short date pattern in the locale data's letters ("dd/MM/y", "M/d/yy",
// "y-MM-dd"; quoted text skipped): year-month-day when the year comes first and the month before
// the day, day-month-year when the day comes first and the month before the year, month-day-year
// otherwise. The separator is the first character between two fields that is no letter ("/"
// when there is none).
TypeFormatDateCourte FormatDateCourteDepuisMotif(StringView AMotifLocale);

// Sets the short date format and the date separator of ASettings from the user's locale.
void AppliquerFormatDateCourteLocale(TFormatSettings& ASettings);

}  // namespace orv
