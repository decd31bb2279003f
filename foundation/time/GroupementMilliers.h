// Thousands grouping of number texts: durations and hour counts in settings
// screens, counts in lists, deletion messages and error reports.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// Groups the digits before the decimal separator of the program's settings by
// three from the right with ASeparateur between groups; a leading "-" stays in
// front and the fraction (separator included) is kept as is. An empty
// separator leaves the text unchanged: "1234567,5" with " " gives
// "1 234 567,5".
String GrouperMilliers(StringView AChaine, StringView ASeparateur);

// The decimal text of AValeur with the locale's thousands separator, "-" in
// front of a negative value. Every 64-bit value is accepted, the most
// negative one included.
String FormaterEntierAvecSeparateurMilliers(int64_t AValeur);

}  // namespace orv
