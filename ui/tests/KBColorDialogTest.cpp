/*
 * Checks the pieces behind a colour dialog one by one, without opening a dialog: the honeycomb of
 * cells, the hue and saturation chart, the luminance strip, the custom colours and the hexadecimal
 * input. The drawing functions paint into a bitmap whose pixels are compared with computed colours
 * or a stored picture. Colours are TColor numbers with blue in the high byte, so 0x0000FF is red.
 * The tests share no state.
 */
#include "ui/dialogs/KBColorDialog.h"

#include <gtest/gtest.h>

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

TEST(ConstruireAlveoles, SixtyOneCellsFromTheirCentres) {
  const std::vector<TPolygoneIndex> alveoles = ConstruireAlveoles();
  ASSERT_EQ(alveoles.size(), 61u);
  struct Cas {
    TPoint Point;
    TColor Attendue;  // clNone: no cell
  };
  // Points are row offset + column * 26 + 12 and row * 21 + 13. Row 4 starts at 0, rows 0 and 8 at
  // 52, so the white cell, column 4 of row 4, is hit at (116, 97).
  const Cas cas[] = {
      {{52 + 12, 13}, 0x1F4CC3},                    // first cell of the first row
      {{4 * 26 + 12, 4 * 21 + 13}, 0xFFFFFF},       // the white cell in the middle
      {{52 + 4 * 26 + 12, 8 * 21 + 13}, 0x974814},  // last cell
      {{0 + 12, 4 * 21 + 13}, 0x6C9EA4},            // the row at offset 0
      {{2, 2}, clNone},                             // the corner left of the first row
      {{233, 195}, clNone},
  };
  for (const Cas& c : cas) {
    const TPolygoneIndex* a = AlveoleSousPoint(alveoles, c.Point);
    SCOPED_TRACE(testing::Message() << c.Point.X << "," << c.Point.Y);
    if (c.Attendue == clNone) {
      EXPECT_EQ(a, nullptr);
    } else {
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->FColor, c.Attendue);
    }
  }
  // The result points into the vector passed in, so it must not outlive that vector's storage.
  EXPECT_EQ(AlveoleDeCouleur(alveoles, 0x745E1F), &alveoles[59]);
  EXPECT_EQ(AlveoleDeCouleur(alveoles, 0x123456), nullptr);
}

TEST(ConstruireAlveoles, ChosenCellOutlinedBlackWhenWhiteElseWhite) {
  const std::vector<TPolygoneIndex> alveoles = ConstruireAlveoles();
  // A point of the left edge of the white cell (x 104, y 91..104) and of the first cell (x 52).
  struct Cas {
    TColor Choisie;
    TPoint Bord;
    TColor Attendue;
  };
  // The last case chooses a colour that no cell has: the white cell's edge must then keep its own
  // white instead of a black outline.
  const Cas cas[] = {{0xFFFFFF, {104, 97}, clBlack}, {0x1F4CC3, {52, 13}, clWhite}, {0x123456, {104, 97}, 0xFFFFFF}};
  for (const Cas& c : cas) {
    TBitmap bitmap;
    bitmap.SetSize(kLargeurAlveoles, kHauteurAlveoles);
    DessinerAlveoles(bitmap.Canvas(), alveoles, c.Choisie);
    EXPECT_EQ(bitmap.Canvas().Pixels(c.Bord.X, c.Bord.Y), c.Attendue) << std::hex << c.Choisie;
  }
}

TEST(ConstruireAlveoles, Reference) {
  TBitmap bitmap;
  bitmap.SetSize(kLargeurAlveoles, kHauteurAlveoles);
  DessinerAlveoles(bitmap.Canvas(), ConstruireAlveoles(), 0xFFFFFF);
  EXPECT_TRUE(ComparerAvecReference(bitmap, "alveoles"));
}

TEST(ConstruireMireTSL, HueAlongSaturationDown) {
  TBitmap mire;
  ConstruireMireTSL(mire);
  ASSERT_EQ(mire.Width(), 240);
  ASSERT_EQ(mire.Height(), 240);
  EXPECT_EQ(mire.Canvas().Pixels(0, 0), ConvertirTSLEnRGB({0, 120, 240}));
  EXPECT_EQ(mire.Canvas().Pixels(80, 0), ConvertirTSLEnRGB({80, 120, 240}));
  // Saturation is 240 - y, so the last row, 239, gives 1 and no row gives 0.
  EXPECT_EQ(mire.Canvas().Pixels(80, 239), ConvertirTSLEnRGB({80, 120, 1}));
  uint16_t teinte = 0, saturation = 0;
  // Points outside the chart are clamped: x 300 gives hue 240, y -5 saturation 240 and y 260
  // saturation 0. That is how both ends of 0..240 are reached with 240 columns and rows.
  TeinteSaturationSousPoint({300, -5}, teinte, saturation);
  EXPECT_EQ(teinte, 240);
  EXPECT_EQ(saturation, 240);
  TeinteSaturationSousPoint({-1, 260}, teinte, saturation);
  EXPECT_EQ(teinte, 0);
  EXPECT_EQ(saturation, 0);
}

