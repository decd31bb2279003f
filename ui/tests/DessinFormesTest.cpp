/*
 * Calls the shape, label, button and dot drawing functions and checks what they paint, what
 * rectangles they return and what state they leave on the canvas. Most tests draw on a recording
 * canvas, pick out the records of one operation kind and compare them with coordinates worked out
 * by hand. The records pile up until Vider, so a test clears them before its next case, and the
 * canvas tools are set again wherever a call leaves them changed. The last test paints on a real
 * bitmap and compares the pixels with a stored reference.
 */
#include "ui/drawing/DessinFormes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

// Keeps the recording order, so the first match is the first one painted. The result is a copy and
// stays usable after the canvas is cleared.
std::vector<TEnregistrementCanvas> DessinFormesOps(const TCanvasEnregistreur& ACanvas, TOperationCanvas AOperation) {
  std::vector<TEnregistrementCanvas> ops;
  for (const TEnregistrementCanvas& e : ACanvas.Enregistrements())
    if (e.Operation == AOperation) ops.push_back(e);
  return ops;
}

// The filter has to come first: e.DessinGP is dereferenced without a test, so only records of that
// operation may reach the loop.
std::vector<TDessinGP> DessinFormesGP(const TCanvasEnregistreur& ACanvas) {
  std::vector<TDessinGP> dessins;
  for (const TEnregistrementCanvas& e : DessinFormesOps(ACanvas, TOperationCanvas::DessinGP))
    dessins.push_back(*e.DessinGP);
  return dessins;
}

// The font, pen and brush of the canvas (text moves the pen position).
TOutilsCanvas DessinFormesOutils(const TCanvas& ACanvas) {
  TOutilsCanvas outils = ACanvas.Outils();
  outils.PenPos = TPoint{};
  return outils;
}

// The four colours differ from one another and from the canvas's own green pen and yellow brush,
// so a swapped or leftover colour fails a comparison. The shapes are expected to be filled with
// (200, 210, 220) and outlined with (90, 0, 0).
const TCtrlColors kDessinFormesCouleurs =
    TCtrlColors::CreateMulti(RGB(10, 20, 30), RGB(200, 210, 220), RGB(90, 0, 0), clWhite);

// A recording canvas at 96 DPI in "Arial" 8, pen one pixel wide; the
// screen's resolution put back after.
class DessinFormesCanvas : public testing::Test {
protected:
  void SetUp() override {
    // Set before the font size, because points turn into pixels through the resolution: 8 points
    // at 96 DPI are 8 x 96 / 72, about 11 pixels.
    Screen().SetPixelsPerInch(96);
    FCanvas.Font().SetName(u"Arial");
    FCanvas.Font().SetSize(8);
    FCanvas.Pen().SetColor(clGreen);
    FCanvas.Brush().SetColor(clYellow);
  }
  void TearDown() override { Screen().SetPixelsPerInch(FDpi); }

  TypeResultatForme Forme(TypeCharShape AForme, const TRect& ARect, StringView AText, TypePerimetre APerimetre,
                          bool ACalculSeulement = false, bool AAntiAlias = false) {
    return DessinerFormeAvecTexte(FCanvas, AForme, ARect, kDessinFormesCouleurs, AText, APerimetre, ACalculSeulement,
                                  AAntiAlias);
  }

  // Initialised when the fixture is built, which googletest does before SetUp, so it holds the
  // resolution from before the change to 96.
  const int FDpi = Screen().PixelsPerInch();
  TCanvasEnregistreur FCanvas;
};

