// Case mapping with the invariant (locale-independent) rules: the keys under
// which names of kinds, classes and field paths are compared without regard
// to case, accented letters included. One code point maps to one code point,
// so a key has the length of its text. Also the lower and upper case of the
// user's locale, for comparisons of what the user typed or reads.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

String MajusculesInvariant(StringView AS);
String MinusculesInvariant(StringView AS);

// Whether two texts are equal under those rules (names of headers, schemes, protocols).
inline bool EgalSansCasse(StringView AA, StringView AB) {
  return AA.size() == AB.size() && MinusculesInvariant(AA) == MinusculesInvariant(AB);
}

// One character under the same rules; a character without a case form
// (a lone surrogate among them) is returned as it is.
char32_t MajusculeCaractere(char32_t AC);
char32_t MinusculeCaractere(char32_t AC);
bool EstMinusculeCaractere(char32_t AC);

// Lower and upper case with the full rules of the process's locale (a letter
// may map to more than one character: "ß" becomes "SS"; the Turkish dotted
// and dotless i follow a Turkish locale); the text as it is when it cannot be
// mapped. For comparing what the user sees and types, never stored keys.
String MinusculesLocale(StringView AS);
String MajusculesLocale(StringView AS);

}  // namespace orv
