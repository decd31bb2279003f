/*
 * Checks text drawing, text measuring, rectangle placement and picture drawing in two ways. Where
 * calls matter, the code under test draws on a recording canvas and the resulting list of
 * operations is inspected; where pixels matter, it draws on a white bitmap that is scanned for
 * ink. Both kinds of canvas get the same font from one helper, so a size measured on one can be
 * used on the other. Many expected values are computed from the canvas's own measures, and
 * table-driven cases empty the recording before each turn so that counts start from zero.
 */
#include "ui/drawing/DessinTexte.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

// Shared by the fixture and the bitmap class. Tests that mix both canvases rely on the two fonts
// being identical, so a change here must reach both.
void DessinTexteArial8(TCanvas& ACanvas) {
  ACanvas.Font().SetName(u"Arial");
  ACanvas.Font().SetSize(8);
  ACanvas.Font().SetColor(clBlack);
}

// Keeps the TextOut entries in drawing order and drops everything else. Each entry carries the
// font colour, brush style and clip in force when it was recorded, which is what the callers
// check. The entries are copied into the result.
std::vector<TEnregistrementCanvas> DessinTexteTextOut(const TCanvasEnregistreur& ACanvas) {
  std::vector<TEnregistrementCanvas> textes;
  for (const TEnregistrementCanvas& e : ACanvas.Enregistrements())
    if (e.Operation == TOperationCanvas::TextOut) textes.push_back(e);
  return textes;
}

