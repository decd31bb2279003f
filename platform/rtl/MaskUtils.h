// Edit masks as the entry controls use them ("!99 99 99 99 99 99;0;–"): a
// pattern of character slots and literals, then whether literals are kept in
// the value, then the blank character. FormatMaskText lays a raw value out
// along such a mask for display.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Slots are 0 9 # L l A a C c; "\" makes the next character a literal; ":"
// and "/" print the time and date separators of the settings; "!" aligns the
// value to the right (missing characters become leading blanks), without it
// to the left (trailing blanks); ">" and "<" are directives and print nothing.
// With the literal-keeping field 0 the value holds only the slot characters
// and the literals are inserted; otherwise the value already holds them and is
// returned as is. Missing characters are spaces; characters beyond the slots
// stay at the far end of the value's side.
String FormatMaskText(StringView AEditMask, StringView AValue);

}  // namespace orv
