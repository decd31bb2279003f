/*
 * Checks the conversion of colours to CSS text and back. One reader takes names, hexadecimal and
 * plain numbers; the other adds the rgb and hsl functions and also accepts names. Both return
 * whether the text was understood and write the output either way, with the caller's default on
 * failure. The last test covers the helpers that fill four border sides or the background, font
 * and frame colours.
 */
#include "ui/html/CouleursCss.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A colour with a known name is written by that name with a capital first letter, and others as #
// and six digits. clNone has no CSS value of its own here and comes out as white.
TEST(CouleursCss, ColoursAreWrittenByNameOrInHexadecimal) {
  const struct {
    TColor Couleur;
    StringView Css;
  } cas[] = {
      {clNone, u"white"},
      {RGB(18, 52, 86), u"#123456"},
      {RGB(255, 0, 0), u"Red"},
      {RGB(0, 255, 255), u"Aqua"},     // not Cyan
      {RGB(255, 0, 255), u"Fuchsia"},  // not Magenta
      {RGB(128, 128, 128), u"Gray"},   // not Grey
      {RGB(47, 79, 79), u"Darkslategray"},
      {RGB(105, 105, 105), u"Dimgray"},
      {RGB(240, 248, 255), u"Aliceblue"},
      {RGB(0xAB, 0xCD, 0x0E), u"#ABCD0E"},
      {clWindowText, u"Black"},  // a system colour is resolved first
  };
  for (const auto& c : cas) EXPECT_EQ(ConvertirCouleurEnCss(c.Couleur), c.Css) << c.Couleur;
}

// Hexadecimal and decimal numbers are both read as red, green, blue: 16711680 is FF0000, so red.
// The prefix cla is dropped in any case, but needs a name after it. Empty text counts as read and
// gives 0, while nine hexadecimal digits or a number too large are refused.
TEST(CouleursCss, NamedColoursAreReadFromEveryForm) {
  constexpr TColor kDefaut = RGB(1, 1, 1);
  const struct {
    StringView Texte;
    bool Lue;
    TColor Couleur;
  } cas[] = {
      {u"#80FF0000", true, RGB(255, 0, 0)},  // the alpha byte is dropped
      {u"#123456", true, RGB(0x12, 0x34, 0x56)},
      {u"x00FF00", true, RGB(0, 255, 0)},
      {u"clared", true, RGB(255, 0, 0)},
      {u"CLAaliceBLUE", true, RGB(240, 248, 255)},
      {u"Navy", true, RGB(0, 0, 128)},
      {u"16711680", true, RGB(255, 0, 0)},
      {u"-1", true, RGB(255, 255, 255)},  // cut to 24 bits
      {u"", true, 0},
      {u"zzz", false, kDefaut},
      {u"#", false, kDefaut},
      {u"#12345G", false, kDefaut},
      {u"#112233445", false, kDefaut},
      {u"99999999999", false, kDefaut},
      {u"cla", false, kDefaut},
  };
  for (const auto& c : cas) {
    // A start value that matches no expected colour, so a reader that left the output untouched
    // would be noticed.
    TColor couleur = 12345;
    EXPECT_EQ(LireCouleurNommee(c.Texte, couleur, kDefaut), c.Lue) << UTF8Encode(c.Texte);
    EXPECT_EQ(couleur, c.Couleur) << UTF8Encode(c.Texte);
  }
}

// Anything that is not a digit separates numbers, so 10.5 gives 10 and 5, and a minus sign is
// lost. In rgb only the low byte counts: 256 gives 0 and 300 gives 300 - 256 = 44. In hsl a hue of
// 480 wraps to 120, which is green, and percentages above 100 act as 100. Function names must be
// in lower case.
TEST(CouleursCss, FunctionsReadTheirFirstThreeNumbers) {
  constexpr TColor kDefaut = RGB(9, 9, 9);
  const struct {
    StringView Texte;
    bool Lue;
    TColor Couleur;
  } cas[] = {
      {u"rgb(10, 20, 30)", true, RGB(10, 20, 30)},
      {u"rgb(10.5,2,3)", true, RGB(10, 5, 2)},
      {u"rgb(1,2,3", true, RGB(1, 2, 0)},  // a number that ends the text is not taken
      {u"rgb(256,-1,300)", true, RGB(0, 1, 44)},
      {u"rgb(99999999999999999999,0,0)", true, RGB(255, 0, 0)},
      {u"rgb()", true, 0},
      {u"hsl(120,100%,25%)", true, RGB(0, 128, 0)},  // 127.5 rounds to the even 128
      {u"hsl(0, 100%, 50%)", true, RGB(255, 0, 0)},
      {u"hsl(240,100%,50%)", true, RGB(0, 0, 255)},
      {u"hsl(480,100%,50%)", true, RGB(0, 255, 0)},  // a hue beyond a turn wraps
      {u"hsl(0,0%,50%)", true, RGB(128, 128, 128)},
      {u"hsl(0,200%,200%)", true, RGB(255, 255, 255)},
      {u"  hsl(60,100%,50%)", true, RGB(255, 255, 0)},
      {u"f(1,2,3)", false, kDefaut},
      {u"abc(1,2,3)", false, kDefaut},
      {u"RGB(1,2,3)", false, kDefaut},
      {u"Red", true, RGB(255, 0, 0)},
      {u"zzz", false, kDefaut},
  };
  for (const auto& c : cas) {
    TColor couleur = 12345;
    EXPECT_EQ(LireCouleurCss(c.Texte, couleur, kDefaut), c.Lue) << UTF8Encode(c.Texte);
    EXPECT_EQ(couleur, c.Couleur) << UTF8Encode(c.Texte);
  }
}

TEST(CouleursCss, ColourArraysAndFourSides) {
  TBorderColors cotes;
  EXPECT_TRUE(LireCouleurQuatreCotes(u"rgb(1,2,3)", cotes, clRed));
  for (TColor c : cotes.Elements) EXPECT_EQ(c, RGB(1, 2, 3));
  // A failed read still overwrites the four sides, here with the default red, so nothing of the
  // earlier colour remains.
  EXPECT_FALSE(LireCouleurQuatreCotes(u"f(1)", cotes, clRed));
  for (TColor c : cotes.Elements) EXPECT_EQ(c, clRed);

  const TColorsArray couleurs = CouleursHtml(clRed, clBlue, clGreen);
  EXPECT_EQ(couleurs[fcsBkg], clRed);
  EXPECT_EQ(couleurs[fcsFont], clBlue);
  EXPECT_EQ(couleurs[fcsFrame], clGreen);
  // The elements are in the order background, font, frame. The one that is chosen gets the colour
  // and the other two stay at clNone.
  EXPECT_EQ(CouleursHtmlUnique(clRed, fcsFont).Elements, (std::array<TColor, 3>{clNone, clRed, clNone}));
  EXPECT_EQ(ViderCouleursHtml().Elements, (std::array<TColor, 3>{clNone, clNone, clNone}));
}

}  // namespace
}  // namespace orv
