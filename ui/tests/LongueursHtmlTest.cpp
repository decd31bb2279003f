/*
 * Checks the reading of HTML and CSS lengths, from single numbers and units up to the sides of a
 * box and whole border declarations. The larger readers are tested on what the smaller ones
 * establish: a unit must touch its number, results are cut to whole pixels, and values too large
 * are held at kLimiteLongueurHtml. Output variables are often given a distinctive value
 * beforehand, to tell a result that was written from one left alone.
 */
#include "ui/html/LongueursHtml.h"

#include <gtest/gtest.h>

#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

TEST(LongueursHtml, NumbersAreReadUpToTheFirstForeignCharacter) {
  // Base is what a percentage refers to: 50% of 200 gives 100, and of 0 gives 0. In the last case
  // 1000000% of 1000000 would be 10000000000, too large for an int32_t, so the limit is returned.
  const struct {
    StringView Texte;
    int32_t Base;
    int32_t Nombre;
  } cas[] = {
      {u"12", 0, 12},
      {u"  -7px", 0, -7},
      {u"+5", 0, 5},
      {u"12.9", 0, 12},
      {u"px", 0, 0},
      {u"", 0, 0},
      {u"- 5", 0, 0},
      {u"50%", 200, 100},
      {u"50%", 0, 0},
      {u"50 %", 200, 50},  // "%" not directly after the number
      {u"99999999999999999999px", 0, kLimiteLongueurHtml},
      {u"-99999999999", 0, -kLimiteLongueurHtml},
      {u"1000000%", 1000000, kLimiteLongueurHtml},
  };
  for (const auto& c : cas) EXPECT_EQ(ParseNumber(c.Texte, c.Base), c.Nombre) << UTF8Encode(c.Texte);
  EXPECT_EQ(ParseAbsNumber(u"-7px"), 7);
  EXPECT_EQ(ParseAbsNumber(u"50%"), 0);
}

TEST(LongueursHtml, UnitsFollowTheLastDigitDirectly) {
  // What counts is the text right after the last digit: 1.5pt is in points, but 1px2 ends with a
  // digit and has no unit, and the space in "12 px" separates the unit from its number.
  const struct {
    StringView Texte;
    TypeParamUnit Unite;
  } cas[] = {
      {u"12px", puPx},       {u"12PT", puPt},        {u"50%", puPerCent},     {u"12 px", puNotDefined},
      {u"12", puNotDefined}, {u"2em", puNotDefined}, {u"1px2", puNotDefined}, {u"1.5pt", puPt},
  };
  for (const auto& c : cas) EXPECT_EQ(ParseUnit(c.Texte), c.Unite) << UTF8Encode(c.Texte);
}

TEST(LongueursHtml, LengthsAreScaledByTheCanvasFontRatio) {
  const struct {
    StringView Texte;
    bool Bruts;
    int32_t Pixels;
    int32_t Pourcent;
    TypeParamUnit Unite;
  } cas[] = {
      {u"12pt", false, 24, -1, puPt},                                          // Trunc(12 x 1.5 x 96 / 72)
      {u"7px", false, 10, -1, puPx},                                           // Trunc(10.5)
      {u"30%", false, -1, 30, puPerCent},  {u"9", true, 9, -1, puNotDefined},  // unscaled
      {u"9", false, -1, -1, puNotDefined}, {u"99999999999px", false, kLimiteLongueurHtml, -1, puPx},
  };
  for (const auto& c : cas) {
    // Both outputs start at -1, so a -1 in the table means that the output was not written: a
    // percentage leaves the pixels alone and a length leaves the percentage alone. A bare 9 is
    // taken only with Bruts, and then stays 9 where the ratio 1.5 would give 13.
    int32_t pixels = -1;
    int32_t pourcent = -1;
    EXPECT_EQ(ParseLength(c.Texte, 1.5, pixels, pourcent, c.Bruts), c.Unite) << UTF8Encode(c.Texte);
    EXPECT_EQ(pixels, c.Pixels) << UTF8Encode(c.Texte);
    EXPECT_EQ(pourcent, c.Pourcent) << UTF8Encode(c.Texte);
  }
}

