/*
 * Checks rounding, CRC and bit counting against fixed values and, for the CRC-32, against a slow
 * bit-by-bit reference. Random buffers cover many lengths and cut points, from a fixed seed so
 * that a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/text/MethodesMathematique.h"

namespace orv {
namespace {

using M = TMethodesMathematique;

// The CRC-32 of zip by its definition, one bit at a time, continued from aCrc.
uint32_t Crc32ParDefinition(const uint8_t* AOctets, size_t ATaille, uint32_t ACrc = 0) {
  // Inverting on entry undoes the inversion made on return, which lets one call's result be passed
  // on to continue the calculation.
  ACrc = ~ACrc;
  for (size_t i = 0; i < ATaille; ++i) {
    ACrc ^= AOctets[i];
    // 0 - (ACrc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int b = 0; b < 8; ++b) ACrc = (ACrc >> 1) ^ (0xEDB88320u & (0u - (ACrc & 1u)));
  }
  return ~ACrc;
}

TEST(MethodesMathematique, DoubleEnEntierRoundsWithToleranceAndClamps) {
  // Ties go upward: 2.5 gives 3 and -2.5 gives -2. A value within a tiny distance of a tie or an
  // integer counts as being on it, so 2.0000000000005 rounded up stays 2. Overflow is clamped to
  // 2147483647 on either side of zero.
  struct Cas {
    double valeur;
    TRoundingMode mode;
    int32_t attendu;
  } cas[] = {
      {2.5, rmNearest, 3},
      {-2.5, rmNearest, -2},
      {2.4999999999995, rmNearest, 3},
      {1e10, rmNearest, 2147483647},
      {1e10, rmTruncate, 2147483647},
      {-1e10, rmDown, -2147483647},
      {2.0000000000005, rmUp, 2},
      {2.000001, rmUp, 3},
      {-1.9999999999995, rmTruncate, -2},
      {-1.5, rmTruncate, -1},
      {2.9999999999995, rmDown, 3},
      {2.99, rmDown, 2},
      {-0.5, rmDown, -1},
  };
  for (const auto& c : cas)
    EXPECT_EQ(M::DoubleEnEntier(c.valeur, c.mode), c.attendu) << c.valeur << " mode " << int(c.mode);
}

TEST(MethodesMathematique, ArrondirAvecModeBreaksTiesToEvenAndRefusesWhatDoesNotFit) {
  // Unlike DoubleEnEntier, this sends 2.5 to the even 2. INT64_MIN reports an overflow or a NaN.
  EXPECT_EQ(M::ArrondirAvecMode(2.5, rmNearest), 2);
  EXPECT_EQ(M::ArrondirAvecMode(3.5, rmNearest), 4);
  EXPECT_EQ(M::ArrondirAvecMode(-2.5, rmNearest), -2);
  EXPECT_EQ(M::ArrondirAvecMode(1e300, rmNearest), INT64_MIN);
  EXPECT_EQ(M::ArrondirAvecMode(NAN, rmDown), INT64_MIN);
}

TEST(MethodesMathematique, Crc16IsArc) {
  const char chiffres[] = "123456789";
  EXPECT_EQ(M::Crc16(chiffres, 9), 0xBB3D);
  EXPECT_EQ(M::Crc16(chiffres, 0), 0);
}

TEST(MethodesMathematique, Crc32IsTheZipCrcOnRandomBuffersAndWhenChained) {
  const char chiffres[] = "123456789";
  EXPECT_EQ(M::Crc32(chiffres, 9, 0), 0xCBF43926u);  // the published check value
  std::mt19937 alea(42);
  for (int essai = 0; essai < 50; ++essai) {
    std::vector<uint8_t> octets(alea() % 5000);
    for (auto& o : octets) o = static_cast<uint8_t>(alea());
    const uint32_t attendu = Crc32ParDefinition(octets.data(), octets.size());
    EXPECT_EQ(M::Crc32(octets, 0), attendu);
    // The cut may fall at 0, which makes the first part empty. The test for an empty buffer avoids
    // a modulo by zero.
    const size_t coupure = octets.empty() ? 0 : alea() % octets.size();
    const uint32_t debut = M::Crc32(octets.data(), static_cast<int32_t>(coupure), 0);
    EXPECT_EQ(M::Crc32(octets.data() + coupure, static_cast<int32_t>(octets.size() - coupure), debut),
              attendu);
  }
  // No bytes leave the running CRC as it was, even with a null pointer.
  EXPECT_EQ(M::Crc32(nullptr, 0, 0x12345678), 0x12345678u);
  EXPECT_EQ(M::Crc32(TBytes{}, 0xCAFEu), 0xCAFEu);
}

TEST(MethodesMathematique, Crc32OldIsOverUtf16LittleEndian) {
  EXPECT_EQ(M::Crc32_Old(u"abc"), 0x1C57DB13u);
  const uint8_t octets[] = {'a', 0, 'b', 0, 'c', 0};
  // Starting from 0xFFFFFFFF makes the reference's register 0, and the outer ~ cancels its final
  // inversion: Crc32_Old is the same calculation with neither inversion.
  EXPECT_EQ(M::Crc32_Old(u"abc"), ~Crc32ParDefinition(octets, 6, 0xFFFFFFFFu));
}

TEST(MethodesMathematique, CompterElementsCountsSetBits) {
  const uint8_t ensemble[] = {0xFF, 0x00, 0x81, 0x7E, 0x01};
  // The size is in bytes, not in bits.
  EXPECT_EQ(M::CompterElements(ensemble, 5), 8 + 0 + 2 + 6 + 1);
  EXPECT_EQ(M::CompterElements(ensemble, 0), 0);
}

}  // namespace
}  // namespace orv
