/*
 * Checks the drawing helpers for button faces, triangles, arrows, markers, check boxes, veils and
 * text. The tests of shapes draw on a TCanvasEnregistreur, which records each operation with its
 * points and tools, and compare the records with worked coordinates; the tests that need text
 * measures write to a metafile canvas, and the blending and reference tests use a bitmap. The
 * records are emptied between cases, so that index 0 belongs to the case in hand. Dark mode and
 * the screen DPI are shared state, and the tests that change them put them back.
 */
#include "ui/drawing/DessinCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

using DessinCanvasOps = std::vector<TOperationCanvas>;

// Keeps only the kind of each record, so a test can compare the whole sequence, and with it the
// number of operations, without fixing points or colours.
DessinCanvasOps DessinCanvasOperations(const TCanvasEnregistreur& ACanvas) {
  DessinCanvasOps ops;
  for (const TEnregistrementCanvas& e : ACanvas.Enregistrements()) ops.push_back(e.Operation);
  return ops;
}

// The theme of the moment put back after each test.
class DessinCanvasTheme : public testing::Test {
protected:
  void TearDown() override { OptionsLibrairies().GestionThemesVCL.ModeSombre = FAvant; }
  static void Sombre(bool ASombre) { OptionsLibrairies().GestionThemesVCL.ModeSombre = ASombre; }
  // Read while the fixture is built, before the test body can call Sombre, so TearDown has the
  // earlier value to restore.
  const bool FAvant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  TCanvasEnregistreur FCanvas;
};

TEST_F(DessinCanvasTheme, ButtonFacesTakeTheColoursOfStateFrameAndTheme) {
  constexpr TColor kPen = RGB(1, 2, 3);  // the caller's pen, kept where no colour is set
  const TColor g248 = RGB(248, 248, 248), g246 = RGB(246, 246, 246), g237 = RGB(237, 237, 237),
               g226 = RGB(226, 226, 226), g217 = RGB(217, 219, 220), g197 = RGB(197, 197, 197),
               g107 = RGB(107, 110, 119), g75 = RGB(75, 75, 75), fond = RGB(10, 20, 30), texte = RGB(40, 50, 60);
  struct Cas {
    EnumFBITypeImage Etat;
    // GarderFonce is set in a single row, a framed FBITI_Down: it expects the dark g107 brush with
    // white text, and the caller's pen unchanged although the octagon is drawn.
    bool Encadre, Sombre, GarderFonce;
    // Colours passed to the call, where clNone leaves the choice to state and theme. A given
    // colour does not win in each state: in the rows, fond becomes the brush for Normal and
    // Disabled but not for MouseOn, and texte is ignored for Disabled.
    TColor Fond, Texte, TexteEnfonce;
    // Font, brush and pen colours expected on the canvas after the call. kPen means that the pen
    // was not set, as in the rows without a frame.
    TColor Police, Pinceau, Stylo;
  };
  const Cas cas[] = {
      {FBITI_DownMouseOn, true, false, false, clNone, clNone, clNone, clWhite, g226, g75},
      {FBITI_Normal, true, false, false, clNone, texte, clNone, texte, g237, g107},
      {FBITI_Normal, true, false, false, fond, clNone, clNone, RGB(75, 75, 75), fond, g107},
      {FBITI_Normal, false, false, false, clNone, clNone, clNone, RGB(75, 75, 75), g248, kPen},
      {FBITI_Disabled, true, false, false, clNone, texte, clNone, g197, g246, g217},
      {FBITI_Disabled, false, false, false, clNone, texte, clNone, g197, g237, kPen},
      {FBITI_Click, true, false, false, clNone, texte, clRed, clRed, g197, clBlack},
      {FBITI_Down, true, false, true, clNone, texte, clNone, clWhite, g107, kPen},
      {FBITI_MouseOn, true, false, false, fond, texte, clNone, texte, g226, g75},
      {FBITI_MouseOn, false, false, false, fond, texte, clNone, texte, g226, kPen},
      {FBITI_Click, true, true, false, clNone, clNone, clNone, clWhite, g107, g248},
      {FBITI_MouseOn, true, true, false, clNone, texte, clNone, texte, g107, g226},
      {FBITI_DownMouseOn, true, true, false, clNone, texte, clNone, clWhite, g75, g226},
      {FBITI_Normal, true, true, false, clNone, clNone, clNone, clWhite, g248, clWhite},
      {FBITI_Disabled, true, true, false, fond, clNone, clNone, g107, fond, clWhite},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(i++);
    Sombre(c.Sombre);
    FCanvas.Vider();
    // Vider is used for the records; the pen is set again because the case before may have changed
    // it, and an untouched pen is recognised by this colour.
    FCanvas.Pen().SetColor(kPen);
    const TRect r{4, 5, 30, 20};
    DessinerFondBouton6Etats(FCanvas, r, c.Etat, c.Encadre, c.GarderFonce, c.Fond, c.Texte, c.TexteEnfonce);
    EXPECT_EQ(FCanvas.Font().Color(), c.Police);
    EXPECT_EQ(FCanvas.Brush().Color(), c.Pinceau);
    EXPECT_EQ(FCanvas.Pen().Color(), c.Stylo);
    // One Polygon both fills with the brush and outlines with the pen, so a framed face needs no
    // second record.
    ASSERT_EQ(FCanvas.Enregistrements().size(), 1u);
    const TEnregistrementCanvas& e = FCanvas.Enregistrements()[0];
    if (c.Encadre) {
      EXPECT_EQ(e.Operation, TOperationCanvas::Polygon);
      // The same function gives the expected points here; its own result is checked against fixed
      // coordinates in the next test.
      const auto points = PointsOctogone(r);
      EXPECT_EQ(e.Points, std::vector<TPoint>(points.begin(), points.end()));
    } else {
      EXPECT_EQ(e.Operation, TOperationCanvas::FillRect);
      EXPECT_EQ(e.Rect, r);
    }
  }
}

