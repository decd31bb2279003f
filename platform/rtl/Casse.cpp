#include "platform/rtl/Casse.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace orv {

namespace {
// Simple (one-to-one) case mapping per code point: the invariant mapping of
// names never expands a letter ("ß" stays "ß"), unlike full case folding.
template <UChar32 (*Convertir)(UChar32)>
String Mapper(StringView s) {
  String resultat;
  resultat.reserve(s.size());
  const int32_t longueur = static_cast<int32_t>(s.size());
  int32_t i = 0;
  while (i < longueur) {
    UChar32 c;
    U16_NEXT(s.data(), i, longueur, c);
    c = Convertir(c);
    if (U_IS_BMP(c)) {
      resultat.push_back(static_cast<char16_t>(c));
    } else {
      resultat.push_back(static_cast<char16_t>(U16_LEAD(c)));
      resultat.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  return resultat;
}
}  // namespace

String MajusculesInvariant(StringView s) { return Mapper<u_toupper>(s); }
String MinusculesInvariant(StringView s) { return Mapper<u_tolower>(s); }

}  // namespace orv
