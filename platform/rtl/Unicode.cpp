#include "platform/rtl/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace orv {

bool EstMarqueNonEspacante(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK; }

int32_t ComparerOrdrePointsDeCode(StringView A, StringView B) {
  const int32_t r = u_strCompare(reinterpret_cast<const UChar*>(A.data()), static_cast<int32_t>(A.size()),
                                 reinterpret_cast<const UChar*>(B.data()), static_cast<int32_t>(B.size()), true);
  return (r > 0) - (r < 0);
}

}  // namespace orv
