// How the layout rules of a font face (its glyph substitution, glyph positioning and glyph
// definition tables) may tie glyphs to their neighbours, read for a set of glyphs the text
// measures care about. A glyph is free when no rule the shaper applies by default (kerning
// left out: the console draws without it) substitutes it on its own, attaches a mark to it
// or may skip it; two free glyphs are tied when a rule of several glyphs may see the first
// immediately followed by the second. A text of free glyphs with no tied neighbours is drawn
// glyph by glyph as each is drawn alone, so its advance is the sum of theirs.
//
// The reading is conservative: what it cannot follow (variations of the features, a table it
// cannot read whole, more rules than a bound) makes it give up rather than guess. The tables
// are the face's bytes, outside input: every offset and count is checked against the table.
// Knows no toolkit; MetriquesPoliceQt hands it the tables of the faces it realises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv {

struct TTablesMiseEnForme {
  std::span<const uint8_t> Gsub;  // empty when the face has none
  std::span<const uint8_t> Gpos;
  std::span<const uint8_t> Gdef;
};

class TLiaisonsGlyphes {
public:
  // The ties among AGlyphes (glyph 0, the missing glyph, is never free); nullopt when the
  // tables cannot be read or use what this reading does not follow.
  static std::optional<TLiaisonsGlyphes> Analyser(const TTablesMiseEnForme& ATables,
                                                  std::span<const uint16_t> AGlyphes);

  size_t Taille() const { return FLibres.size(); }
  bool Libre(size_t AIndice) const { return FLibres[AIndice]; }
  // Whether a rule may see AGlyphes[AAvant] immediately followed by AGlyphes[AApres].
  bool Lies(size_t AAvant, size_t AApres) const {
    return (FLiens[AAvant * FMotsParLigne + AApres / 64] >> (AApres % 64)) & 1;
  }

private:
  friend class TAnalyseLiaisons;
  std::vector<bool> FLibres;
  std::vector<uint64_t> FLiens;  // one row of bits per glyph: the glyphs that may follow it in a rule
  size_t FMotsParLigne = 0;
};

}  // namespace orv
