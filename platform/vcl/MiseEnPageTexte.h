// Text in a rectangle as the original platform's DrawTextW lays it out:
// lines cut at line breaks and, when asked, at blanks; ellipses; "&" access
// keys; alignment; measuring without drawing. One layout serves measuring and
// drawing, so a measured rectangle is always the one the text is drawn in.
// Used by every control, list cell and chart that writes text in a box.
#pragma once

#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"

namespace orv {

// The format flags, with the original's values; other bits are ignored.
inline constexpr unsigned DT_LEFT = 0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_BOTTOM = 0x8;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_NOCLIP = 0x100;
inline constexpr unsigned DT_CALCRECT = 0x400;
inline constexpr unsigned DT_NOPREFIX = 0x800;
inline constexpr unsigned DT_END_ELLIPSIS = 0x8000;
inline constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;

// One line as it is drawn: its text (access-key marks taken out, ellipsis
// put in), its width, and the index in Texte of the character to underline
// (-1 for none).
struct TLigneTexte {
  String Texte;
  int Largeur = 0;
  int Souligne = -1;
};

// The lines of a text, the height of each (the font's height of "M") and the
// widest line's width.
struct TMiseEnPageTexte {
  std::vector<TLigneTexte> Lignes;
  int HauteurLigne = 0;
  int Largeur = 0;
  int Hauteur() const;
};

// Lays the text out in ALargeur pixels (zero or negative: every word alone on
// its line under DT_WORDBREAK) with the flags AFormat, in the font AFont:
// - lines end at CR LF, CR or LF (DT_SINGLELINE drops them: one line); a
//   break at the very end of the text opens no further line; an empty text
//   has no line;
// - with DT_WORDBREAK a line breaks at the last blank that fits, the blanks
//   there are dropped, and a word wider than the line stays alone on its line;
//   without it a line is never wrapped;
// - a line wider than ALargeur ends with "..." (the longest prefix that fits
//   with it, or what fits of "..." alone) under DT_END_ELLIPSIS or
//   DT_WORD_ELLIPSIS; under DT_WORDBREAK, a lone word does only with
//   DT_WORD_ELLIPSIS or when it ends the text;
// - without DT_NOPREFIX, "&&" is "&", "&x" is x underlined (the last such
//   mark wins) and a final "&" is dropped: the marks take no width.
TMiseEnPageTexte MiseEnPageTexte(StringView AText, int ALargeur, unsigned AFormat, const TFont& AFont);

// Writes the text in ARect on the canvas, with its font, background mode and
// brush as TextOut does, lines aligned by DT_LEFT, DT_CENTER or DT_RIGHT and,
// for DT_SINGLELINE, placed by DT_VCENTER or DT_BOTTOM; clipped to ARect
// unless DT_NOCLIP. A turned font turns the block about ARect's top-left
// corner. With DT_CALCRECT nothing is drawn: ARect's right becomes its left
// plus the widest line and its bottom its top plus the lines' height.
// Answers the text's height (from ARect's top to the text's bottom when
// DT_VCENTER or DT_BOTTOM placed a single line).
int DrawTextW(TCanvas& ACanvas, StringView AText, TRect& ARect, unsigned AFormat);

}  // namespace orv