TEST(DessinCanvasFormes, OctagonTrianglesAndArrowsHaveTheirPoints) {
  // Right and bottom are exclusive, so a rectangle of 10 by 10 reaches 9. Each corner is cut by 2,
  // as in 9 - 2 = 7, and the first point comes again at the end to close the outline: nine points
  // for eight corners.
  const std::array<TPoint, 9> octogone{TPoint{2, 0}, TPoint{7, 0}, TPoint{9, 2}, TPoint{9, 7}, TPoint{7, 9},
                                       TPoint{2, 9}, TPoint{0, 7}, TPoint{0, 2}, TPoint{2, 0}};
  EXPECT_EQ(PointsOctogone(TRect{0, 0, 10, 10}), octogone);

  const struct {
    int Taille;
    uint8_t Orientation;
    // For the four directions the sizes fit a depth of Taille / 2 + 1 and a base of twice that: 4
    // gives 3 by 6, and 9 gives 5 by 10. The corner form is as wide as it is high, and the
    // orientation 7 gives an empty size.
    TSize Attendu;
  } tailles[] = {{4, otrGauche, {3, 6}}, {4, otrDroite, {3, 6}}, {4, otrHaut, {6, 3}}, {4, otrBas, {6, 3}},
                 {4, otrCoin, {3, 3}},   {5, otrCoin, {5, 5}},   {4, 7, {0, 0}},       {9, otrGauche, {5, 10}}};
  for (const auto& t : tailles) EXPECT_EQ(TailleTriangle(t.Taille, t.Orientation), t.Attendu) << t.Taille;

  TCanvasEnregistreur canvas;
  canvas.Pen().SetWidth(1);
  const struct {
    uint8_t Orientation;
    std::vector<TPoint> Points;
    // The rectangle returned does not relate to the points in the same way for each orientation:
    // otrBas and otrCoin go one pixel past the last point, 7 by 4 for points reaching (6, 3),
    // while the other three stop at it, 3 by 6 for points reaching (3, 6).
    TRect Bornes;
  } triangles[] = {
      {otrGauche, {{3, 0}, {0, 3}, {3, 6}}, {0, 0, 3, 6}}, {otrDroite, {{0, 0}, {3, 3}, {0, 6}}, {0, 0, 3, 6}},
      {otrHaut, {{0, 3}, {3, 0}, {6, 3}}, {0, 0, 6, 3}},   {otrBas, {{0, 0}, {3, 3}, {6, 0}}, {0, 0, 7, 4}},
      {otrCoin, {{0, 5}, {5, 5}, {5, 0}}, {0, 0, 6, 6}},   {9, {}, {}},
  };
  for (const auto& t : triangles) {
    canvas.Vider();
    EXPECT_EQ(DessinerTriangle(canvas, 0, 0, 5, t.Orientation, clRed, clBlue), t.Bornes) << int{t.Orientation};
    // The row without points, orientation 9, must leave no record as well as return an empty
    // rectangle.
    if (t.Points.empty()) {
      EXPECT_TRUE(canvas.Enregistrements().empty());
    } else {
      ASSERT_EQ(canvas.Enregistrements().size(), 1u);
      EXPECT_EQ(canvas.Enregistrements()[0].Points, t.Points) << int{t.Orientation};
      EXPECT_EQ(canvas.Enregistrements()[0].Outils.CouleurPlume, clRed);
      EXPECT_EQ(canvas.Enregistrements()[0].Outils.CouleurBrosse, clBlue);
    }
  }
  // Placed at the right and the bottom of the rectangle, or centred.
  canvas.Vider();
  // This triangle is 3 wide and 6 high. With 1 it ends at the right edge, so it starts at 30 - 3 =
  // 27; with 2 it is centred in height, 20 + (20 - 6) / 2 = 27, and ends at 33.
  EXPECT_EQ(DessinerTriangleDansRect(canvas, TRect{10, 20, 30, 40}, 5, otrDroite, 1, 2, clRed, clBlue),
            (TRect{27, 27, 30, 33}));

  canvas.Vider();
  EXPECT_EQ(DessinerFleche(canvas, 0, 0, 7, otrDroite, clRed, clNone), (TRect{0, 0, 7, 8}));
  ASSERT_EQ(canvas.Enregistrements().size(), 1u);
  // The shaft goes from x 0 to 3 between y 2 and 6; the head then widens to y 0 and 8 and ends in
  // its tip at (7, 4). That is why a size of 7 gives bounds 8 high.
  EXPECT_EQ(canvas.Enregistrements()[0].Points,
            (std::vector<TPoint>{{0, 2}, {3, 2}, {3, 0}, {7, 4}, {3, 8}, {3, 6}, {0, 6}}));
  canvas.Vider();
  EXPECT_EQ(DessinerFleche(canvas, 0, 0, 7, 4, clRed, clNone), TRect{});
  EXPECT_TRUE(canvas.Enregistrements().empty());
}

