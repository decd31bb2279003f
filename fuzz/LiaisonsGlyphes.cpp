// The layout tables of a font face (substitution, positioning, glyph definitions), read to know
// which glyphs their rules tie to their neighbours: whatever the bytes, reading never crashes nor
// leaks, stays within its work bound, and an answer covers every glyph asked about, never frees
// the missing glyph and answers alike for a glyph asked about twice. The input is two 16-bit
// lengths, then the three tables one after the other (the last takes the rest).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/Commun.h"
#include "platform/vcl/LiaisonsGlyphes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille < 4) return 0;
  const std::span<const uint8_t> octets(AOctets, ATaille);
  size_t gsub = size_t{octets[0]} << 8 | octets[1];
  size_t gpos = size_t{octets[2]} << 8 | octets[3];
  const std::span<const uint8_t> reste = octets.subspan(4);
  gsub = std::min(gsub, reste.size());
  gpos = std::min(gpos, reste.size() - gsub);
  // A few glyphs asked about twice, the missing glyph among them.
  std::vector<uint16_t> glyphes;
  for (uint16_t g = 0; g < 96; ++g) glyphes.push_back(g % 80);
  const auto liaisons = TLiaisonsGlyphes::Analyser(
      {reste.subspan(0, gsub), reste.subspan(gsub, gpos), reste.subspan(gsub + gpos)}, glyphes);
  if (liaisons) {
    ORV_FUZZ_VERIFIER(liaisons->Taille() == glyphes.size());
    ORV_FUZZ_VERIFIER(!liaisons->Libre(0) && !liaisons->Libre(80));
    // A glyph asked about twice is answered alike.
    for (size_t i = 0; i + 80 < glyphes.size(); ++i) {
      ORV_FUZZ_VERIFIER(liaisons->Libre(i) == liaisons->Libre(i + 80));
      for (size_t j = 0; j < glyphes.size(); ++j) {
        ORV_FUZZ_VERIFIER(liaisons->Lies(i, j) == liaisons->Lies(i + 80, j));
        ORV_FUZZ_VERIFIER(liaisons->Lies(j, i) == liaisons->Lies(j, i + 80));
      }
    }
  }
  return 0;
}