TEST(DessinFormesPolygone, VerticesTurnClockwiseFromTheStartAngle) {
  // Centre (10, 10), radius 10. With y growing downwards, a growing angle goes from the right (20,
  // 10) to the bottom (10, 20). The first vertex is repeated at the end to close the outline, so n
  // sides give n + 1 points.
  const std::vector<TPoint> carre = PointsPolygoneRegulier(TRect{0, 0, 20, 20}, 4, 0);
  EXPECT_EQ(carre, (std::vector<TPoint>{{20, 10}, {10, 20}, {0, 10}, {10, 0}, {20, 10}}));
  // The height is not used; halves go to the even neighbour.
  const std::vector<TPoint> octogone = PointsPolygoneRegulier(TRect{0, 0, 20, 5}, 8, 0.39269908169872414);
  ASSERT_EQ(octogone.size(), 9u);
  // The start angle is 22.5 degrees: 10 cos = 9.24 and 10 sin = 3.83 give (19, 14) round the
  // centre (10, 10). The centre's y comes from half the width, 10, although the rectangle is only
  // 5 high.
  EXPECT_EQ(octogone[0], (TPoint{19, 14}));
  EXPECT_EQ(octogone[8], octogone[0]);
  const std::vector<TPoint> pentagone = PointsPolygoneRegulier(TRect{5, 5, 25, 25}, 5, -0.3141592653589793);
  ASSERT_EQ(pentagone.size(), 6u);
  EXPECT_EQ(pentagone[0], (TPoint{25, 12}));  // 10 cos 18 = 9.51, -10 sin 18 = -3.09
}

TEST_F(DessinFormesCanvas, TextIsFittedAndShapesAreSized) {
  // Two ways of coping with a text that is too wide: csFixedRect and the small csCircle shrink the
  // font and change to "Small Fonts", while csRect and csRoundRect keep the font and widen the
  // shape. The last two cases have room enough and change neither.
  const struct {
    TypeCharShape Forme;
    TRect Rect;
    const char16_t* Texte;
    bool PoliceReduite;  // below round(h x 3 / 4) or round(h x 2 / 3)
    bool PetitesPolices;
    bool FormePlusLarge;
  } cas[] = {
      {csFixedRect, {0, 0, 12, 16}, u"W", true, true, false},  {csRect, {0, 0, 12, 16}, u"W", false, false, true},
      {csRoundRect, {0, 0, 12, 16}, u"W", false, false, true}, {csCircle, {0, 0, 16, 16}, u"ABC", true, true, false},
      {csCircle, {0, 0, 40, 16}, u"ABC", false, false, false}, {csHexagon, {0, 0, 40, 20}, u"W", false, false, false},
  };
  for (const auto& c : cas) {
    FCanvas.Vider();
    // Adding 2 before dividing by 4 rounds to nearest: a height of 16 gives 50 / 4 = 12, a height
    // of 20 gives 62 / 4 = 15.
    const int hauteurInitiale = c.Forme == csLosange ? 11 : (c.Rect.Height() * 3 + 2) / 4;
    const TypeResultatForme r = Forme(c.Forme, c.Rect, c.Texte, pFin);
    const auto textes = DessinFormesOps(FCanvas, TOperationCanvas::TextOut);
    ASSERT_EQ(textes.size(), 1u) << int{c.Forme};
    // These are the tools as recorded with the text. The canvas itself may already have its former
    // font back, so the fitted font can only be read here.
    const TOutilsCanvas& outils = textes[0].Outils;
    EXPECT_EQ(textes[0].Texte, c.Texte);
    EXPECT_EQ(outils.HauteurPolice < hauteurInitiale, c.PoliceReduite) << int{c.Forme} << " " << outils.HauteurPolice;
    EXPECT_EQ(outils.NomPolice == u"Small Fonts", c.PetitesPolices) << int{c.Forme};
    EXPECT_TRUE(outils.StylePolice.Contient(fsBold));
    EXPECT_EQ(outils.CouleurPolice, kDessinFormesCouleurs.FFontColor);
    EXPECT_EQ(outils.StyleBrosse, bsClear);
    EXPECT_EQ(r.RectForme.Width() > c.Rect.Width(), c.FormePlusLarge) << int{c.Forme};
    EXPECT_EQ(r.RectForme.Left, c.Rect.Left);
    EXPECT_EQ(textes[0].Points[0], (TPoint{r.RectTexte.Left, r.RectTexte.Top}));
    // Holds for the 40 x 16 case too: the circle's box is square even when the given rectangle is
    // not.
    if (c.Forme == csCircle) {
      EXPECT_EQ(r.RectForme.Height(), r.RectForme.Width());
    }
    // The ink box is centred, the parity differences pushed right and down.
    TSize encre;
    TPoint decalage;
    // The ink must be measured with the font that painted the text, so the recorded name, height
    // and style are put on the canvas first.
    FCanvas.Font().SetName(outils.NomPolice);
    FCanvas.Font().SetHeight(outils.HauteurPolice);
    FCanvas.Font().SetStyle(outils.StylePolice);
    MesurerEncreTexte(FCanvas, textes[0].Texte, encre, decalage);
    EXPECT_EQ(r.RectTexte.Width(), encre.cx);
    // The spare width is split in two and an odd pixel goes to the left margin: 7 spare pixels
    // give 3 + 1 = 4 on the left and 3 on the right. Adding decalage.X turns the text origin into
    // the left edge of the ink.
    const int ecartX = r.RectForme.Width() - encre.cx;
    EXPECT_EQ(r.RectTexte.Left + decalage.X, r.RectForme.Left + ecartX / 2 + ecartX % 2) << int{c.Forme};
    // Back to the SetUp font, so that the next case does not start from the fitted one.
    FCanvas.Font().SetName(u"Arial");
    FCanvas.Font().SetSize(8);
    FCanvas.Font().SetStyle({});
  }
}