// A white bitmap with the canvas font "Arial" 8 at 96 DPI.
class DessinTexteBitmap {
public:
  DessinTexteBitmap(int AWidth, int AHeight) {
    FBitmap.SetSize(AWidth, AHeight);
    TCanvas& c = FBitmap.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, AWidth, AHeight});
    // Set only after the fill, which needs the solid white brush. With a clear brush, text then
    // leaves no background box around its letters.
    c.Brush().SetStyle(bsClear);
    DessinTexteArial8(c);
  }
  TCanvas& Canvas() { return FBitmap.Canvas(); }
  // Whether row Y holds a pixel that is not white.
  bool LigneEncree(int AY) {
    // The mask drops the top byte of the colour value, so only the three colour components are
    // compared with white.
    for (int x = 0; x < FBitmap.Width(); ++x)
      if ((Canvas().Pixels(x, AY) & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
  }
  // Scans column by column from the left and stops at the first one with ink. A blank bitmap gives
  // -1, which no real column can be.
  int PremiereColonneEncree() {
    for (int x = 0; x < FBitmap.Width(); ++x)
      for (int y = 0; y < FBitmap.Height(); ++y)
        if ((Canvas().Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF) return x;
    return -1;
  }
  // Same scan from the right. The column returned is itself inked, so the ink is one column wider
  // than last minus first.
  int DerniereColonneEncree() {
    for (int x = FBitmap.Width() - 1; x >= 0; --x)
      for (int y = 0; y < FBitmap.Height(); ++y)
        if ((Canvas().Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF) return x;
    return -1;
  }

private:
  TBitmap FBitmap;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own canvas. Setting
// the font in SetUp leaves no entry behind, otherwise the test that expects an empty recording
// would fail.
class DessinTexteEnregistre : public testing::Test {
protected:
  void SetUp() override { DessinTexteArial8(FCanvas); }
  int HauteurLigne() { return TailleCaractereM(FCanvas).cy; }
  TCanvasEnregistreur FCanvas;
};

TEST(DessinTexteTypes, RecordsSetsAndParity) {
  const TCtrlColors multi = TCtrlColors::CreateMulti(clRed, clBlue, clGreen, clYellow);
  EXPECT_EQ(multi, (TCtrlColors{clRed, clBlue, clGreen, clYellow}));
  // The first colour fills the first three fields and the second goes to the last one.
  EXPECT_EQ(TCtrlColors::CreateOne(clRed, clWhite), (TCtrlColors{clRed, clRed, clRed, clWhite}));

  TShapeInfos forme;
  EXPECT_FALSE(forme.Initialized());
  // Old values are planted first so that CreateFull has something to replace; the empty hint
  // passed below must overwrite the old one rather than be ignored.
  forme.FText = u"ancien";
  forme.FHint = u"ancienne bulle";
  forme.CreateFull(csOctogon, u"texte", multi, u"", pEpais);
  EXPECT_TRUE(forme.Initialized());
  EXPECT_EQ(forme.FShape, csOctogon);
  EXPECT_EQ(forme.FText, u"texte");
  EXPECT_EQ(forme.FHint, u"");
  EXPECT_EQ(forme.Colors, multi);
  EXPECT_EQ(forme.FPerimetre, pEpais);
  // Reset has to bring back the state of a fresh object, including the default colours and pFin,
  // not merely clear the initialized flag.
  forme.Reset();
  EXPECT_FALSE(forme.Initialized());
  EXPECT_EQ(forme.FText, u"");
  EXPECT_EQ(forme.Colors, TCtrlColors{});
  EXPECT_EQ(forme.FPerimetre, pFin);

  // These pin the numeric layout: ordinals, byte sizes and option bits. 5 is bits 0 and 2, 10 is
  // bits 1 and 3, so the four options fill the low half of the byte without overlapping.
  // Reordering or inserting enumerators breaks them.
  EXPECT_EQ(int{csOctogon}, 10);
  EXPECT_EQ(int{atFinAuPoint}, 3);
  EXPECT_EQ(sizeof(TypeOptionsTexte), 1u);
  EXPECT_EQ(sizeof(TEtatDessinCoche), 6u);
  EXPECT_EQ((TypeOptionsTexte{otUneLigne, otHalo}.Octets()[0]), 5);
  EXPECT_EQ((TypeOptionsTexte{otSansPointsSuspension, otAvecPrefixe}.Octets()[0]), 10);

  const TEtatDessinCoche base{true, false, true, false, false, 1};
  EXPECT_FALSE(base != base);
  // Each turn changes exactly one field from the base, so a comparison that forgot a field fails
  // on that turn, and the printed index tells which one.
  for (int i = 0; i < 6; ++i) {
    TEtatDessinCoche autre = base;
    switch (i) {
      case 0: autre.Coche = false; break;
      case 1: autre.Grise = true; break;
      case 2: autre.Actif = false; break;
      case 3: autre.Survol = true; break;
      case 4: autre.NoirSurBlanc = true; break;
      default: autre.Genre = 0; break;
    }
    EXPECT_TRUE(autre != base) << i;
  }

  // Expected neighbours for one number. A number that already has the wanted parity stays put;
  // otherwise it moves by one, up or down by value and not by magnitude: -4 downwards gives the
  // odd -5, -3 upwards gives the even -2. The negative cases matter because in C++ the remainder
  // of -3 by 2 is -1, not 1.
  struct CasParite {
    int N;
    bool VersLeHaut;
    int Impair;
    int Pair;
  };
  const CasParite cas[] = {{4, true, 5, 4},   {4, false, 3, 4},   {5, true, 5, 6},    {5, false, 5, 4},
                           {0, false, -1, 0}, {-3, true, -3, -2}, {-4, false, -5, -4}};
  for (const CasParite& c : cas) {
    EXPECT_EQ(RendreImpair(c.N, c.VersLeHaut), c.Impair) << c.N;
    EXPECT_EQ(RendrePair(c.N, c.VersLeHaut), c.Pair) << c.N;
    EXPECT_EQ(EstImpair(c.N), !EstPair(c.N)) << c.N;
  }
}

TEST(DessinTexteTypes, FormatAndCutting) {
  struct CasFormat {
    TypeAlignementTexte Alignement;
    TypeOptionsTexte Options;
    unsigned Format;
  };
  // Both ellipsis flags come by default, as does DT_NOPREFIX; otSansPointsSuspension and
  // otAvecPrefixe take them away. Word breaking is present unless otUneLigne is given. The last
  // case shows that otHalo adds nothing to the format and that atFinAuPoint shares DT_RIGHT with
  // atDroite.
  const unsigned ellipse = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  const CasFormat cas[] = {
      {atGauche, {}, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | ellipse},
      {atDroite, {otUneLigne}, DT_RIGHT | DT_NOPREFIX | ellipse},
      {atCentre, {otAvecPrefixe, otSansPointsSuspension}, DT_CENTER | DT_WORDBREAK},
      {atFinAuPoint, {otUneLigne, otSansPointsSuspension, otAvecPrefixe, otHalo}, DT_RIGHT},
  };
  for (const CasFormat& c : cas) EXPECT_EQ(FormatDrawText(c.Alignement, c.Options), c.Format) << int{c.Alignement};

  // Counted in UTF-16 units: a pair straddling the limit is cut in two.
  const String une(2500, u'\xD83D');
  EXPECT_EQ(TronquerTexteADessiner(une, {otUneLigne}).size(), 2000u);
  EXPECT_EQ(TronquerTexteADessiner(String(1999, u'a'), {otUneLigne}).size(), 1999u);
  // Without otUneLigne a much higher limit applies. 50000 units come down to 43679, while 43678,
  // one below the limit, passes whole.
  EXPECT_EQ(TronquerTexteADessiner(String(50000, u'a'), {}).size(), 43679u);
  EXPECT_EQ(TronquerTexteADessiner(String(43678, u'a'), {}).size(), 43678u);
}

// A width of 0 means no limit, as other tests use it, but -1 means there is no room. In both cases
// the result is an empty rectangle at the given point, not shifted by the centring, and nothing
// reaches the canvas.
TEST_F(DessinTexteEnregistre, NothingForEmptyTextOrNegativeWidth) {
  EXPECT_EQ(DessinerTexteAuPoint(FCanvas, 12, 34, 0, 0, u"", atGauche, {}, {}, clNone), (TRect{12, 34, 12, 34}));
  EXPECT_EQ(DessinerTexteAuPoint(FCanvas, 12, 34, -1, 0, u"texte", atCentre, {}, {}, clNone), (TRect{12, 34, 12, 34}));
  EXPECT_TRUE(FCanvas.Enregistrements().empty());
}

TEST_F(DessinTexteEnregistre, OneLineTextCutTo2000) {
  const String texte(2500, u'i');
  const TRect r = DessinerTexteAuPoint(FCanvas, 0, 0, 0, 0, texte, atGauche, {}, {otUneLigne}, clNone);
  const auto textes = DessinTexteTextOut(FCanvas);
  ASSERT_EQ(textes.size(), 1u);
  EXPECT_EQ(textes[0].Texte, String(2000, u'i'));
  // The returned width must be that of the 2000 units written, not of the 2500 passed in.
  EXPECT_EQ(r.Width(), FCanvas.TextWidth(String(2000, u'i')));
}

TEST_F(DessinTexteEnregistre, PlacementByAlignment) {
  const String texte = u"Centré";
  const int w = FCanvas.TextWidth(texte);
  const int h = HauteurLigne();
  // With no maximum width, X is an anchor: centred text straddles it, atFinAuPoint ends at it, and
  // atDroite starts at it just like atGauche. With a width of 200, the text is placed inside 100
  // to 300. For w = 35, centring gives 100 - 17 = 83 in the first case and 100 + 82 = 182 in the
  // second; both halves are truncated, so the expected values must keep the same order of
  // operations.
  struct CasAlignement {
    TypeAlignementTexte Alignement;
    int LargeurMax;
    TRect Attendu;
    int XDessin;  // where the text is written
  };
  const CasAlignement cas[] = {
      {atGauche, 0, {100, 10, 100 + w, 10 + h}, 100},
      {atCentre, 0, {100 - w / 2, 10, 100 - w / 2 + w, 10 + h}, 100 - w / 2},
      {atFinAuPoint, 0, {100 - w, 10, 100, 10 + h}, 100 - w},
      {atDroite, 0, {100, 10, 100 + w, 10 + h}, 100},
      {atDroite, 200, {300 - w, 10, 300, 10 + h}, 300 - w},
      {atCentre, 200, {100 + (200 - w) / 2, 10, 100 + (200 - w) / 2 + w, 10 + h}, 100 + (200 - w) / 2},
  };
  for (const CasAlignement& c : cas) {
    FCanvas.Vider();
    EXPECT_EQ(DessinerTexteAuPoint(FCanvas, 100, 10, c.LargeurMax, 0, texte, c.Alignement, {}, {}, clNone), c.Attendu)
        << int{c.Alignement} << " " << c.LargeurMax;
    const auto textes = DessinTexteTextOut(FCanvas);
    ASSERT_EQ(textes.size(), 1u);
    EXPECT_EQ(textes[0].Points.at(0).X, c.XDessin) << int{c.Alignement} << " " << c.LargeurMax;
  }
}

TEST_F(DessinTexteEnregistre, HaloNineDrawsAndOnePixelMore) {
  const String texte = u"Halo";
  const TRect simple = CalculerRectTexte(FCanvas, 5, 6, 0, texte, atGauche, {}, {otUneLigne});
  const TRect halo = CalculerRectTexte(FCanvas, 5, 6, 0, texte, atGauche, {}, {otUneLigne, otHalo});
  // The halo reaches one pixel out on every side, so the measured rectangle grows by two in each
  // direction.
  EXPECT_EQ(halo, (TRect{simple.Left - 1, simple.Top - 1, simple.Right + 1, simple.Bottom + 1}));

  // Offsets in the exact order of the recorded draws. The unshifted text comes last, at index 8,
  // so that it lies on top of its eight halo copies.
  const TPoint voisins[] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}};
  struct CasHalo {
    TColor Halo;
    TColor Attendue;
  };
  // clNone: the colour that contrasts with the black text.
  const CasHalo cas[] = {{clRed, clRed}, {clNone, ChoisirCouleurTexteContrastee(clBlack)}};
  for (const CasHalo& c : cas) {
    FCanvas.Vider();
    FCanvas.Font().SetColor(clBlack);
    // Set to solid on purpose: the drawing must switch to a clear brush itself, since an opaque
    // background on one pass would cover the passes before it.
    FCanvas.Brush().SetStyle(bsSolid);
    DessinerTexteAuPoint(FCanvas, 20, 30, 0, 0, texte, atGauche, {}, {otUneLigne, otHalo}, c.Halo);
    const auto textes = DessinTexteTextOut(FCanvas);
    ASSERT_EQ(textes.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
      EXPECT_EQ(textes[i].Points.at(0), (TPoint{20 + voisins[i].X, 30 + voisins[i].Y})) << i;
      EXPECT_EQ(textes[i].Outils.CouleurPolice, i < 8 ? c.Attendue : clBlack) << i;
      EXPECT_EQ(textes[i].Outils.StyleBrosse, bsClear) << i;
    }
    // The font colour, changed for the halo passes, must be back to the caller's black afterwards.
    EXPECT_EQ(FCanvas.Font().Color(), clBlack);
  }

  // Written at a point: no automatic colour.
  FCanvas.Vider();
  // Unlike the calls above, clNone is passed straight through as the colour of the eight halo
  // copies.
  EcrireTexteAvecHalo(FCanvas, 40, 50, texte, clWhite, clNone);
  const auto textes = DessinTexteTextOut(FCanvas);
  ASSERT_EQ(textes.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(textes[i].Points.at(0), (TPoint{40 + voisins[i].X, 50 + voisins[i].Y})) << i;
    EXPECT_EQ(textes[i].Outils.CouleurPolice, i < 8 ? clNone : clWhite) << i;
  }
}

// Four words, one per line, and room for three and a half lines.
TEST_F(DessinTexteEnregistre, FourLinesInThreeAndAHalf) {
  const String texte = u"AAA BBB CCC DDD";
  const int h = HauteurLigne();
  // Just wide enough for one word, so two words never share a line. The assertion on 4 * h below
  // confirms that wrapping before the rest relies on it.
  const int largeur = FCanvas.TextWidth(u"AAA") + 2;
  // Multiplied before dividing, to keep the half line: with h = 14 this is 49, three lines of 14
  // and a half line of 7.
  const int hauteurMax = h * 7 / 2;
  ASSERT_EQ(CalculerRectTexte(FCanvas, 0, 0, largeur, texte, atGauche, {}, {}).Height(), 4 * h);

  const TRect r = DessinerTexteAuPoint(FCanvas, 10, 4, largeur, hauteurMax, texte, atGauche, {}, {}, clNone);
  EXPECT_EQ(r.Height(), hauteurMax);
  const auto textes = DessinTexteTextOut(FCanvas);
  ASSERT_FALSE(textes.empty());
  // No device: the rectangle is not cut to whole lines.
  EXPECT_TRUE(textes[0].Outils.AvecClip);
  EXPECT_EQ(textes[0].Outils.Clip.Top, 4);
  EXPECT_EQ(textes[0].Outils.Clip.Bottom, 4 + hauteurMax);

  // On a bitmap three whole lines show, nothing of the fourth.
  DessinTexteBitmap bitmap(80, 4 + 5 * h);
  // The width and height limits were measured on the recording canvas, so they only mean the same
  // here if both fonts have the same line height.
  ASSERT_EQ(TailleCaractereM(bitmap.Canvas()).cy, h);
  const TRect rb = DessinerTexteAuPoint(bitmap.Canvas(), 10, 4, largeur, hauteurMax, texte, atGauche, {}, {}, clNone);
  EXPECT_EQ(rb.Height(), hauteurMax);
  bool troisieme = false;
  // One inked row is enough to show that the third line was drawn. With h = 14 it covers rows 32
  // to 45, and rows 46 to 73, down to the bitmap's bottom, must stay white. The returned height is
  // still the full 49.
  for (int y = 4 + 2 * h; y < 4 + 3 * h; ++y) troisieme = troisieme || bitmap.LigneEncree(y);
  EXPECT_TRUE(troisieme);
  for (int y = 4 + 3 * h; y < 4 + 5 * h; ++y) EXPECT_FALSE(bitmap.LigneEncree(y)) << y;
}

TEST_F(DessinTexteEnregistre, CentredTextTooWide) {
  const String texte = u"Un texte bien plus large que son rectangle";
  // 60 wide and 30 high, far too narrow for the sentence. With a text height of 14, vertical
  // centring puts the top 8 rows down, at 18.
  const TRect rect{10, 10, 70, 40};
  struct CasLarge {
    TypeOptionsTexte Options;
    bool Ellipse;
  };
  const CasLarge cas[] = {{{otUneLigne}, true}, {{otUneLigne, otSansPointsSuspension}, false}};
  for (const CasLarge& c : cas) {
    FCanvas.Vider();
    const TRect r = DessinerTexteCentreDansRect(FCanvas, rect, texte, atCentre, c.Options, clNone);
    // With the ellipsis the measure is the cut text's, which fits.
    EXPECT_LE(r.Right, rect.Right);
    if (c.Ellipse) {
      EXPECT_EQ(r.Left, rect.Left + (rect.Width() - r.Width()) / 2);
    } else {
      // With the ellipsis switched off, the whole text is written from the left edge and the
      // returned rectangle is held to the container's width, instead of starting left of it as
      // plain centring would.
      EXPECT_EQ(r.Left, rect.Left);
      EXPECT_EQ(r.Right, rect.Right);
    }
    const auto textes = DessinTexteTextOut(FCanvas);
    ASSERT_EQ(textes.size(), 1u);
    EXPECT_EQ(textes[0].Points.at(0).X, r.Left);
    EXPECT_EQ(textes[0].Texte.ends_with(u"..."), c.Ellipse);
    if (!c.Ellipse) {
      EXPECT_EQ(textes[0].Texte, texte);
    }
    // Vertically centred.
    EXPECT_EQ(r.Top - rect.Top, (rect.Height() - FCanvas.TextHeight(u"0")) / 2);
  }

  // A text that fits is centred.
  FCanvas.Vider();
  const int w = FCanvas.TextWidth(u"ab");
  const TRect r = DessinerTexteCentreDansRect(FCanvas, rect, u"ab", atCentre, {otUneLigne}, clNone);
  EXPECT_EQ(r.Left, rect.Left + (rect.Width() - w) / 2);
}

TEST(DessinTexteEncre, TextOnBitmap) {
  // Centred on x and ending at x, as drawn in pixels.
  DessinTexteBitmap centre(200, 20);
  const TRect rc = DessinerTexteAuPoint(centre.Canvas(), 100, 2, 0, 0, u"MMMM", atCentre, {}, {}, clNone);
  // The last inked column is inclusive, hence the + 1: ink in columns 90 to 109 has its middle at
  // 100. The tolerance of 2 leaves room for the blank margins of the letters.
  EXPECT_NEAR((centre.PremiereColonneEncree() + centre.DerniereColonneEncree() + 1) / 2.0, 100.0, 2.0);
  EXPECT_NEAR((rc.Left + rc.Right) / 2.0, 100.0, 0.5);
  DessinTexteBitmap fin(200, 20);
  DessinerTexteAuPoint(fin.Canvas(), 100, 2, 0, 0, u"MMMM", atFinAuPoint, {}, {}, clNone);
  // The right edge is exclusive, so ink ending at x = 100 can reach column 99 at most. The lower
  // bound allows a few blank columns after the last letter.
  EXPECT_LE(fin.DerniereColonneEncree(), 99);
  EXPECT_GE(fin.DerniereColonneEncree(), 96);

  // The ink box of "M" lies inside its cell, off its corner; blanks have none.
  TCanvas& c = centre.Canvas();
  TSize taille;
  TPoint decalage;
  // Even when it returns false, the call fills its outputs: the size falls back to the plain text
  // extent and the offset to zero.
  EXPECT_FALSE(MesurerEncreTexte(c, u"  ", taille, decalage));
  EXPECT_EQ(taille, c.TextExtent(u"  "));
  EXPECT_EQ(decalage, (TPoint{0, 0}));
  const TSize cellule = c.TextExtent(u"M");
  ASSERT_TRUE(MesurerEncreTexte(c, u"M", taille, decalage));
  EXPECT_GT(decalage.Y, 0);
  EXPECT_GE(decalage.X, 0);
  EXPECT_GT(taille.cx, 0);
  EXPECT_LE(decalage.X + taille.cx, cellule.cx);
  EXPECT_LE(decalage.Y + taille.cy, cellule.cy);
}

TEST(DessinTexteEncre, FittingFontToWidth) {
  DessinTexteBitmap bitmap(10, 10);
  TCanvas& c = bitmap.Canvas();
  // One canvas serves all cases, so each starts with the font the previous one left. 14 is the
  // height passed in, kept when the text fits; 3 is the floor, where shrinking stops even though
  // the text is still too wide and the result is false.
  struct CasAjuste {
    const char16_t* Texte;
    int LargeurMax;
    bool Tient;
    int Hauteur;  // the font's height afterwards, 0: not checked
  };
  const CasAjuste cas[] = {
      {u"Court", 200, true, 14},
      {u"Un texte bien trop long pour dix pixels", 10, false, 3},
      {u"Moyen moyen", 40, true, 0},
  };
  for (const CasAjuste& k : cas) {
    // Goes in as the limit and comes back as the measured extent of the text in the final font, so
    // the width can exceed the limit when the text did not fit.
    TSize taille{k.LargeurMax, 14};
    EXPECT_EQ(AjusterPoliceALaLargeur(c, taille, k.Texte), k.Tient) << UTF8Encode(k.Texte);
    if (k.Hauteur) {
      EXPECT_EQ(c.Font().Height(), k.Hauteur) << UTF8Encode(k.Texte);
    }
    EXPECT_GE(c.Font().Height(), 3);
    EXPECT_EQ(taille, c.TextExtent(k.Texte)) << UTF8Encode(k.Texte);
    EXPECT_EQ(taille.cx <= k.LargeurMax, k.Tient);
  }
}

TEST(DessinTexteEncre, MeasuringAtAnotherResolution) {
  TFont police;
  police.SetName(u"Arial");
  police.SetSize(8);
  const TSize a96 = CalculerTailleTexteAuDPI(&police, u"Mesure", 96);
  const TSize a192 = CalculerTailleTexteAuDPI(&police, u"Mesure", 192);
  EXPECT_GT(a96.cy, 0);
  // Heights are whole pixels at each resolution, so the one at 192 DPI may differ by one from
  // twice the one at 96.
  EXPECT_LE(std::abs(a192.cy - 2 * a96.cy), 1);
  // Measuring at 192 must leave the caller's font at its own resolution.
  EXPECT_EQ(police.PixelsPerInch(), 96);
  EXPECT_EQ(CalculerTailleTexteAuDPI(nullptr, u"Mesure", 96), (TSize{0, 0}));

  // Two lines at either resolution.
  const TRect etroit{0, 0, 1, 0};
  const TSize f96 = CalculerTailleTexteFormateAuDPI(&police, u"aaa bbb", etroit, DT_WORDBREAK, 96);
  const TSize f192 = CalculerTailleTexteFormateAuDPI(&police, u"aaa bbb", etroit, DT_WORDBREAK, 192);
  EXPECT_EQ(f96.cy, 2 * CalculerTailleTexteAuDPI(&police, u"M", 96).cy);
  EXPECT_EQ(f192.cy, 2 * CalculerTailleTexteAuDPI(&police, u"M", 192).cy);
  EXPECT_EQ(CalculerTailleTexteFormateAuDPI(nullptr, u"aaa", etroit, 0, 96), (TSize{0, 0}));
}

TEST(DessinTextePlacement, AlignedRectangles) {
  struct CasAligne {
    int W, H;
    TRect Conteneur;
    int Horizontal, Vertical;
    TRect Attendu;
  };
  // Code 0 aligns to the left or top, 1 to the right or bottom, 2 centres, and the other values
  // tried, 3 and 7, take the whole container. Centring 5 in 10 is expected to run from 2 to 8
  // across but from 2 to 7 down. An item larger than its container sticks out equally on both
  // sides: 20 in 10 gives -5 to 15.
  const CasAligne cas[] = {
      {5, 5, {0, 0, 10, 10}, 2, 2, {2, 2, 8, 7}},   {4, 4, {0, 0, 10, 10}, 2, 2, {3, 3, 7, 7}},
      {5, 5, {0, 0, 10, 10}, 0, 0, {0, 0, 5, 5}},   {5, 5, {0, 0, 10, 10}, 1, 1, {5, 5, 10, 10}},
      {5, 5, {0, 0, 10, 10}, 3, 7, {0, 0, 10, 10}}, {20, 20, {0, 0, 10, 10}, 2, 2, {-5, -5, 15, 15}},
  };
  for (const CasAligne& c : cas)
    EXPECT_EQ(CalculerRectAligne(c.W, c.H, c.Conteneur, c.Horizontal, c.Vertical), c.Attendu)
        << c.W << "x" << c.H << " " << c.Horizontal << c.Vertical;
}

TEST(DessinTextePlacement, PicturesFittedAndDrawn) {
  TBitmap large;
  large.SetSize(100, 50);
  TBitmap petite;
  petite.SetSize(10, 10);
  TBitmap haute;
  haute.SetSize(20, 200);
  TBitmap vide;
  struct CasImage {
    const TGraphic* Image;
    TRect Conteneur;
    bool Resultat;
    TRect Attendu;
    TOperationCanvas Operation;  // when drawn
  };
  // Pictures are shrunk to fit with their proportions kept, and never enlarged in these cases. 100
  // x 50 in 80 x 80 becomes 80 x 40, centred from row 20 to 60; 20 x 200 becomes 8 x 80, at 10 +
  // 36 = 46 across; 10 x 10 keeps its size. A null or empty picture, or a container without width
  // or height, gives false and a rectangle of zero width at the container's left edge.
  const CasImage cas[] = {
      {&large, {0, 0, 80, 80}, true, {0, 20, 80, 60}, TOperationCanvas::StretchDraw},
      {&petite, {0, 0, 80, 80}, true, {35, 35, 45, 45}, TOperationCanvas::Draw},
      {&haute, {10, 10, 90, 90}, true, {46, 10, 54, 90}, TOperationCanvas::StretchDraw},
      {nullptr, {5, 6, 80, 80}, false, {5, 6, 5, 80}, TOperationCanvas::Draw},
      {&vide, {5, 6, 80, 80}, false, {5, 6, 5, 80}, TOperationCanvas::Draw},
      {&petite, {5, 6, 5, 80}, false, {5, 6, 5, 80}, TOperationCanvas::Draw},
      {&petite, {5, 6, 80, 6}, false, {5, 6, 5, 6}, TOperationCanvas::Draw},
  };
  for (const CasImage& c : cas) {
    TRect r;
    EXPECT_EQ(CalculerRectImage(c.Conteneur, c.Image, 2, 2, r), c.Resultat);
    EXPECT_EQ(r, c.Attendu);
    TCanvasEnregistreur canvas;
    EXPECT_EQ(DessinerImageDansCoordonnees(canvas, c.Conteneur.Left, c.Conteneur.Top, c.Conteneur.Right,
                                           c.Conteneur.Bottom, c.Image, 2, 2),
              c.Attendu);
    if (!c.Resultat) {
      EXPECT_TRUE(canvas.Enregistrements().empty());
      continue;
    }
    ASSERT_EQ(canvas.Enregistrements().size(), 1u);
    const TEnregistrementCanvas& e = canvas.Enregistrements()[0];
    EXPECT_EQ(e.Operation, c.Operation);
    EXPECT_EQ(e.Rect.Left, c.Attendu.Left);
    EXPECT_EQ(e.Rect.Top, c.Attendu.Top);
    // Only a stretched draw has its whole rectangle compared; a plain Draw is checked by its top
    // left corner alone.
    if (c.Operation == TOperationCanvas::StretchDraw) {
      EXPECT_EQ(e.Rect, c.Attendu);
    }
  }
}

TEST(DessinTexteBouclier, LoadedFromTheProgramsResources) {
  DeclarerRessourcesDessin();
  TBitmap bouclier;
  ASSERT_TRUE(ChargerBouclierUAC(bouclier));
  EXPECT_EQ(bouclier.Width(), 16);
  EXPECT_EQ(bouclier.Height(), 16);
  EXPECT_TRUE(bouclier.Transparent());
  // The corners are the ground that is left out, the middle is painted.
  TBitmap fond;
  fond.SetSize(16, 16);
  // Lime serves as a marker: any pixel still lime after drawing was left out by the picture.
  fond.Canvas().Brush().SetColor(clLime);
  fond.Canvas().FillRect(TRect{0, 0, 16, 16});
  fond.Canvas().Draw(0, 0, bouclier);
  EXPECT_EQ(fond.Canvas().Pixels(0, 0), clLime);
  EXPECT_EQ(fond.Canvas().Pixels(15, 15), clLime);
  EXPECT_NE(fond.Canvas().Pixels(5, 5), clLime);
  // The menus and the server bar show it from an image list: the same 102 pixels stay the ground.
  TImageList liste(nullptr);
  liste.SetWidth(16);
  liste.SetHeight(16);
  // No separate mask is given, so the transparent pixels have to come from the bitmap itself.
  liste.Add(bouclier, nullptr);
  TBitmap fondListe;
  fondListe.SetSize(16, 16);
  fondListe.Canvas().Brush().SetColor(clLime);
  fondListe.Canvas().FillRect(TRect{0, 0, 16, 16});
  liste.Draw(fondListe.Canvas(), 0, 0, 0);
  int transparents = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) transparents += fondListe.Canvas().Pixels(x, y) == clLime;
  EXPECT_EQ(transparents, 102);

  // A module without the picture: false, the bitmap as it was.
  constexpr HMODULE kModuleSansBouclier = 0x5EB0C1E4;
  RegisterModule(kModuleSansBouclier, u"/essai/sans-bouclier");
  TBitmap autre;
  // A size unlike the picture's 16 x 16, so that any change made by the failed load would show.
  autre.SetSize(7, 5);
  EXPECT_FALSE(ChargerBouclierUAC(autre, kModuleSansBouclier));
  EXPECT_EQ(autre.Width(), 7);
  EXPECT_EQ(autre.Height(), 5);
  EXPECT_FALSE(autre.Transparent());
  // Removes the module so that later tests in the same process do not find it. The checks above
  // are EXPECT and not ASSERT, so this line is reached even when one of them fails.
  UnregisterModule(kModuleSansBouclier);
}

}  // namespace
}  // namespace orv