TEST(DessinCanvasFormes, MarkersPutPenAndBrushBack) {
  TCanvasEnregistreur canvas;
  // Four distinctive values, one for each saved property, so that a marker which restored only
  // some of them would be noticed.
  canvas.Pen().SetColor(clGreen);
  canvas.Pen().SetStyle(psDot);
  canvas.Brush().SetColor(clYellow);
  canvas.Brush().SetStyle(bsClear);
  const TypeEtatStyloPinceau avant = SauverStyloEtPinceau(canvas);
  const struct {
    uint8_t Type;
    TOperationCanvas Operation;
    // At (2, 3) with a size of 7, the right edge is 2 + 7 = 9 for each marker and the height alone
    // differs: 7 for the square and the disc, 2 for the bar, 1 for the line, and 8 for the arrow,
    // like the arrow of size 7 above.
    TRect Bornes;
  } marques[] = {
      {tkCarre, TOperationCanvas::Rectangle, {2, 3, 9, 10}}, {tkDisque, TOperationCanvas::Ellipse, {2, 3, 9, 10}},
      {tkBarre, TOperationCanvas::Rectangle, {2, 3, 9, 5}},  {tkLigne, TOperationCanvas::Rectangle, {2, 3, 9, 4}},
      {tkArrow, TOperationCanvas::Polygon, {2, 3, 9, 11}},
  };
  for (const auto& m : marques) {
    canvas.Vider();
    EXPECT_EQ(DrawTick(canvas, 2, 3, 7, m.Type, clRed, clBlue), m.Bornes) << int{m.Type};
    ASSERT_EQ(canvas.Enregistrements().size(), 1u);
    const TEnregistrementCanvas& e = canvas.Enregistrements()[0];
    EXPECT_EQ(e.Operation, m.Operation);
    // Outils holds the tools in force when the operation was recorded, so the colours can be
    // checked here although the canvas has its own tools back by now.
    EXPECT_EQ(e.Outils.CouleurPlume, clRed);
    EXPECT_EQ(e.Outils.StylePlume, psSolid);
    // The line takes the pen colour as its brush.
    EXPECT_EQ(e.Outils.CouleurBrosse, m.Type == tkLigne ? clRed : clBlue);
    EXPECT_EQ(SauverStyloEtPinceau(canvas), avant);
  }
  canvas.Vider();
  EXPECT_EQ(DrawTick(canvas, 2, 3, 7, 5, clRed, clBlue), (TRect{0, 0, 0, 0}));
  EXPECT_TRUE(canvas.Enregistrements().empty());
  // Colours not given stay those of the canvas.
  DrawTick(canvas, 2, 3, 7, tkCarre, clNone, clNone);
  EXPECT_EQ(canvas.Enregistrements()[0].Outils.CouleurPlume, clGreen);
  EXPECT_EQ(canvas.Enregistrements()[0].Outils.CouleurBrosse, clYellow);
  // The saved state is the four values only, and put back in full.
  canvas.Pen().SetWidth(3);
  RestaurerStyloEtPinceau(canvas, TypeEtatStyloPinceau{clRed, clBlue, bsSolid, psDash});
  EXPECT_EQ(canvas.Pen().Width(), 3);
  EXPECT_EQ(SauverStyloEtPinceau(canvas), (TypeEtatStyloPinceau{clRed, clBlue, bsSolid, psDash}));
}