TEST_F(DessinFormesCanvas, LongTextIsCutToAtLeastOneCharacter) {
  // The width shrinks to a single pixel, where no character can fit. The text must still be a
  // non-empty beginning of the original, and at width 1 exactly its first letter.
  for (const int largeur : {20, 6, 1}) {
    FCanvas.Vider();
    Forme(csLosange, TRect{0, 0, largeur, 20}, u"ABCDEFGH", pFin);
    const auto textes = DessinFormesOps(FCanvas, TOperationCanvas::TextOut);
    ASSERT_EQ(textes.size(), 1u);
    const String& texte = textes[0].Texte;
    EXPECT_FALSE(texte.empty()) << largeur;
    EXPECT_EQ(String(u"ABCDEFGH").substr(0, texte.size()), texte);
    EXPECT_GE(textes[0].Outils.HauteurPolice, 1);
    if (largeur == 1) {
      EXPECT_EQ(texte, u"A");
    }
  }
}

TEST_F(DessinFormesCanvas, OutlinesAndColours) {
  // Only the geometry that suits the operation is compared, so the other field stays empty; for
  // RoundRect, Points holds the corner size. A thick rectangle moves by one pixel, to (1, 1, 21,
  // 17). The thick diamond has radius 9 round (10, 10), one less than half the width, and ignores
  // the height of 16. Without an outline the pen is still used, in the fill colour. The csFicheT
  // outline repeats its first two points, not just the first.
  const struct {
    TypeCharShape Forme;
    TypePerimetre Perimetre;
    TOperationCanvas Operation;
    int Epaisseur;
    TColor Stylo;
    TRect Rect;  // Rectangle, RoundRect and Ellipse
    std::vector<TPoint> Points;
  } cas[] = {
      {csFixedRect, pFin, TOperationCanvas::Rectangle, 1, RGB(90, 0, 0), {0, 0, 20, 16}, {}},
      {csFixedRect, pEpais, TOperationCanvas::Rectangle, 2, RGB(90, 0, 0), {1, 1, 21, 17}, {}},
      {csFixedRect, pSans, TOperationCanvas::Rectangle, 1, RGB(200, 210, 220), {0, 0, 20, 16}, {}},
      // A 10-pixel corner is more than a quarter of 16: 4, and the pen drops to 1.
      {csRoundRect, pEpais, TOperationCanvas::RoundRect, 1, RGB(90, 0, 0), {}, {{4, 4}}},
      {csCircle, pFin, TOperationCanvas::Ellipse, 1, RGB(90, 0, 0), {0, 0, 20, 16}, {}},
      {csLosange,
       pEpais,
       TOperationCanvas::Polygon,
       2,
       RGB(90, 0, 0),
       {},
       {{19, 10}, {10, 19}, {1, 10}, {10, 1}, {19, 10}}},
      {csTriangle, pFin, TOperationCanvas::Polygon, 1, RGB(90, 0, 0), {}, {{10, 0}, {20, 16}, {0, 16}, {10, 0}}},
      {csFicheT,
       pFin,
       TOperationCanvas::Polygon,
       1,
       RGB(90, 0, 0),
       {},
       {{0, 0}, {20, 0}, {20, 4}, {17, 4}, {17, 16}, {3, 16}, {3, 4}, {0, 4}, {0, 0}, {20, 0}}},
  };
  for (const auto& c : cas) {
    FCanvas.Vider();
    // Shapes that widen are kept to the given rectangle when drawn.
    const TypeResultatForme r = Forme(c.Forme, TRect{0, 0, 20, 16}, u"W", c.Perimetre);
    EXPECT_EQ(r.CouleurCadre, c.Stylo);
    EXPECT_EQ(r.CouleurFond, RGB(200, 210, 220));
    const auto ops = DessinFormesOps(FCanvas, c.Operation);
    ASSERT_EQ(ops.size(), 1u) << int{c.Forme};
    EXPECT_EQ(ops[0].Outils.EpaisseurPlume, c.Epaisseur) << int{c.Forme};
    EXPECT_EQ(ops[0].Outils.CouleurPlume, c.Stylo) << int{c.Forme};
    EXPECT_EQ(ops[0].Outils.CouleurBrosse, RGB(200, 210, 220));
    if (c.Operation == TOperationCanvas::Polygon) {
      EXPECT_EQ(ops[0].Points, c.Points) << int{c.Forme};
    } else if (c.Operation == TOperationCanvas::RoundRect) {
      // Widened around the text, kept to the given width, moved by the pen.
      EXPECT_EQ(ops[0].Rect, (TRect{1, 1, std::min(r.RectForme.Right, 20) + 1, 17}));
    } else {
      EXPECT_EQ(ops[0].Rect, c.Rect) << int{c.Forme};
    }
    if (c.Operation == TOperationCanvas::RoundRect) {
      EXPECT_EQ(ops[0].Points, c.Points);
    }
    // Exactly one shape and then one text: in the other order the fill would cover the letters.
    ASSERT_EQ(FCanvas.Enregistrements().size(), 2u);
    EXPECT_EQ(FCanvas.Enregistrements()[1].Operation, TOperationCanvas::TextOut);
  }
  // The triangle's text stands on its base.
  FCanvas.Vider();
  Forme(csTriangle, TRect{0, 0, 30, 18}, u"W", pFin);
  const auto textes = DessinFormesOps(FCanvas, TOperationCanvas::TextOut);
  ASSERT_EQ(textes.size(), 1u);
  EXPECT_EQ(textes[0].Points[0].Y, 18 - textes[0].Outils.HauteurPolice);
}

