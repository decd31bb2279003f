/*
 * Rounds doubles to integers, computes checksums and counts the bits of sets. Rounding is layered:
 * DoubleEnEntier clamps, ArrondirDouble settles how ties go, ArrondirAvecTolerance absorbs tiny
 * binary errors, and ArrondirAvecMode does the final step and the range check. The methods share
 * no changing state; the CRC-16 table is built at compile time.
 */
#include "foundation/text/MethodesMathematique.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/rtl/Compression.h"

namespace orv {

namespace {

constexpr double kTolerance = 1e-12;

constexpr std::array<uint16_t, 256> CreerTableCrc16() {
  std::array<uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i;
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
    t[i] = static_cast<uint16_t>(crc);
  }
  return t;
}

constexpr std::array<uint16_t, 256> kTableCrc16 = CreerTableCrc16();

// Pairwise bit sums: pairs, then nibbles, then the byte.
int CompterBitsOctet(uint8_t AO) {
  unsigned v = AO;
  // For 0xB7 the steps give 0x66, then 0x33, then 3 + 3 = 6.
  v = (v & 0x55u) + ((v >> 1) & 0x55u);
  v = (v & 0x33u) + ((v >> 2) & 0x33u);
  return static_cast<int>((v & 0x0Fu) + (v >> 4));
}

// Inside the class's methods the bare name Crc32 means their own overloads; this helper reaches
// the library function instead.
uint32_t Crc32Zip(uint32_t ACrc, const uint8_t* AP, size_t AN) { return orv::Crc32({AP, AN}, ACrc); }

}  // namespace

int64_t TMethodesMathematique::ArrondirAvecMode(double AValeur, TRoundingMode AMode) {
  double r;
  switch (AMode) {
    case rmDown: r = std::floor(AValeur); break;
    case rmUp: r = std::ceil(AValeur); break;
    case rmTruncate: r = std::trunc(AValeur); break;
    default: {
      r = std::floor(AValeur);
      const double reste = AValeur - r;
      // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
      if (reste > 0.5 || (reste == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    }
  }
  // 2^63 is exact as a double; anything at or beyond it does not fit.
  constexpr double kLimite = 9223372036854775808.0;
  // Written as a negated test so that NaN, which fails every comparison, also gets the minimum
  // value instead of reaching the cast.
  if (!(r >= -kLimite && r < kLimite)) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

int64_t TMethodesMathematique::ArrondirAvecTolerance(double AValeur, TRoundingMode AMode) {
  switch (AMode) {
    case rmNearest:
    // A value just short of an integer, such as 2.9999999999999996, then rounds down to 3; rmUp
    // needs the opposite shift.
    case rmDown: AValeur += kTolerance; break;
    case rmUp: AValeur -= kTolerance; break;
    case rmTruncate:
      if (AValeur > 0) AValeur += kTolerance;
      else if (AValeur < 0) AValeur -= kTolerance;
      break;
  }
  return ArrondirAvecMode(AValeur, AMode);
}

int64_t TMethodesMathematique::ArrondirDouble(double AValeur, TRoundingMode AMode) {
  // Ties go upwards here, not to the even neighbour: 2.5 gives 3 and -2.5 gives -2.
  if (AMode == rmNearest) return ArrondirAvecTolerance(AValeur + 0.5, rmDown);
  return ArrondirAvecTolerance(AValeur, AMode);
}

int32_t TMethodesMathematique::DoubleEnEntier(double AValeur, TRoundingMode AMode) {
  constexpr double kMax = 2147483647.0;
  if (AValeur > kMax) return 2147483647;
  // The range is symmetric, so -2147483648 also becomes -2147483647.
  if (AValeur < -kMax) return -2147483647;
  return static_cast<int32_t>(ArrondirDouble(AValeur, AMode));
}

uint16_t TMethodesMathematique::Crc16(const void* ABuffer, uint32_t ATaille) {
  const auto* p = static_cast<const uint8_t*>(ABuffer);
  unsigned crc = 0;
  for (uint32_t i = 0; i < ATaille; ++i) crc = (crc >> 8) ^ kTableCrc16[(p[i] ^ crc) & 0xFFu];
  return static_cast<uint16_t>(crc);
}

uint32_t TMethodesMathematique::Crc32(const void* ABuffer, int32_t ATaille, uint32_t ACrcInitial) {
  // Returning here keeps a negative size from turning into a huge one in the cast.
  if (ATaille <= 0) return ACrcInitial;
  return Crc32Zip(ACrcInitial, static_cast<const uint8_t*>(ABuffer), static_cast<size_t>(ATaille));
}

uint32_t TMethodesMathematique::Crc32(const TBytes& ADonnees, uint32_t ACrcInitial) {
  return Crc32Zip(ACrcInitial, ADonnees.data(), ADonnees.size());
}

uint32_t TMethodesMathematique::Crc32_Old(StringView AChaine) {
  std::vector<uint8_t> octets;
  octets.reserve(AChaine.size() * 2);
  for (char16_t c : AChaine) {
    // Low byte first, whatever the machine's byte order: "A" is fed as 0x41, 0x00.
    octets.push_back(static_cast<uint8_t>(c & 0xFF));
    octets.push_back(static_cast<uint8_t>(c >> 8));
  }
  return ~Crc32Zip(0xFFFFFFFFu, octets.data(), octets.size());
}

// The size is in bytes, not elements; zero or less gives 0.
int32_t TMethodesMathematique::CompterElements(const void* AEnsemble, int32_t ATaille) {
  const auto* p = static_cast<const uint8_t*>(AEnsemble);
  int32_t n = 0;
  for (int32_t i = 0; i < ATaille; ++i) n += CompterBitsOctet(p[i]);
  return n;
}

}  // namespace orv
