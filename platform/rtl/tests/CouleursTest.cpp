/*
 * Pins the numeric layout of TColor, its resolution to a plain colour and its text form, because
 * settings hold these values as numbers.
 */
#include "platform/rtl/Couleurs.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Couleurs, ValuesAsStoredInSettings) {
  // Stored defaults of the charts' colour options.
  EXPECT_EQ(clHighlightText, -16777202);
  // Red sits in the low byte: 228 * 65536 + 117 * 256 + 1 = 14972161. CouleurRVB takes the reverse
  // order, 0xRRGGBB.
  EXPECT_EQ(RGB(1, 117, 228), 14972161);
  EXPECT_EQ(RGB(197, 197, 197), 12961221);
  EXPECT_EQ(clNone, 0x1FFFFFFF);
  EXPECT_EQ(clGreen, 0x008000);
  EXPECT_EQ(CouleurRVB(0x0175E4), RGB(1, 117, 228));
  const TColor c = RGB(10, 20, 30);
  EXPECT_EQ(GetRValue(c), 10);
  EXPECT_EQ(GetGValue(c), 20);
  EXPECT_EQ(GetBValue(c), 30);
}

TEST(Couleurs, ColorToRGBResolvesSystemColoursOnly) {
  EXPECT_EQ(ColorToRGB(clHighlightText), PaletteSysteme()[14]);
  EXPECT_EQ(ColorToRGB(clHighlightText), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), PaletteSysteme()[8]);
  EXPECT_EQ(ColorToRGB(clBtnFace), PaletteSysteme()[15]);
  // The top byte of clNone is 0x1F, not the 0xFF of a system colour, so it passes through
  // unchanged.
  EXPECT_EQ(ColorToRGB(clNone), 0x1FFFFFFF);
  EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3));
  // Beyond the palette: black, as the system answers for an unknown index.
  EXPECT_EQ(ColorToRGB(clSystemColor | 0xFF), 0);
}

TEST(Couleurs, ColorToString) {
  struct Cas {
    TColor Couleur;
    const char16_t* Texte;
  };
  // A colour without a name falls back to "$" and eight hex digits, blue before red: 228, 117, 1
  // gives 00E47501.
  for (const Cas& c : {Cas{clRed, u"clRed"}, Cas{clBlack, u"clBlack"}, Cas{clHighlightText, u"clHighlightText"},
                       Cas{clNone, u"clNone"}, Cas{RGB(1, 117, 228), u"$00E47501"},
                       Cas{clSystemColor | 3, u"$FF000003"}})
    EXPECT_EQ(ColorToString(c.Couleur), c.Texte);
}

}  // namespace
}  // namespace orv