TEST_F(DessinFormesCanvas, SmoothShapesGoThroughTheGraphicsObject) {
  // Without an outline the smooth shape is a single fill; no second drawing in the background
  // colour is expected, unlike the plain pSans rectangle above.
  Forme(csCircle, TRect{0, 0, 16, 16}, u"A", pSans, false, true);
  std::vector<TDessinGP> dessins = DessinFormesGP(FCanvas);
  ASSERT_EQ(dessins.size(), 1u);
  EXPECT_EQ(dessins[0].Operation, TOperationGP::FillEllipse);
  EXPECT_EQ(dessins[0].Brush, TGPSolidBrush(MakeColor(200, 210, 220)));
  FCanvas.Vider();
  // With an outline there are two drawings, the fill before the lines so that it does not cover
  // them. The nine points are the eight corners plus the repeated first one.
  Forme(csOctogon, TRect{0, 0, 16, 16}, u"A", pEpais, false, true);
  dessins = DessinFormesGP(FCanvas);
  ASSERT_EQ(dessins.size(), 2u);
  EXPECT_EQ(dessins[0].Operation, TOperationGP::FillPolygon);
  EXPECT_EQ(dessins[1].Operation, TOperationGP::DrawLines);
  EXPECT_EQ(dessins[1].Pen, TGPPen(MakeColor(90, 0, 0), 2));
  EXPECT_EQ(dessins[1].Points.size(), 9u);
}

