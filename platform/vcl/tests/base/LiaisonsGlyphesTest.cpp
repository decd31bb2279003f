/*
 * Builds small OpenType GSUB, GPOS and GDEF tables byte by byte and checks what TLiaisonsGlyphes
 * concludes from them: which glyphs are free and which ordered pairs are tied. Subtable builders
 * feed TableFace, which wraps them in script, feature and lookup lists, and AnalyserFace passes
 * the three tables on. Offsets are written by hand and count from the start of the structure that
 * holds them, so changing a field's size means recomputing those after it.
 */
#include "platform/vcl/LiaisonsGlyphes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orv {
namespace {

// Big-endian bytes of a layout table, written as a face holds them.
struct OctetsFace {
  std::vector<uint8_t> O;
  OctetsFace& U16(uint16_t AValeur) {
    O.push_back(static_cast<uint8_t>(AValeur >> 8));
    O.push_back(static_cast<uint8_t>(AValeur));
    return *this;
  }
  // The array of five accepts only four-letter literals; the closing zero is left out.
  OctetsFace& Tag(const char (&AEtiquette)[5]) {
    O.insert(O.end(), AEtiquette, AEtiquette + 4);
    return *this;
  }
  OctetsFace& Ajouter(const OctetsFace& AAutres) {
    O.insert(O.end(), AAutres.O.begin(), AAutres.O.end());
    return *this;
  }
};

// The glyphs of the face: index i of the set asked about is glyph kGlyphes[i].
enum : uint16_t { gAbsent = 0, gF, gI, gA, gAigu, gMajA, gV, gT, gO, gX, gY, gZ, gB };
// Each glyph's index equals its number here, so the tests pass the enumerators straight to Lies as
// indices.
constexpr uint16_t kGlyphes[] = {gAbsent, gF, gI, gA, gAigu, gMajA, gV, gT, gO, gX, gY, gZ, gB};

OctetsFace CouvertureFace(std::initializer_list<uint16_t> AGlyphes) {
  OctetsFace c;
  // Coverage format 1: format, count, then the glyphs, which must be in ascending order. One glyph
  // makes 6 bytes, a size the offsets below rely on.
  c.U16(1).U16(static_cast<uint16_t>(AGlyphes.size()));
  for (uint16_t g : AGlyphes) c.U16(g);
  return c;
}

struct RegleFace {
  const char (&Etiquette)[5];
  uint16_t Type;
  OctetsFace SousTable;
};

// A table whose feature i runs lookup i, made of the rule's one subtable; AVariations gives the
// table variations of its features.
OctetsFace TableFace(const std::vector<RegleFace>& ARegles, bool AVariations = false) {
  const uint16_t n = static_cast<uint16_t>(ARegles.size());
  // Version 1.1 adds a 32-bit offset to the feature variations, hence 14 bytes instead of 10.
  const uint16_t entete = AVariations ? 14 : 10;
  const uint16_t scripts = entete;
  const uint16_t features = scripts + 18;  // one script, its default language without features
  // The feature list holds a count, n records of 6 bytes and n feature tables of 6. With four
  // rules and no variations, features start at 28 and lookups at 28 + 2 + 24 + 24 = 78.
  const uint16_t lookups = features + 2 + 6 * n + 6 * n;
  OctetsFace t;
  t.U16(1).U16(AVariations ? 1 : 0).U16(scripts).U16(features).U16(lookups);
  // The offset only has to be non-zero to announce variations; no such table is written.
  if (AVariations) t.U16(0).U16(4);
  // 0xFFFF means that the language has no required feature.
  t.U16(1).Tag("DFLT").U16(8).U16(4).U16(0).U16(0).U16(0xFFFF).U16(0);
  t.U16(n);
  for (uint16_t i = 0; i < n; ++i) t.Tag(ARegles[i].Etiquette).U16(2 + 6 * n + 6 * i);
  for (uint16_t i = 0; i < n; ++i) t.U16(0).U16(1).U16(i);
  t.U16(n);
  // Lookups follow their count and n offsets; each takes 8 bytes of header plus its subtable,
  // which is why that subtable's offset is 8.
  uint16_t position = 2 + 2 * n;
  for (uint16_t i = 0; i < n; ++i) {
    t.U16(position);
    position += 8 + static_cast<uint16_t>(ARegles[i].SousTable.O.size());
  }
  for (const RegleFace& r : ARegles) t.U16(r.Type).U16(0).U16(1).U16(8).Ajouter(r.SousTable);
  return t;
}

// GSUB: "fi" joined (liga), "a" swapped only on request (salt), "b" swapped always (locl), "y"
// changed between "x" and "z" (ccmp).
OctetsFace SubstitutionsFace() {
  OctetsFace ligature;
  // The 8-byte header is followed by the coverage at 8 and the ligature set at 14. The component
  // count of 2 includes the "f" already covered, so only "i" is listed.
  ligature.U16(1).U16(8).U16(1).U16(14).Ajouter(CouvertureFace({gF})).U16(1).U16(4).U16(99).U16(2).U16(gI);
  OctetsFace salt;
  salt.U16(1).U16(6).U16(1).Ajouter(CouvertureFace({gA}));
  OctetsFace locl;
  locl.U16(1).U16(6).U16(1).Ajouter(CouvertureFace({gB}));
  OctetsFace chaine;
  // Eight 16-bit fields make 16 bytes, then come three coverages of 6 at 16, 22 and 28: before,
  // input and after. The last field says that no lookup is applied, yet the neighbours must still
  // be tied.
  chaine.U16(3).U16(1).U16(16).U16(1).U16(22).U16(1).U16(28).U16(0);
  chaine.Ajouter(CouvertureFace({gX})).Ajouter(CouvertureFace({gY})).Ajouter(CouvertureFace({gZ}));
  return TableFace({{"liga", 4, ligature}, {"salt", 1, salt}, {"locl", 1, locl}, {"ccmp", 6, chaine}});
}

// GPOS: the acute attached to a base (mark), "AV" kerned (kern), "To" brought closer (dist).
OctetsFace PositionnementsFace() {
  OctetsFace marque;
  // Both array offsets are zero: the marks and bases are given by the coverages alone, without
  // anchors.
  marque.U16(1).U16(12).U16(18).U16(1).U16(0).U16(0).Ajouter(CouvertureFace({gAigu})).Ajouter(CouvertureFace({gA}));
  const auto paire = [](uint16_t APremier, uint16_t ASecond) {
    OctetsFace p;
    // Value format 4 gives the first glyph an advance change only, here 0xFF00, or -256; the
    // second glyph has none.
    p.U16(1).U16(12).U16(4).U16(0).U16(1).U16(18).Ajouter(CouvertureFace({APremier})).U16(1).U16(ASecond).U16(0xFF00);
    return p;
  };
  return TableFace({{"mark", 4, marque}, {"kern", 2, paire(gMajA, gV)}, {"dist", 2, paire(gT, gO)}});
}

// GDEF: the acute is a mark.
OctetsFace DefinitionsFace() {
  OctetsFace d;
  // The class table starts right after the 12-byte header and covers one glyph, the acute, with
  // class 3, a mark.
  d.U16(1).U16(0).U16(12).U16(0).U16(0).U16(0).U16(1).U16(gAigu).U16(1).U16(3);
  return d;
}

std::optional<TLiaisonsGlyphes> AnalyserFace(const OctetsFace& AGsub, const OctetsFace& AGpos,
                                             const OctetsFace& AGdef) {
  return TLiaisonsGlyphes::Analyser({AGsub.O, AGpos.O, AGdef.O}, kGlyphes);
}

TEST(LiaisonsGlyphes, TheRulesAppliedByDefaultTieTheirNeighboursAndFreeNoGlyphTheyChangeAlone) {
  const auto liaisons = AnalyserFace(SubstitutionsFace(), PositionnementsFace(), DefinitionsFace());
  ASSERT_TRUE(liaisons);
  // Not free are the missing glyph, the acute, which is a mark, and "b", which locl always swaps.
  // "a" stays free because salt applies only on request.
  const std::vector<bool> libres{false, true, true, true, false, true, true, true, true, true, true, true, false};
  for (size_t i = 0; i < std::size(kGlyphes); ++i) EXPECT_EQ(liaisons->Libre(i), libres[i]) << i;
  struct Cas {
    uint16_t Avant, Apres;
    bool Lies;
  };
  // Order matters: "f" then "i" is tied, "i" then "f" is not. "AV" and "To" use the same lookup
  // type, so it is the feature that decides: dist ties, kern doesn't.
  for (const Cas& c :
       {Cas{gF, gI, true}, Cas{gI, gF, false}, Cas{gMajA, gV, false}, Cas{gT, gO, true}, Cas{gO, gT, false},
        Cas{gX, gY, true}, Cas{gY, gZ, true}, Cas{gX, gZ, false}, Cas{gF, gF, false}}) {
    EXPECT_EQ(liaisons->Lies(c.Avant, c.Apres), c.Lies) << c.Avant << " " << c.Apres;
  }
}

TEST(LiaisonsGlyphes, AFaceWithoutTablesTiesNothingButTheMissingGlyph) {
  const auto liaisons = AnalyserFace({}, {}, {});
  ASSERT_TRUE(liaisons);
  EXPECT_FALSE(liaisons->Libre(0));
  for (size_t i = 1; i < std::size(kGlyphes); ++i) {
    EXPECT_TRUE(liaisons->Libre(i));
    for (size_t j = 1; j < std::size(kGlyphes); ++j) EXPECT_FALSE(liaisons->Lies(i, j));
  }
}

TEST(LiaisonsGlyphes, ACutTableOrVariedFeaturesGiveNoAnswer) {
  const OctetsFace gsub = SubstitutionsFace();
  // The whole table has 202 bytes, so the cuts fall in the header, in the script list, inside the
  // ligature subtable (101) and just before the last byte.
  for (size_t taille : {size_t{4}, size_t{20}, gsub.O.size() / 2, gsub.O.size() - 1}) {
    OctetsFace coupee;
    coupee.O.assign(gsub.O.begin(), gsub.O.begin() + static_cast<std::ptrdiff_t>(taille));
    EXPECT_FALSE(AnalyserFace(coupee, {}, {})) << taille;
  }
  OctetsFace ligature;
  ligature.U16(1).U16(8).U16(1).U16(14).Ajouter(CouvertureFace({gF})).U16(1).U16(4).U16(99).U16(2).U16(gI);
  // The same ligature is accepted in the first test, so the refusal here comes from the
  // variations.
  EXPECT_FALSE(AnalyserFace(TableFace({{"liga", 4, ligature}}, true), {}, {}));
}

}  // namespace
}  // namespace orv
