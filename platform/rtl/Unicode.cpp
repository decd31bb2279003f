/*
 * Classifies characters by their ICU general category and orders UTF-16 texts by code point,
 * keeping no state between calls.
 */
#include "platform/rtl/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace orv {

bool EstMarqueNonEspacante(char32_t AC) { return u_charType(static_cast<UChar32>(AC)) == U_NON_SPACING_MARK; }

bool EstChiffreDecimal(char32_t AC) { return u_charType(static_cast<UChar32>(AC)) == U_DECIMAL_DIGIT_NUMBER; }

bool EstLettre(char32_t AC) { return u_isalpha(static_cast<UChar32>(AC)) != 0; }

bool EstPonctuation(char32_t AC) { return (U_GET_GC_MASK(static_cast<UChar32>(AC)) & U_GC_P_MASK) != 0; }

bool EstSymbole(char32_t AC) { return (U_GET_GC_MASK(static_cast<UChar32>(AC)) & U_GC_S_MASK) != 0; }

int32_t ComparerOrdrePointsDeCode(StringView AA, StringView AB) {
  // The final true asks for code-point order: U+FFFD sorts before U+10000, although the unit
  // 0xFFFD is above the surrogate 0xD800.
  const int32_t r = u_strCompare(reinterpret_cast<const UChar*>(AA.data()), static_cast<int32_t>(AA.size()),
                                 reinterpret_cast<const UChar*>(AB.data()), static_cast<int32_t>(AB.size()), true);
  // ICU promises only the sign of r; for -5 this gives 0 - 1 = -1.
  return (r > 0) - (r < 0);
}

}  // namespace orv