// A compute-only call must return the same result as the drawing call while recording nothing.
// Values that stand for no shape draw nothing either, yet still get a text rectangle.
TEST_F(DessinFormesCanvas, ComputeOnlyAndNoShapeDrawNothing) {
  FCanvas.Pen().SetWidth(3);
  const TOutilsCanvas avant = DessinFormesOutils(FCanvas);
  for (int f = 0; f <= 11; ++f) {
    const auto forme = static_cast<TypeCharShape>(f);
    for (const TypePerimetre perimetre : {pFin, pEpais, pSans}) {
      FCanvas.Vider();
      // The call leaves the pen at width 1 and the other compared tools as they were. Starting
      // from 3 each time makes that change visible; otherwise the second call would start from the
      // 1 left by the first.
      FCanvas.Pen().SetWidth(3);
      const TypeResultatForme calcul = Forme(forme, TRect{2, 3, 22, 19}, u"AB", perimetre, true);
      EXPECT_TRUE(FCanvas.Enregistrements().empty()) << f;
      TOutilsCanvas attendu = avant;
      attendu.EpaisseurPlume = 1;
      EXPECT_EQ(DessinFormesOutils(FCanvas), attendu) << f;
      FCanvas.Pen().SetWidth(3);
      // Even values are drawn smooth while the computation was plain, so the equality below also
      // shows that smoothing does not alter the returned result.
      const TypeResultatForme dessin = Forme(forme, TRect{2, 3, 22, 19}, u"AB", perimetre, false, f % 2 == 0);
      EXPECT_EQ(dessin, calcul) << f;
      EXPECT_EQ(FCanvas.Enregistrements().empty(), f == csInvalid || f > csOctogon) << f;
      EXPECT_EQ(DessinFormesOutils(FCanvas), attendu) << f;
      EXPECT_FALSE(calcul.RectTexte == TRect{});
    }
  }
}

TEST_F(DessinFormesCanvas, ArrowLabels) {
  const auto graphics = CreerGraphicsGdiPlus(FCanvas);
  FCanvas.Brush().SetStyle(bsSolid);
  const TOutilsCanvas avant = DessinFormesOutils(FCanvas);
  // The label height follows the measured text height, not the font height: 12 x 1.2 = 14.4 gives
  // 14, made odd 15; 15 x 1.2 = 18 gives 19.
  const struct {
    int HauteurPolice;  // "Arial" of that cell height
    int HauteurTexte;
    int Direction;
    int LargeurMax;
    int Hauteur;  // of the label: trunc(1.2 x text height), made odd
  } cas[] = {{12, 12, 0, 0, 15}, {10, 10, 1, 0, 13}, {14, 15, 0, 20, 19}, {12, 12, 2, 0, 15}};
  for (const auto& c : cas) {
    FCanvas.Vider();
    FCanvas.Font().SetHeight(c.HauteurPolice);
    const TSize taille = FCanvas.TextExtent(u"Texte");
    ASSERT_EQ(taille.cy, c.HauteurTexte);
    const TRect r = DessinerEtiquetteFleche(*graphics, FCanvas, TPoint{100, 50}, c.LargeurMax, u"Texte", c.Direction,
                                            clRed, clBlue);
    int largeur = 2 * c.Hauteur + taille.cx - 2;
    if (c.LargeurMax > 0) largeur = c.LargeurMax;
    // An odd height leaves one middle row, placed on the given point: 15 / 2 = 7, so the label
    // covers rows 43 to 57 round 50.
    const int haut = 50 - c.Hauteur / 2;
    const int gauche = c.Direction == 1 ? 100 - largeur : 100;
    // The returned rectangle lies one pixel inside the label on each side. For the case limited to
    // 20 wide and 19 high it is (101, 42, 119, 59).
    EXPECT_EQ(r, (TRect{gauche + 1, haut + 1, gauche + largeur - 1, haut + c.Hauteur - 1})) << c.Direction;
    // An unknown direction gives an empty outline: nothing is painted.
    const std::vector<TDessinGP> dessins = DessinFormesGP(FCanvas);
    ASSERT_EQ(dessins.size(), c.Direction > 1 ? 0u : 2u);
    if (!dessins.empty()) {
      EXPECT_EQ(dessins[0].Operation, TOperationGP::FillPath);
      EXPECT_EQ(dessins[0].Brush, TGPSolidBrush(MakeColor(255, 0, 0)));
      EXPECT_EQ(dessins[1].Pen, TGPPen(MakeColor(0, 0, 255), 1));
      EXPECT_EQ(dessins[1].Path, dessins[0].Path);
    }
    const auto textes = DessinFormesOps(FCanvas, TOperationCanvas::TextOut);
    ASSERT_FALSE(textes.empty());
    EXPECT_EQ(textes.back().Outils.StyleBrosse, bsClear);
    // Unlike the shapes, a label leaves the brush clear. The font height is the one this case set,
    // not the one in the earlier snapshot.
    TOutilsCanvas attendu = avant;
    attendu.HauteurPolice = c.HauteurPolice;
    attendu.StyleBrosse = bsClear;
    EXPECT_EQ(DessinFormesOutils(FCanvas), attendu);
    // Solid again, so that the clear style found after the next case comes from that call and not
    // from this one.
    FCanvas.Brush().SetStyle(bsSolid);
  }
}

