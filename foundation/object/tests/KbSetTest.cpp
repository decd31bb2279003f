/*
 * Checks a set stored as bits, where element n is bit n mod 8 of byte n / 8 and the bytes below
 * the lowest element are left out.
 */
#include "foundation/object/KbSet.h"

#include <gtest/gtest.h>

namespace orv {

ORV_ENUMERATION(TypeEssaiDix, uint8_t, d0, d1, d2, d3, d4, d5, d6, d7, d8, d9);

namespace {

using TypeEssaiDixSet = KbSet<TypeEssaiDix, d0, d9>;

TEST(KbSet, TenValuesTakeTwoBytesWithTheOriginalBitPlacement) {
  static_assert(sizeof(TypeEssaiDixSet) == 2);
  TypeEssaiDixSet s{d0, d3, d8, d9};
  // d0 and d3 give 1 + 8 = 0x09; d8 and d9 are bits 0 and 1 of the second byte, 1 + 2 = 0x03.
  EXPECT_EQ(s.Octets(), (std::array<uint8_t, 2>{0x09, 0x03}));
  EXPECT_TRUE(s.Contient(d8));
  EXPECT_FALSE(s.Contient(d7));
  s.Exclure(d0).Inclure(d7);
  EXPECT_EQ(s.Octets(), (std::array<uint8_t, 2>{0x88, 0x03}));

  PTypeInfo info = TypeInfo<TypeEssaiDixSet>();
  EXPECT_EQ(info->Kind, tkSet);
  EXPECT_EQ(info->Taille, 2);
  EXPECT_EQ(info->Element, TypeInfo<TypeEssaiDix>());
  EXPECT_EQ(TailleEnsemble(info, false), 2);
}

TEST(KbSet, StorageStartsAtTheByteOfTheLowestElement) {
  // Elements 10 to 25: bytes 1 to 3 of a set from 0, so 3 bytes; 17 is bit 1 of the second.
  using Sous = KbSet<uint8_t, 10, 25>;
  static_assert(Sous::Taille == 3 && sizeof(Sous) == 3);
  Sous s{10, 17, 25};
  // 10 is bit 2 of byte 1, 17 is bit 1 of byte 2 and 25 is bit 1 of byte 3.
  EXPECT_EQ(s.Octets(), (std::array<uint8_t, 3>{0x04, 0x02, 0x02}));
  EXPECT_FALSE(s.Contient(9));
  EXPECT_EQ(TailleEnsemble(TypeInfo<Sous>(), false), 3);
  EXPECT_EQ(TailleEnsemble(TypeInfo<Sous>(), true), 4);
  static_assert(KbSet<uint8_t, 0, 255>::Taille == 32);
  // Two elements, but 7 ends one byte and 8 starts the next.
  static_assert(KbSet<uint8_t, 7, 8>::Taille == 2);
}

TEST(KbSet, SetOperations) {
  const TypeEssaiDixSet a{d1, d2, d9}, b{d2, d3};
  EXPECT_EQ(a + b, (TypeEssaiDixSet{d1, d2, d3, d9}));
  EXPECT_EQ(a - b, (TypeEssaiDixSet{d1, d9}));
  EXPECT_EQ(a * b, (TypeEssaiDixSet{d2}));
  EXPECT_TRUE((TypeEssaiDixSet{d2}) <= a);
  EXPECT_FALSE(b <= a);
  EXPECT_TRUE((a * TypeEssaiDixSet{d5}).EstVide());
}

TEST(KbSet, ArrondirTaille) {
  // Up to 8, sizes rise to a power of two (5 gives 8, 0 gives 1); above 8 they stay as they are.
  const int32_t attendus[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8},
                                 {7, 8}, {8, 8}, {9, 9}, {32, 32}};
  for (const auto& [taille, arrondie] : attendus) EXPECT_EQ(ArrondirTaille(taille), arrondie) << taille;
}

}  // namespace
}  // namespace orv