TEST(DessinCanvasCoches, CheckBoxAndRadioButtonMarks) {
  TCanvasEnregistreur canvas;
  canvas.Pen().SetColor(clGreen);
  const TypeEtatStyloPinceau avant = SauverStyloEtPinceau(canvas);
  const TEtatDessinCoche coche{true, false, true, false, false, 0};

  EXPECT_EQ(DessinerCaseACocher(canvas, 0, 0, 9, coche), (TRect{0, 0, 9, 9}));
  // A reference to the canvas's own list: it follows each Vider and each drawing below, so it is
  // not fetched again.
  const auto& e = canvas.Enregistrements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].Operation, TOperationCanvas::Rectangle);
  // The box comes first, then the mark in two strokes with the same three points, the second one
  // pixel lower: (2, 4) becomes (2, 5).
  EXPECT_EQ(e[1].Points, (std::vector<TPoint>{{2, 4}, {4, 5}, {7, 2}}));
  EXPECT_EQ(e[2].Points, (std::vector<TPoint>{{2, 5}, {4, 6}, {7, 3}}));
  EXPECT_EQ(SauverStyloEtPinceau(canvas), avant);

  // A pen 2 wide: four passes drawn one pixel wide, and the pen stays so.
  canvas.Vider();
  canvas.Pen().SetWidth(2);
  DessinerCaseACocher(canvas, 0, 0, 12, coche);
  ASSERT_EQ(e.size(), 5u);
  // The first and the last of the four passes start at y 6 and y 9, which is one pixel lower for
  // each pass.
  EXPECT_EQ(e[1].Points, (std::vector<TPoint>{{3, 6}, {5, 5}, {9, 3}}));
  EXPECT_EQ(e[4].Points, (std::vector<TPoint>{{3, 9}, {5, 8}, {9, 6}}));
  EXPECT_EQ(e[4].Outils.EpaisseurPlume, 1);
  EXPECT_EQ(canvas.Pen().Width(), 1);

  canvas.Vider();
  EXPECT_EQ(DessinerBoutonRadio(canvas, 0, 0, 8, coche), (TRect{0, 0, 9, 9}));
  ASSERT_EQ(e.size(), 2u);
  // A size of 8 is drawn 9 wide. The odd width lets a mark of 3 stand exactly in the middle, with
  // 3 on each side: 3 + 3 + 3 = 9.
  EXPECT_EQ(e[0].Rect, (TRect{0, 0, 9, 9}));
  EXPECT_EQ(e[1].Rect, (TRect{3, 3, 6, 6}));
  // Too small for an inset: the mark fills the circle.
  canvas.Vider();
  DessinerBoutonRadio(canvas, 1, 1, 3, coche);
  EXPECT_EQ(e[1].Rect, (TRect{1, 1, 4, 4}));

  const struct {
    TEtatDessinCoche Etat;
    // Stylo and Pinceau belong to the circle, while Marque is both pen and brush of the mark. The
    // third flag comes first: when it is false the greys are expected, although the fourth and
    // fifth are set. When it is true, the fourth and fifth together give black, the fourth alone a
    // blue circle, and neither the dark grey.
    TColor Stylo, Pinceau, Marque;
  } couleurs[] = {
      {{true, false, false, true, true, 0}, RGB(107, 110, 119), RGB(237, 237, 237), RGB(107, 110, 119)},
      {{true, false, true, true, true, 0}, clBlack, clWhite, clBlack},
      {{true, false, true, true, false, 0}, RGB(1, 117, 228), clWhite, RGB(75, 75, 75)},
      {{true, false, true, false, false, 0}, RGB(75, 75, 75), clWhite, RGB(75, 75, 75)},
  };
  for (const auto& c : couleurs) {
    canvas.Vider();
    DessinerBoutonRadio(canvas, 0, 0, 9, c.Etat);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].Outils.CouleurPlume, c.Stylo);
    EXPECT_EQ(e[0].Outils.CouleurBrosse, c.Pinceau);
    EXPECT_EQ(e[0].Outils.StylePlume, psSolid);
    EXPECT_EQ(e[1].Outils.CouleurPlume, c.Marque);
    EXPECT_EQ(e[1].Outils.CouleurBrosse, c.Marque);
  }
  canvas.Vider();
  // The first flag is now false: the box remains, without the strokes of the mark.
  DessinerCaseACocher(canvas, 0, 0, 9, TEtatDessinCoche{false, false, true, false, false, 0});
  EXPECT_EQ(DessinCanvasOperations(canvas), DessinCanvasOps{TOperationCanvas::Rectangle});
}

