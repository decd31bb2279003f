// Number and date conventions used by every formatting and parsing routine.
// The default is French: decimal ",", thousands U+00A0, "dd/mm/yyyy", French
// day and month names. The C locale is never consulted.
#pragma once

#include <array>

#include "platform/rtl/String.h"

namespace orv {

struct TFormatSettings {
  char16_t DecimalSeparator = u',';
  char16_t ThousandSeparator = u'\u00A0';
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  String ShortDateFormat = u"dd/mm/yyyy";
  String LongDateFormat = u"dddd d mmmm yyyy";
  String ShortTimeFormat = u"hh:nn";
  String LongTimeFormat = u"hh:nn:ss";
  String TimeAMString = u"";
  String TimePMString = u"";
  String CurrencyString = u"€";
  int CurrencyDecimals = 2;
  std::array<String, 12> ShortMonthNames;
  std::array<String, 12> LongMonthNames;
  std::array<String, 7> ShortDayNames;  // [0] = dimanche, as the date routines number days 1 = Sunday
  std::array<String, 7> LongDayNames;

  // The French settings (names filled in).
  static const TFormatSettings& Francais();
  // Invariant settings ("." decimal, no thousands separator, English names),
  // for machine-readable texts.
  static const TFormatSettings& Invariant();
  // The process's settings: the French ones, but for what the application
  // adapts to the user's locale at start-up (its short date format). GUI
  // thread only.
  static TFormatSettings& Processus();
};

}  // namespace orv
