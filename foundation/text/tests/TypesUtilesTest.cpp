/*
 * Checks the comparison functions that sorts are built from, and a few array helpers. A comparison
 * returns true when the values differ and writes the sign into its last argument, so several keys
 * can be chained with || and evaluation ends at the first difference. The sign is not normalised
 * in every function, so callers should test it against 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "foundation/text/TypesUtiles.h"

namespace orv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfTypesUtiles = std::numeric_limits<double>::infinity();

TEST(TypesUtiles, ChainedKeysStopAtTheFirstDifference) {
  struct Eleve {
    int32_t annee;
    String nom;
  };
  std::vector<Eleve> eleves{{2024, u"Zoé"}, {2023, u"Émile"}, {2024, u"Anaïs"}};
  std::sort(eleves.begin(), eleves.end(), [](const Eleve& AA, const Eleve& AB) {
    // Holds the result of the last comparison that ran. Two pupils of 2024 tie on the year, so the
    // name decides and Anaïs comes before Zoé; Émile of 2023 is placed without comparing names.
    int32_t r = 0;
    (void)(ComparerEntiers(AA.annee, AB.annee, r) || ComparerTextes(AA.nom, AB.nom, r));
    return r < 0;
  });
  EXPECT_EQ(eleves[0].nom, u"Émile");
  EXPECT_EQ(eleves[1].nom, u"Anaïs");
  EXPECT_EQ(eleves[2].nom, u"Zoé");
}

TEST(TypesUtiles, NumericComparisons) {
  int32_t r = 9;
  // As a signed value 0x80000000 would be negative and the sign would be reversed.
  EXPECT_TRUE(ComparerCardinaux(0x80000000u, 1u, r));
  EXPECT_EQ(r, 1);
  // A plain subtraction would overflow here and could give the wrong sign.
  EXPECT_TRUE(ComparerEntiers(INT32_MIN, 1, r));
  EXPECT_EQ(r, -1);
  EXPECT_FALSE(ComparerEntiers64(INT64_MAX, INT64_MAX, r));
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(ComparerOctets(3, 250, r));
  // Bytes give the raw difference, 3 - 250, not -1.
  EXPECT_EQ(r, -247);
  EXPECT_TRUE(ComparerBooleens(true, false, r));
  EXPECT_EQ(r, 1);
}

TEST(TypesUtiles, ComparerReels) {
  int32_t r;
  // With a NaN on either side the answer is 1 in both directions, so a sort over values that may
  // be NaN needs the total order tested next.
  EXPECT_TRUE(ComparerReels(kNaN, 1, r));
  EXPECT_EQ(r, 1);
  EXPECT_TRUE(ComparerReels(1, kNaN, r));
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(ComparerReels(-0.0, 0.0, r));
  EXPECT_TRUE(ComparerReels(-1, 2, r));
  EXPECT_EQ(r, -1);
}

TEST(TypesUtiles, ComparerReelsOrdreTotal) {
  // Negation flips the sign bit only. Negative NaNs come before minus infinity and positive ones
  // after plus infinity, the larger payload being further out on both sides.
  const double nanNegatif = -kNaN;
  const double nanPositifGrand = std::bit_cast<double>(0x7FF8000000000001ull);
  const double nanNegatifGrand = std::bit_cast<double>(0xFFF8000000000001ull);
  // Ascending order.
  const double ordre[] = {nanNegatifGrand, nanNegatif, -kInfTypesUtiles, -1e308, -1, 0, 1e308, kInfTypesUtiles, kNaN,
                          nanPositifGrand};
  for (size_t i = 0; i < std::size(ordre); ++i)
    for (size_t j = 0; j < std::size(ordre); ++j) {
      int32_t r;
      ComparerReelsOrdreTotal(ordre[i], ordre[j], r);
      // Gives 1, 0 or -1 from the positions, so each pair is checked both ways and each value
      // against itself.
      EXPECT_EQ(r, (i > j) - (i < j)) << i << " " << j;
    }
  int32_t r = 5;
  // The two zeros stay equal even in the total order, although their bits differ.
  EXPECT_FALSE(ComparerReelsOrdreTotal(-0.0, 0.0, r));
  EXPECT_EQ(r, 0);
}

TEST(TypesUtiles, ByteAndCardinalArrays) {
  int32_t r;
  EXPECT_TRUE(ComparerTableauxOctets({1, 2}, {1, 2, 0}, r));
  EXPECT_EQ(r, -1);
  // Length decides first for byte arrays: {9} comes before {1, 1} although 9 is greater.
  EXPECT_TRUE(ComparerTableauxOctets({9}, {1, 1}, r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(ComparerTableauxOctets({}, {1, 1, 1}, r));
  EXPECT_EQ(r, -3);  // the length difference, not clamped
  // At equal length the first differing byte decides, unsigned, and the result is 1 rather than
  // 197.
  EXPECT_TRUE(ComparerTableauxOctets({1, 200}, {1, 3}, r));
  EXPECT_EQ(r, 1);
  const TBytes a{4, 5};
  EXPECT_FALSE(ComparerTableauxOctets(a, a, r));
  // Null pointers are accepted when the length is 0.
  EXPECT_FALSE(ComparerZonesOctets(nullptr, nullptr, 0, r));

  const uint32_t x[] = {1, 2}, y[] = {1, 2, 0}, z[] = {1, 0xFFFFFFFF};
  EXPECT_TRUE(ComparerTableauxCardinaux(x, y, r));
  EXPECT_EQ(r, -1);
  // Cardinal arrays work the other way round from byte arrays: content comes first, so 0xFFFFFFFF
  // against 2 decides although z is the shorter. Length matters only after a common beginning, as
  // with x and y.
  EXPECT_TRUE(ComparerTableauxCardinaux(z, y, r));
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(ComparerTableauxCardinaux(x, x, r));
}

TEST(TypesUtiles, ArrayHelpers) {
  const uint32_t c[] = {3, 1};
  EXPECT_EQ(TableauDeCardinaux(c), (std::vector<uint32_t>{3, 1}));
  const String s[] = {u"a", u"b"};
  const std::vector<String> t = TableauDeChaines(s);
  const std::vector<String> copie = CopierTableauChainesIndependant(t);
  EXPECT_EQ(copie, t);
  // Equal content but separate character buffers: the copy shares nothing with its source.
  EXPECT_NE(copie[0].data(), t[0].data());
  EXPECT_EQ(NombreReferencesTableau(t), 1);
  EXPECT_EQ(NombreReferencesTableau(std::vector<String>{}), 0);
}

}  // namespace
}  // namespace orv