TEST(DessinCanvasVoiles, BlendsOverTheCanvasAndFramesOnlyWhenAsked) {
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  TCanvas& c = bitmap.Canvas();
  c.Brush().SetColor(clWhite);
  c.FillRect(TRect{0, 0, 10, 10});
  DessinerVoileColore(c, TRect{2, 2, 8, 8}, 1);
  // A TColor holds red in its low byte, then green, then blue, hence the shifts by 8 and 16. A
  // difference of 1 per channel is accepted because blending rounds.
  const auto proche = [](TColor APixel, int AR, int AG, int AB) {
    return std::abs(int(APixel & 0xFF) - AR) <= 1 && std::abs(int((APixel >> 8) & 0xFF) - AG) <= 1 &&
           std::abs(int((APixel >> 16) & 0xFF) - AB) <= 1;
  };
  // The values fit a green of (0, 128, 0) laid over white with an alpha of 80 out of 255: red and
  // blue fall to 255 - 80 = 175, and green is 175 + 128 * 80 / 255, about 215. The points (2, 2)
  // and (7, 7) are the first and last inside the rectangle; (8, 8) is just outside and must stay
  // white.
  EXPECT_TRUE(proche(c.Pixels(2, 2), 175, 215, 175)) << std::hex << c.Pixels(2, 2);
  EXPECT_TRUE(proche(c.Pixels(7, 7), 175, 215, 175));
  EXPECT_EQ(c.Pixels(8, 8) & 0xFFFFFF, 0xFFFFFFu);
  DessinerRectTransparent(c, 255, TRect{0, 0, 2, 2}, clBlue, clRed);
  // In a rectangle of 2 by 2 each pixel is on the border, so the colour read is that of the frame,
  // which covers the fill. The brush keeps the frame's colour after the call.
  EXPECT_EQ(c.Pixels(0, 0) & 0xFFFFFF, clBlue);
  EXPECT_EQ(c.Brush().Color(), clBlue);

  TCanvasEnregistreur canvas;
  // No width, then a negative height: neither call may record anything, not even the frame.
  DessinerRectTransparent(canvas, 80, TRect{0, 0, 0, 5}, clBlue, clRed);
  DessinerRectTransparent(canvas, 80, TRect{0, 0, 5, -1}, clBlue, clRed);
  EXPECT_TRUE(canvas.Enregistrements().empty());
  DessinerVoileColore(canvas, TRect{0, 0, 4, 4}, 0);
  // A veil has no frame, so the blend is its only record; the direct call further down, given a
  // frame colour, ends with a FrameRect.
  EXPECT_EQ(DessinCanvasOperations(canvas), DessinCanvasOps{TOperationCanvas::AlphaBlend});
  EXPECT_EQ(canvas.Enregistrements()[0].Couleur, 80u);
  DessinerRectTransparent(canvas, 80, TRect{0, 0, 4, 4}, clBlue, clRed);
  EXPECT_EQ(canvas.Enregistrements().back().Operation, TOperationCanvas::FrameRect);
}