TEST_F(DessinFormesCanvas, PillButtonsDotsAndPlusSign) {
  const auto graphics = CreerGraphicsGdiPlus(FCanvas);
  const TOutilsCanvas avant = DessinFormesOutils(FCanvas);
  TBitmap image;
  image.SetSize(10, 10);
  // A side other than 0 or 1 draws nothing at all, neither the pill nor its text.
  DessinerBoutonPilule(*graphics, FCanvas, TRect{0, 0, 80, 20}, u"OK", &image, 2);
  EXPECT_TRUE(FCanvas.Enregistrements().empty());
  for (const int cote : {0, 1}) {
    FCanvas.Vider();
    DessinerBoutonPilule(*graphics, FCanvas, TRect{0, 0, 80, 20}, u"OK", &image, cote);
    EXPECT_EQ(DessinFormesOutils(FCanvas), avant);
    const auto images = DessinFormesOps(FCanvas, TOperationCanvas::StretchDraw);
    // Side 0 puts the image at the left end of the text room and side 1 at the right end. The room
    // is 16 high, from 2 to 18, so a height of 10 starts at 2 + 3 = 5.
    ASSERT_EQ(images.size(), 1u);
    // In the text room (10..70) shrunk by 2 at top and bottom: 10 x 10 fits.
    EXPECT_EQ(images[0].Rect, cote == 0 ? (TRect{10, 5, 20, 15}) : (TRect{60, 5, 70, 15}));
    const auto textes = DessinFormesOps(FCanvas, TOperationCanvas::TextOut);
    ASSERT_EQ(textes.size(), 1u);
    EXPECT_EQ(textes[0].Texte, u"OK");
    // The text keeps 3 pixels away from the image: it starts at 20 + 3 = 23 or later, or ends at
    // 60 - 3 = 57 or earlier.
    if (cote == 0) {
      EXPECT_GE(textes[0].Points[0].X, 23);
    } else {
      EXPECT_LE(textes[0].Points[0].X + FCanvas.TextWidth(u"OK"), 57);
    }
    const std::vector<TDessinGP> dessins = DessinFormesGP(FCanvas);
    ASSERT_EQ(dessins.size(), 2u);  // the fill, then the outline with the pen
    EXPECT_EQ(dessins[0].Operation, TOperationGP::FillPath);
    EXPECT_EQ(dessins[1].Operation, TOperationGP::DrawPath);
    // The outline takes the canvas pen's colour, the clGreen chosen in SetUp.
    EXPECT_EQ(dessins[1].Pen.GetColor(), MakeColor(0, 128, 0));
  }

  FCanvas.Vider();
  DessinerTroisPoints(FCanvas, TRect{0, 0, 30, 10}, 4, clRed);
  std::vector<TDessinGP> dessins = DessinFormesGP(FCanvas);
  ASSERT_EQ(dessins.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dessins[i].Operation, TOperationGP::FillEllipse);
    // Three dots of 4 with one pixel between them take 14 pixels, so they start at (30 - 14) / 2 =
    // 8 and (10 - 4) / 2 = 3. TGPRect holds a position and a size, whereas TRect holds two
    // corners.
    EXPECT_EQ(dessins[i].Rect, (TGPRect{8 + i * 5, 3, 4, 4}));
    EXPECT_EQ(dessins[i].Brush, TGPSolidBrush(MakeColor(255, 0, 0)));
  }
  EXPECT_EQ(FCanvas.Brush().Color(), clRed);
  FCanvas.Vider();
  // clNone stands for the current text colour; the brush, which keeps the dots' colour after the
  // call, shows which one was used.
  DessinerTroisPoints(FCanvas, TRect{0, 0, 30, 10}, 4, clNone);
  EXPECT_EQ(FCanvas.Brush().Color(), GetCouleurTexte());

  FCanvas.Vider();
  DessinerSignePlus(*graphics, FCanvas, clBlue, TRect{0, 0, 15, 15});
  dessins = DessinFormesGP(FCanvas);
  ASSERT_EQ(dessins.size(), 1u);
  EXPECT_EQ(dessins[0].Operation, TOperationGP::DrawEllipse);
  EXPECT_EQ(dessins[0].Rect, (TGPRect{1, 1, 12, 12}));
  EXPECT_EQ(dessins[0].Pen, TGPPen(MakeColor(0, 0, 255), 1));
  const auto barres = DessinFormesOps(FCanvas, TOperationCanvas::FillRect);
  ASSERT_EQ(barres.size(), 2u);
  // Both bars are 8 long and 2 thick and cross round (7, 7), the centre of the circle, which runs
  // from 1 to 13.
  EXPECT_EQ(barres[0].Rect, (TRect{3, 6, 11, 8}));
  EXPECT_EQ(barres[1].Rect, (TRect{6, 3, 8, 11}));
  EXPECT_EQ(FCanvas.Pen().Color(), clBlue);
  EXPECT_EQ(FCanvas.Pen().Width(), 1);
  EXPECT_EQ(FCanvas.Brush().Color(), clBlue);
}

