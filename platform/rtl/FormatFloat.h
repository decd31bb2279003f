// The float-to-text conversion behind "%e %f %g %n %m" and FloatToStr: the
// value is first reduced to 15 significant decimal digits, then rounded half
// away from zero to the digits asked, so that 1,005 shown with two decimals is
// "1,01" as the user reads it. Separators come from the settings only.
#pragma once

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/String.h"

namespace orv {

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// precision: significant digits (ffGeneral, ffExponent; at most 18), or the
// number of integer digits above which the fixed forms fall back to ffGeneral.
// digits: decimals for ffFixed, ffNumber, ffCurrency (0 to 18); minimum
// exponent digits for ffGeneral and ffExponent (0 to 4).
// NaN and infinities give "NAN", "INF" and "-INF".
String FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits, const TFormatSettings& ASettings);

}  // namespace orv
