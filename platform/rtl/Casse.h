// Case mapping with the invariant (locale-independent) rules: the keys under
// which names of kinds, classes and field paths are compared without regard
// to case, accented letters included. One code point maps to one code point,
// so a key has the length of its text.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

String MajusculesInvariant(StringView s);
String MinusculesInvariant(StringView s);

}  // namespace orv
