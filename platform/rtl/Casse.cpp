/*
 * Maps case through ICU along two separate paths. The invariant path decodes UTF-16 one code point
 * at a time, maps it without regard to its neighbours or the locale, and encodes it again. The
 * locale path hands ICU the whole text, because there a result can depend on context and change
 * length.
 */
#include "platform/rtl/Casse.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace orv {

namespace {
// Simple (one-to-one) case mapping per code point: the invariant mapping of
// names never expands a letter ("ß" stays "ß"), unlike full case folding.
template <UChar32 (*Convertir)(UChar32)>
String Mapper(StringView AS) {
  String resultat;
  resultat.reserve(AS.size());
  const int32_t longueur = static_cast<int32_t>(AS.size());
  int32_t i = 0;
  while (i < longueur) {
    UChar32 c;
    // Reads a surrogate pair as one code point and moves i past it; a lone surrogate comes out as
    // itself and, counting as BMP, is written back as one unit.
    U16_NEXT(AS.data(), i, longueur, c);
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

String MajusculesInvariant(StringView AS) { return Mapper<u_toupper>(AS); }
String MinusculesInvariant(StringView AS) { return Mapper<u_tolower>(AS); }

char32_t MajusculeCaractere(char32_t AC) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(AC))); }
char32_t MinusculeCaractere(char32_t AC) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(AC))); }
bool EstMinusculeCaractere(char32_t AC) { return u_islower(static_cast<UChar32>(AC)); }

namespace {
using FonctionCasseLocale = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

String AppliquerCasseLocale(StringView AS, FonctionCasseLocale AConvertir) {
  // Three times the room covers every full mapping; a longer answer is still taken.
  String r(AS.size() * 3 + 1, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  const auto convertir = [&] {
    return AConvertir(reinterpret_cast<UChar*>(r.data()), static_cast<int32_t>(r.size()),
                      reinterpret_cast<const UChar*>(AS.data()), static_cast<int32_t>(AS.size()), uloc_getDefault(),
                      &err);
  };
  int32_t n = convertir();
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    // On overflow ICU returns the length it needs, so one retry is enough. The error must be
    // cleared first, since ICU functions return at once when given a failure.
    r.resize(static_cast<size_t>(n) + 1);
    err = U_ZERO_ERROR;
    n = convertir();
  }
  if (U_FAILURE(err)) return String(AS);
  // Cuts the spare room: "straße" is given 19 units and its upper case keeps 7.
  r.resize(static_cast<size_t>(n));
  return r;
}
}  // namespace

String MinusculesLocale(StringView AS) { return AppliquerCasseLocale(AS, u_strToLower); }
String MajusculesLocale(StringView AS) { return AppliquerCasseLocale(AS, u_strToUpper); }

}  // namespace orv