// A canvas with a device that records: where DrawTextW put each line.
class DessinCanvasTexte : public testing::Test {
protected:
  void SetUp() override {
    // The expected positions depend on text measures, so each test starts from the same font name
    // and size.
    FCanvas.Font().SetName(u"Arial");
    FCanvas.Font().SetSize(8);
  }
  // Leaves out the fills, so index 0 is the first line of text written. The records are copied,
  // and the result does not change when the metafile is cleared.
  std::vector<TEnregistrementCanvas> Textes() const {
    std::vector<TEnregistrementCanvas> textes;
    for (const TEnregistrementCanvas& e : FMetafile.Enregistrements())
      if (e.Operation == TOperationCanvas::TextOut) textes.push_back(e);
    return textes;
  }
  TMetafile FMetafile;
  // Must stay declared after FMetafile, on which it is built: members are created in order of
  // declaration and destroyed in reverse, so the metafile outlives its canvas.
  TMetafileCanvas FCanvas{FMetafile};
  TCanvasEnregistreur FSansDevice;
};

TEST_F(DessinCanvasTexte, WithoutDeviceTheCellTextIsOnlyRecordedAtItsPoint) {
  const TRect r{10, 20, 100, 40};
  EcrireTexteCellule(FSansDevice, r, u"cellule", DT_LEFT, 3, 2);
  EcrireTexteDecale(FSansDevice, r, 4, 1, u"décalé", DT_CENTER);
  EcrireTexteDansRect(FSansDevice, r, u"dans", DT_RIGHT);
  EcrireTexteDansRect(FSansDevice, r, u"", DT_RIGHT);
  const auto& e = FSansDevice.Enregistrements();
  // Four calls but three records, since the empty text is not written.
  ASSERT_EQ(e.size(), 3u);
  const struct {
    // The offsets are added to the corner (10, 20), as in 10 + 3 and 20 + 2 for the first text.
    // DT_CENTER and DT_RIGHT move nothing here, where there is no device to measure the text.
    TPoint Point;
    String Texte;
  } attendus[] = {{{13, 22}, u"cellule"}, {{14, 21}, u"décalé"}, {{10, 20}, u"dans"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(e[i].Operation, TOperationCanvas::TextOut);
    EXPECT_EQ(e[i].Points, std::vector<TPoint>{attendus[i].Point});
    EXPECT_EQ(e[i].Texte, attendus[i].Texte);
  }
}

TEST_F(DessinCanvasTexte, CellTextFillsThenWritesTransparently) {
  FCanvas.Brush().SetColor(clYellow);
  EcrireTexteCellule(FCanvas, TRect{10, 20, 200, 40}, u"A&B", DT_LEFT, 3, 2);
  const auto& e = FMetafile.Enregistrements();
  ASSERT_GE(e.size(), 2u);
  EXPECT_EQ(e[0].Operation, TOperationCanvas::FillRect);
  EXPECT_EQ(e[0].Rect, (TRect{10, 20, 200, 40}));
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 1u);  // "&" is no access key
  EXPECT_EQ(textes[0].Texte, u"A&B");
  EXPECT_EQ(textes[0].Points[0].X, 13);
  // The text is written in transparent mode over the fill, and the canvas is in opaque mode again
  // after the call.
  EXPECT_EQ(textes[0].Outils.ModeFond, TRANSPARENT);
  EXPECT_EQ(FCanvas.BkMode(), OPAQUE);
}