TEST(ConstruireDegradeL, LighterUpwardsInAFrame) {
  TBitmap degrade;
  ConstruireDegradeL(degrade, 0, 240);
  ASSERT_EQ(degrade.Width(), 13);
  // Column 0 belongs to the frame, column 6 to the gradient. Luminance is 240 - y there: row 200
  // gives 40.
  EXPECT_EQ(degrade.Canvas().Pixels(0, 100), 0xC5C5C5);
  EXPECT_EQ(degrade.Canvas().Pixels(6, 120), ConvertirTSLEnRGB({0, 120, 240}));
  EXPECT_EQ(degrade.Canvas().Pixels(6, 200), ConvertirTSLEnRGB({0, 40, 240}));
}

TEST(TCouleursPerso, LoadedAndWrittenBack) {
  TStringList lignes;
  lignes.Add(u"ColorA=000000ff");
  TCouleursPerso perso;
  perso.Charger(lignes);
  EXPECT_EQ(perso.Couleur(0), 0x0000FF);
  EXPECT_EQ(perso.IndexDe(0x0000FF), 0);
  // Writing replaces the single line by one per slot. White marks a free slot, so the 15 unused
  // ones come out as 00FFFFFF.
  perso.Ecrire(lignes);
  ASSERT_EQ(lignes.Count(), 16);
  EXPECT_EQ(lignes.Strings(0), u"ColorA=000000FF");
  for (int i = 1; i < 16; ++i) EXPECT_EQ(lignes.Strings(i), String(u"Color") + char16_t(u'A' + i) + u"=00FFFFFF");
}

TEST(TCouleursPerso, LinesGoToTheNextFreeSlotOnce) {
  TStringList lignes;
  for (const char16_t* l : {u"ColorA=00ffffff", u"ColorB=00112233", u"ColorC=00112233", u"=00445566", u"ColorE",
                            u"ColorF=zz", u"ColorG=00445566"})
    lignes.Add(l);
  // The seven lines above leave nine of the 16 lines read for these, 0x100 to 0x108. Slots 0 and 1
  // are taken, so they fill slots 2 to 10.
  for (int i = 0; i < 20; ++i) lignes.Add(String(u"ColorX=") + IntToHex(0x100 + i, 8));
  TCouleursPerso perso;
  perso.Charger(lignes);
  // White lines (first, missing "=", "=" first, no number) skip; the repeat skips; only 16 lines are read.
  EXPECT_EQ(perso.Couleur(0), 0x112233);
  EXPECT_EQ(perso.Couleur(1), 0x445566);
  EXPECT_EQ(perso.Couleur(2), 0x100);
  EXPECT_EQ(perso.Couleur(10), 0x108);
  EXPECT_EQ(perso.Couleur(11), clWhite);
}

TEST(TCouleursPerso, AddingFillsWhiteSlotsThenReplacesTheLast) {
  TCouleursPerso perso;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(perso.Ajouter(0x10 + i), i);
  EXPECT_EQ(perso.Ajouter(0x13), 3);  // already there: nothing changes
  // The slots now hold 0x10 to 0x1F, none of them white, so a new colour overwrites slot 15 and
  // leaves 0x1E in slot 14.
  EXPECT_EQ(perso.Ajouter(0xABCDEF), 15);
  EXPECT_EQ(perso.Couleur(15), 0xABCDEF);
  EXPECT_EQ(perso.Couleur(14), 0x1E);
}

TEST(FiltrerToucheHexa, DigitsKeptLettersUpperCased) {
  struct Cas {
    char16_t Touche;
    char16_t Attendue;  // 0: refused
  };
  for (const Cas c : {Cas{u'0', u'0'}, Cas{u'9', u'9'}, Cas{u'a', u'A'}, Cas{u'f', u'F'}, Cas{u'F', u'F'}, Cas{u'g', 0},
                      Cas{u'G', 0}, Cas{u'$', 0}, Cas{u' ', 0}, Cas{u'é', 0}}) {
    // A copy, because the filter rewrites its argument in place: an accepted letter becomes upper
    // case, a refused key becomes 0.
    char16_t touche = c.Touche;
    EXPECT_EQ(FiltrerToucheHexa(touche), c.Attendue != 0) << static_cast<int>(c.Touche);
    EXPECT_EQ(touche, c.Attendue);
  }
}

TEST(LireCouleurHexa, BgrDigitsBothWays) {
  TColor couleur = 0;
  EXPECT_TRUE(LireCouleurHexa(u"0000FF", couleur));
  EXPECT_EQ(couleur, 0x0000FF);
  EXPECT_EQ(TexteCouleurHexa(0x0000FF), u"0000FF");
  // A recognisable value, to show that a failed read leaves the output as it was.
  couleur = 7;
  EXPECT_FALSE(LireCouleurHexa(u"", couleur));
  EXPECT_FALSE(LireCouleurHexa(u"12 4", couleur));
  EXPECT_EQ(couleur, 7);
}

}  // namespace
}  // namespace orv