TEST(LongueursHtml, SideLengthsFillTheSidesInOrderWithoutRepeating) {
  TBorderPixels pixels;
  TRect pourcents;
  // The fifth value has no side left to go to and is ignored.
  ASSERT_TRUE(ParseSideLengths(u"1px  2px 3px 4px 5px", 1, pixels, pourcents));
  EXPECT_EQ(pixels.Elements, (std::array<int32_t, 4>{1, 2, 3, 4}));  // top, right, bottom, left
  ASSERT_TRUE(ParseSideLengths(u"5px 10%", 1, pixels, pourcents));
  // Two values fill the top and the right only; the bottom and left stay at 0 instead of repeating
  // them. The 10% goes to the Right field of the percentages, and its pixel entry is 0.
  EXPECT_EQ(pixels.Elements, (std::array<int32_t, 4>{5, 0, 0, 0}));
  EXPECT_EQ(pourcents, (TRect{0, 0, 10, 0}));
  // A single value is the exception and applies to all four sides. The pixels left by the previous
  // call are reset to 0.
  ASSERT_TRUE(ParseSideLengths(u"20%", 1, pixels, pourcents));
  EXPECT_EQ(pixels.Elements, (std::array<int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(pourcents, (TRect{20, 20, 20, 20}));
  // Blank text is refused, yet the percentages of the previous call are still cleared.
  EXPECT_FALSE(ParseSideLengths(u"   ", 1, pixels, pourcents));
  EXPECT_EQ(pourcents, TRect{});
}

TEST(LongueursHtml, BorderSidesNeedAWidth) {
  const struct {
    StringView Texte;
    bool Lue;
    int32_t Largeur;
    TPenStyle Style;
    TColor Couleur;
  } cas[] = {
      {u"2px dotted #FF0000", true, 2, psDot, RGB(255, 0, 0)},
      {u"red dashed 3px", true, 3, psDash, RGB(255, 0, 0)},
      {u"3px", true, 3, psSolid, GetCouleurBordure()},
      {u"4px none", true, 4, psClear, GetCouleurBordure()},
      {u"1 solid red", true, 0, psSolid, RGB(255, 0, 0)},  // no unit: counts as the width, draws none
      {u"10% groove", true, 0, psSolid, GetCouleurBordure()},
      {u"solid red", false, 7, psDashDot, clAqua},  // unchanged
  };
  for (const auto& c : cas) {
    // These three values are none of the defaults, so the last case can show that a text without
    // width changes nothing, although its style and colour are readable. When a width is present,
    // a missing style becomes psSolid and a missing colour the standard border colour.
    int32_t largeur = 7;
    TPenStyle style = psDashDot;
    TColor couleur = clAqua;
    EXPECT_EQ(ParseBorderSide(c.Texte, 1, largeur, style, couleur), c.Lue) << UTF8Encode(c.Texte);
    EXPECT_EQ(largeur, c.Largeur) << UTF8Encode(c.Texte);
    EXPECT_EQ(style, c.Style) << UTF8Encode(c.Texte);
    EXPECT_EQ(couleur, c.Couleur) << UTF8Encode(c.Texte);
  }
  TPenStyle style = psDashDot;
  // An unknown style is refused and the variable keeps its value.
  EXPECT_FALSE(ParseBorderStyle(u"wavy", style));
  EXPECT_EQ(style, psDashDot);
  for (StringView plein : {u"solid", u"double", u"groove", u"ridge", u"inset", u"outset"}) {
    ASSERT_TRUE(ParseBorderStyle(plein, style));
    EXPECT_EQ(style, psSolid) << UTF8Encode(plein);
  }
  ASSERT_TRUE(ParseBorderStyle(u"hidden", style));
  EXPECT_EQ(style, psClear);
}

TEST(LongueursHtml, AShorthandWithoutWidthRemovesTheBorder) {
  TBorderPixels largeurs;
  TBorderStyles styles;
  TBorderColors couleurs;
  ParseBorderShorthand(u"2px solid blue", 1.25, largeurs, styles, couleurs);
  // The ratio applies to the width: 2 x 1.25 is 2.5, cut to 2.
  EXPECT_EQ(largeurs.Elements, (std::array<int32_t, 4>{2, 2, 2, 2}));  // Trunc(2.5)
  EXPECT_EQ(styles.Elements, (std::array<TPenStyle, 4>{psSolid, psSolid, psSolid, psSolid}));
  EXPECT_EQ(couleurs.Elements, (std::array<TColor, 4>{clBlue, clBlue, clBlue, clBlue}));
  // The same variables are passed again, so the zeros, psClear and clNone below show that the
  // earlier blue border was wiped out.
  ParseBorderShorthand(u"solid red", 1, largeurs, styles, couleurs);
  EXPECT_EQ(largeurs.Elements, (std::array<int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(styles.Elements, (std::array<TPenStyle, 4>{psClear, psClear, psClear, psClear}));
  EXPECT_EQ(couleurs.Elements, (std::array<TColor, 4>{clNone, clNone, clNone, clNone}));
}

TEST(LongueursHtml, FactorsReadEitherDecimalPoint) {
  EXPECT_DOUBLE_EQ(ParseFloatValue(u"1,5"), 1.5);
  EXPECT_DOUBLE_EQ(ParseFloatValue(u"1.5"), 1.5);
  EXPECT_DOUBLE_EQ(ParseFloatValue(u"abc"), 0);
  // A comma and a point together are not read as a thousands separator; the whole text gives 0.
  EXPECT_DOUBLE_EQ(ParseFloatValue(u"1,000.5"), 0);
  // 1e300 fits in a double and is brought down to the limit, whereas 1e999 is beyond the range of
  // a double and gives 0.
  EXPECT_DOUBLE_EQ(ParseFloatValue(u"1e300"), kLimiteLongueurHtml);
  EXPECT_DOUBLE_EQ(ParseFloatValue(u"1e999"), 0);
}

}  // namespace
}  // namespace orv
