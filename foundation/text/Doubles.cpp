/*
 * Classifies doubles by unsigned comparison of their bit patterns, and leaves the ordering itself
 * to ComparerReelsOrdreTotal.
 */
#include "foundation/text/Doubles.h"

#include "foundation/text/TypesUtiles.h"

namespace orv {

int32_t ClasserDouble(double AX) {
  const uint64_t b = DoubleEnBits(AX);
  if (b < 0x7FF0'0000'0000'0000ull) return 2;
  if (b == 0x7FF0'0000'0000'0000ull) return 3;
  if (b < 0x8000'0000'0000'0000ull) return 4;
  // From here on the sign bit is set; -0.0 is the smallest such pattern.
  if (b < 0xFFF0'0000'0000'0000ull) return 2;
  if (b == 0xFFF0'0000'0000'0000ull) return 1;
  return 0;
}

int32_t ComparerDoubles(double AA, double AB) {
  int32_t resultat;
  ComparerReelsOrdreTotal(AA, AB, resultat);
  return resultat;
}

}  // namespace orv