// The shapes with a two-letter code, thin, thick and without outline,
// plain and smooth, as they are painted.
TEST_F(DessinFormesCanvas, ReferenceImage) {
  TBitmap bitmap;
  // Eleven columns of 34 and six rows of 26 hold shapes of 30 x 22 with gaps of 4; the extra 40
  // pixels below take the labels, the button, the dots and the plus sign.
  bitmap.SetSize(11 * 34 + 4, 6 * 26 + 40);
  TCanvas& c = bitmap.Canvas();
  c.Brush().SetColor(clWhite);
  c.FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
  c.Font().SetName(u"Arial");
  const TypePerimetre perimetres[] = {pFin, pEpais, pSans};
  for (int ligne = 0; ligne < 6; ++ligne)
    for (int f = 0; f <= 10; ++f) {
      const TRect r{4 + f * 34, 4 + ligne * 26, 4 + f * 34 + 30, 4 + ligne * 26 + 22};
      // Rows 0 to 2 are plain and rows 3 to 5 smooth; the remainder by 3 runs through the same
      // three outlines in each half.
      DessinerFormeAvecTexte(c, static_cast<TypeCharShape>(f), r, kDessinFormesCouleurs, u"AB", perimetres[ligne % 3],
                             false, ligne >= 3);
    }
  const auto graphics = CreerGraphicsGdiPlus(c);
  const int y = 6 * 26 + 8;
  c.Font().SetHeight(13);
  DessinerEtiquetteFleche(*graphics, c, TPoint{4, y + 12}, 0, u"12", 0, RGB(255, 220, 120), RGB(90, 0, 0));
  DessinerEtiquetteFleche(*graphics, c, TPoint{120, y + 12}, 0, u"12", 1, RGB(255, 220, 120), RGB(90, 0, 0));
  // The labels have just left the brush clear, so style and colour are set again before the pill
  // is painted with them.
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(RGB(200, 210, 220));
  c.Pen().SetColor(RGB(90, 0, 0));
  DessinerBoutonPilule(*graphics, c, TRect{130, y, 210, y + 22}, u"Pilule", nullptr, 0);
  DessinerTroisPoints(c, TRect{220, y, 260, y + 24}, 5, RGB(0, 0, 0));
  DessinerSignePlus(*graphics, c, RGB(0, 100, 200), TRect{270, y, 294, y + 24});
  EXPECT_TRUE(ComparerAvecReference(bitmap, "dessin-formes"));
}

}  // namespace
}  // namespace orv
