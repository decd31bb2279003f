// A total order on Double values (grades, coefficients, durations, attribute
// comparers): every 64-bit pattern has a place, NaNs included, so sorting a
// column of doubles never depends on the order of its rows.
#pragma once

#include <bit>
#include <cstdint>

namespace orv {

// From the bits: 0 negative NaN, 1 minus infinity, 2 finite (zeros included),
// 3 plus infinity, 4 positive NaN.
int32_t ClasserDouble(double AX);
// -1, 0 or 1: identical patterns are equal; otherwise the classes first, then
// finite values numerically (-0 equals 0), positive NaNs by their patterns,
// negative NaNs by their patterns reversed.
int32_t ComparerDoubles(double AA, double AB);
inline bool DoublesEgaux(double AA, double AB) { return ComparerDoubles(AA, AB) == 0; }

inline uint64_t DoubleEnBits(double AX) { return std::bit_cast<uint64_t>(AX); }
inline double BitsEnDouble(uint64_t AB) { return std::bit_cast<double>(AB); }

}  // namespace orv