TEST_F(DessinCanvasTexte, CentredTextTooWideMovesLeftUnlessItMayWrap) {
  const String texte = u"un texte bien trop large";
  const int largeur = FCanvas.TextWidth(texte);
  const int ligne = TailleCaractereM(FCanvas).cy;
  // Half as wide as the text but four lines high, so the same rectangle makes the text overflow on
  // one line or wrap, depending on the flags.
  const TRect etroit{10, 20, 10 + largeur / 2, 20 + 4 * ligne};

  EcrireTexteDansRect(FCanvas, etroit, texte, DT_CENTER);
  ASSERT_EQ(Textes().size(), 1u);
  // Plain centring would start this text to the left of the rectangle. It starts instead 3 pixels
  // inside the left edge, 10 + 3 = 13.
  EXPECT_EQ(Textes()[0].Points[0], (TPoint{13, 20}));

  // Wide enough: centred, on one line at the top.
  FMetafile.Clear();
  EcrireTexteDansRect(FCanvas, TRect{10, 20, 10 + largeur + 40, 60}, texte, DT_CENTER);
  ASSERT_EQ(Textes().size(), 1u);
  // The rectangle is 40 wider than the text, which leaves 20 on each side: 10 + 20 = 30.
  EXPECT_EQ(Textes()[0].Points[0], (TPoint{30, 20}));

  // May wrap: stays centred and the lines are centred vertically.
  FMetafile.Clear();
  TRect mesure = etroit;
  // DT_CALCRECT writes nothing and fits mesure to the wrapped text; its height gives the expected
  // top below.
  DrawTextW(FCanvas, texte, mesure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
  EcrireTexteDansRect(FCanvas, etroit, texte, DT_CENTER | DT_WORDBREAK);
  ASSERT_GE(Textes().size(), 2u);
  EXPECT_EQ(Textes()[0].Points[0].Y, 20 + (etroit.Height() - mesure.Height()) / 2);
  EXPECT_GT(Textes()[0].Points[0].X, 10);
  FMetafile.Clear();
  EcrireTexteDansRect(FCanvas, etroit, texte, DT_CENTER | DT_WORDBREAK | DT_BOTTOM);
  // With DT_BOTTOM the vertical centring is not applied, and the first line stays at the top.
  // DT_BOTTOM does not move the text down either, as it acts only together with DT_SINGLELINE.
  EXPECT_EQ(Textes()[0].Points[0].Y, 20);
}

TEST_F(DessinCanvasTexte, VerticalCentringKeepsWholeLines) {
  const int ligne = TailleCaractereM(FCanvas).cy;
  const String lignes = u"un\r\ndeux\r\ntrois";
  struct Cas {
    int Hauteur;
    TRect Attendu;
  };
  const Cas cas[] = {
      {5 * ligne, TRect{0, ligne, 50, 4 * ligne}},  // fits: centred
      {2 * ligne + 1, TRect{0, 0, 50, 2 * ligne}},  // too low: two whole lines from the top
      {ligne - 1, TRect{0, 0, 50, ligne - 1}},      // lower than a line: unchanged
  };
  for (const Cas& c : cas) {
    // Built again for each case, because the call changes the rectangle in place.
    TRect r{0, 0, 50, c.Hauteur};
    CentrerTexteVerticalement(FCanvas, r, lignes, DT_LEFT, 0);
    EXPECT_EQ(r, c.Attendu) << c.Hauteur;
  }
}

TEST_F(DessinCanvasTexte, CaptionFillsAndPlacesItsText) {
  // An empty text skips the background too: no fill in clRed is recorded.
  EXPECT_EQ(DessinerCaption(FSansDevice, clRed, TRect{0, 0, 100, 30}, u"", 0, 0, pcfDefault), TRect{});
  EXPECT_TRUE(FSansDevice.Enregistrements().empty());

  // The margins follow the screen DPI, so it is fixed at 96 for the numbers below and restored at
  // the end.
  const int dpi = Screen().PixelsPerInch();
  Screen().SetPixelsPerInch(96);
  const TRect r{10, 0, 210, 30};
  const TRect gauche = DessinerCaption(FCanvas, clRed, r, u"Titre", 0, 2, pcfMainInformation);
  EXPECT_TRUE(FCanvas.Font().Style().Contient(fsBold));
  EXPECT_EQ(FCanvas.Font().Color(), clWindowText);
  EXPECT_EQ(FCanvas.Brush().Color(), clRed);
  EXPECT_EQ(FMetafile.Enregistrements()[0].Operation, TOperationCanvas::FillRect);
  EXPECT_EQ(FMetafile.Enregistrements()[0].Rect, r);
  EXPECT_EQ(gauche.Left, 12);
  EXPECT_EQ(gauche.Width(), FCanvas.TextWidth(u"Titre"));
  EXPECT_EQ(gauche.Top, (30 - gauche.Height()) / 2);
  // The first 1 places the text at the right, with the margin of 2 giving 210 - 2 = 208. The
  // second places it at the bottom, without a margin.
  const TRect droite = DessinerCaption(FCanvas, clRed, r, u"Titre", 1, 1, pcfCustomized);
  EXPECT_EQ(droite.Right, 208);
  EXPECT_EQ(droite.Bottom, 30);
  Screen().SetPixelsPerInch(144);
  // The margin of 2 pixels at 96 DPI becomes 2 * 144 / 96 = 3, so the text starts at 10 + 3 = 13.
  EXPECT_EQ(DessinerCaption(FCanvas, clRed, r, u"Titre", 0, 0, pcfCustomized).Left, 13);
  Screen().SetPixelsPerInch(dpi);
}

// The faces, form controls, triangles and arrows as they are painted.
TEST_F(DessinCanvasTheme, ReferenceImage) {
  TBitmap bitmap;
  bitmap.SetSize(200, 120);
  TCanvas& c = bitmap.Canvas();
  c.Brush().SetColor(clWhite);
  c.FillRect(TRect{0, 0, 200, 120});
  for (int sombre = 0; sombre < 2; ++sombre) {
    Sombre(sombre == 1);
    // One column of 32 pixels for each state, with faces 28 wide and 18 high; the light row starts
    // at y 4 and the dark one at 4 + 22 = 26.
    for (int etat = FBITI_Normal; etat <= FBITI_DownMouseOn; ++etat)
      DessinerFondBouton6Etats(c, TRect{4 + etat * 32, 4 + sombre * 22, 32 + etat * 32, 22 + sombre * 22},
                               static_cast<EnumFBITypeImage>(etat), true, false, clNone, clNone, clNone);
  }
  // The last pass above left the dark theme on, and the form controls below are to be drawn in the
  // light one.
  Sombre(false);
  const TEtatDessinCoche etats[] = {{false, false, false, false, false, 0},
                                    {false, false, true, false, true, 0},
                                    {false, false, true, true, false, 0},
                                    {false, false, true, false, false, 0}};
  for (int i = 0; i < 4; ++i) {
    for (int coche = 0; coche < 2; ++coche) {
      TEtatDessinCoche etat = etats[i];
      etat.Coche = coche == 1;
      // Each state takes two places of 16 pixels, unchecked then checked: the checked box of state
      // 2 is at 4 + (2 * 2 + 1) * 16 = 84.
      const int x = 4 + (i * 2 + coche) * 16;
      DessinerCaseACocher(c, x, 52, 13, etat);
      DessinerBoutonRadio(c, x, 70, 13, etat);
    }
  }
  // Two passes: size 5 from x 4, then size 9 from x 94. The arrows stop at otrBas, as the corner
  // orientation is drawn for triangles only.
  for (int taille = 5, x = 4; taille <= 9; taille += 4, x += 90) {
    for (uint8_t o = otrGauche; o <= otrCoin; ++o)
      DessinerTriangle(c, x + o * 12, 90, taille, o, clBlack, RGB(1, 117, 228));
    for (uint8_t o = otrGauche; o <= otrBas; ++o) DessinerFleche(c, x + o * 12, 104, taille, o, clBlack, clRed);
  }
  EXPECT_TRUE(ComparerAvecReference(bitmap, "dessin-canvas"));
}

}  // namespace
}  // namespace orv
