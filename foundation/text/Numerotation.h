// Numbering styles of lists and printed items: decimal, letters (A, B, ...,
// Z, AA, ...) and Roman numerals.
#pragma once

#include <cstdint>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeNumerotation, uint8_t, n123, nABC, NRoman);

class TNumerotation : public TClasseNonInstanciable {
public:
  // Letters: bijective base 26 of the value taken modulo 65536 (1 A, 26 Z,
  // 27 AA, 703 AAA); Roman numerals cover 1 to 999. Zero, and for Roman
  // numerals any value outside 1..999, give an empty text.
  static String IntToTypeNumerotation(int32_t AValue, TypeNumerotation AFormat);
};

}  // namespace orv
