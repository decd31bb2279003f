/*
 * Checks the GDI+ drawing helpers mostly by reading back what they asked for rather than the
 * pixels they gave. Each test sets the pen and brush of a recording canvas, calls helpers through
 * a graphics object made from that canvas, then compares the kept operations, rectangles, pens and
 * brushes with tables. Pen, brush and resolution are state that lasts through a test, so the order
 * of its steps matters, and the record list is emptied between cases. The last test paints on a
 * real bitmap and compares it with a stored picture.
 */
#include "ui/drawing/DessinGdiPlus.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"

namespace orv {
namespace {

// The drawings of the graphics object a recording canvas kept.
std::vector<TDessinGP> DessinGPDessins(const TCanvasEnregistreur& ACanvas) {
  // Returns copies in drawing order, so a result stays valid after the canvas is emptied, and its
  // indexes match the order of the helper calls.
  std::vector<TDessinGP> dessins;
  for (const TEnregistrementCanvas& e : ACanvas.Enregistrements())
    if (e.Operation == TOperationCanvas::DessinGP) dessins.push_back(*e.DessinGP);
  return dessins;
}

// Sizes at 96 DPI, the screen's resolution put back after.
class DessinGPCanvas : public testing::Test {
protected:
  void SetUp() override { Screen().SetPixelsPerInch(96); }
  void TearDown() override { Screen().SetPixelsPerInch(FDpi); }
  // Read while the fixture is being constructed, before SetUp changes the resolution, so TearDown
  // puts back the value found at the start.
  const int FDpi = Screen().PixelsPerInch();
  TCanvasEnregistreur FCanvas;
  // Declared after FCanvas because it is made from it; members are destroyed in reverse order, so
  // the graphics object goes first.
  std::unique_ptr<TGPGraphics> FGraphics = CreerGraphicsGdiPlus(FCanvas);
};

TEST_F(DessinGPCanvas, ConversionsOfColoursPensBrushesAndRectangles) {
  // The factory sets these modes itself. The operations test below counts on them as the starting
  // state.
  EXPECT_EQ(FGraphics->GetSmoothingMode(), SmoothingModeAntiAlias8x8);
  EXPECT_EQ(FGraphics->GetCompositingQuality(), CompositingQualityHighQuality);
  EXPECT_EQ(FGraphics->GetPixelOffsetMode(), PixelOffsetModeHalf);

  // clWindow is a system colour, so it is resolved first. A TColor keeps red in its low byte,
  // hence the shifts of 0, 8 and 16 for red, green and blue.
  const TColor fenetre = ColorToRGB(clWindow);
  EXPECT_EQ(CouleurGdiPlus(clWindow, 0), MakeColor(fenetre & 0xFF, (fenetre >> 8) & 0xFF, (fenetre >> 16) & 0xFF));
  EXPECT_EQ(CouleurGdiPlus(RGB(1, 2, 3), 0), TGPColor(0xFF010203));
  // Both 0 and 255 give an opaque colour; a value between them becomes the alpha as it is, so 80
  // gives 0x50.
  EXPECT_EQ(CouleurGdiPlus(RGB(1, 2, 3), 255), TGPColor(0xFF010203));
  EXPECT_EQ(CouleurGdiPlus(RGB(1, 2, 3), 80), TGPColor(0x50010203));

  const struct {
    TPenStyle Style;
    TDashStyle Tirets;
  } stylos[] = {{psSolid, DashStyleSolid},
                {psDash, DashStyleDash},
                {psDot, DashStyleDot},
                {psDashDot, DashStyleDashDot},
                {psDashDotDot, DashStyleDashDotDot},
                {psUserStyle, DashStyleCustom},
                {psClear, DashStyleSolid},
                {psInsideFrame, DashStyleSolid},
                {psAlternate, DashStyleSolid}};
  // One pen goes through all the styles, so colour and width must come through unchanged each
  // time. psClear converts to an ordinary solid pen: leaving out the outline is up to the drawing
  // helpers, as the clear-pen cases below show.
  TPen stylo;
  stylo.SetColor(clRed);
  stylo.SetWidth(3);
  for (const auto& s : stylos) {
    stylo.SetStyle(s.Style);
    const TGPPen gp = CreerPenGdiPlus(stylo);
    EXPECT_EQ(gp.GetDashStyle(), s.Tirets) << int{s.Style};
    EXPECT_EQ(gp.GetColor(), MakeColor(255, 0, 0));
    EXPECT_EQ(gp.GetWidth(), 3.0f);
  }

  FCanvas.Pen().SetColor(clRed);
  FCanvas.Brush().SetColor(clBlue);
  EXPECT_EQ(CreerBrushGdiPlus(FCanvas, kHachurePleine, 80), TGPSolidBrush(MakeColor(80, 0, 0, 255)));
  // In a hatch the lines take the pen's colour, opaque, and the ground takes the brush's colour;
  // the alpha of 80 applies to the ground alone.
  EXPECT_EQ(CreerBrushGdiPlus(FCanvas, 21, 80),
            TGPHatchBrush(HatchStyleDarkUpwardDiagonal, MakeColor(255, 0, 0), MakeColor(80, 0, 0, 255)));

  const TRect r{10, 20, 40, 30};
  // A TRect holds edges and a TGPRect holds a size: 40 - 10 = 30 wide, 30 - 20 = 10 high.
  EXPECT_EQ(RectGdiPlus(r), (TGPRect{10, 20, 30, 10}));
  EXPECT_EQ(RectDeRectGdiPlus(RectGdiPlus(r)), r);
  // The inset is half the pen's width rounded up, taken from each side. Width 3 gives 2: the
  // corner moves from (10, 20) to (12, 22) and the size from 30 x 10 to 26 x 6.
  const struct {
    int Epaisseur;
    TGPRect Interieur;
  } interieurs[] = {{1, {11, 21, 28, 8}}, {2, {11, 21, 28, 8}}, {3, {12, 22, 26, 6}}, {4, {12, 22, 26, 6}}};
  for (const auto& i : interieurs) {
    FCanvas.Pen().SetWidth(i.Epaisseur);
    EXPECT_EQ(RectGdiPlusInterieur(FCanvas, r), i.Interieur) << i.Epaisseur;
  }
}

TEST_F(DessinGPCanvas, OperationsUseTheCanvasToolsAndLeaveItsState) {
  FCanvas.Pen().SetColor(clRed);
  FCanvas.Pen().SetWidth(3);
  FCanvas.Brush().SetColor(clBlue);
  const TOutilsCanvas avant = FCanvas.Outils();
  const TRect r{0, 0, 20, 10};
  // r inset by 2 for the pen of width 3: 20 - 4 = 16 and 10 - 4 = 6. Outlines use this rectangle,
  // fills use the whole of r.
  const TGPRect interieur{2, 2, 16, 6};
  const std::vector<TPoint> points{{0, 0}, {5, 5}, {0, 9}};

  // The calls follow the order of the table below. Nine calls make ten records, because
  // DessinerRectangle records a fill and then an outline.
  DessinerLignes(*FGraphics, FCanvas, points);
  RemplirPolygone(*FGraphics, FCanvas, points, 0, kHachurePleine);
  RemplirSecteur(*FGraphics, FCanvas, r, 90, 45, 0, kHachurePleine);
  DessinerArc(*FGraphics, FCanvas, r, 90, 45);
  DessinerSecteur(*FGraphics, FCanvas, r, 90, 45);
  RemplirEllipse(*FGraphics, FCanvas, r, 0, 5);
  DessinerEllipse(*FGraphics, FCanvas, r);
  DessinerLigne(*FGraphics, FCanvas, TPoint{0, 0}, TPoint{9, 9});
  DessinerRectangle(*FGraphics, FCanvas, r, 80, kHachurePleine);
  EXPECT_EQ(FCanvas.Outils(), avant);
  // The line and the rectangle are recorded under the default offset mode, so this proves that
  // they put the half-pixel mode back.
  EXPECT_EQ(FGraphics->GetPixelOffsetMode(), PixelOffsetModeHalf);

  const struct {
    TOperationGP Operation;
    TGPRect Rect;
    TPixelOffsetMode Decalage;
  } attendus[] = {
      {TOperationGP::DrawLines, {}, PixelOffsetModeHalf},
      {TOperationGP::FillPolygon, {}, PixelOffsetModeHalf},
      {TOperationGP::FillPie, {0, 0, 20, 10}, PixelOffsetModeHalf},
      {TOperationGP::DrawArc, interieur, PixelOffsetModeHalf},
      {TOperationGP::DrawPie, interieur, PixelOffsetModeHalf},
      {TOperationGP::FillEllipse, {0, 0, 20, 10}, PixelOffsetModeHalf},
      {TOperationGP::DrawEllipse, interieur, PixelOffsetModeHalf},
      {TOperationGP::DrawLine, {}, PixelOffsetModeDefault},
      {TOperationGP::FillRectangle, {0, 0, 20, 10}, PixelOffsetModeDefault},
      {TOperationGP::DrawRectangle, interieur, PixelOffsetModeDefault},
  };
  const std::vector<TDessinGP> dessins = DessinGPDessins(FCanvas);
  // Stops the test on a wrong count, since the loop and the fixed indexes after it would read past
  // the end.
  ASSERT_EQ(dessins.size(), std::size(attendus));
  for (size_t i = 0; i < dessins.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dessins[i].Operation, attendus[i].Operation);
    EXPECT_EQ(dessins[i].PixelOffsetMode, attendus[i].Decalage);
    EXPECT_EQ(dessins[i].SmoothingMode, SmoothingModeAntiAlias8x8);
    // A zero width marks the operations given by points, which have no rectangle to compare.
    if (attendus[i].Rect.Width != 0) {
      EXPECT_EQ(dessins[i].Rect, attendus[i].Rect);
    }
  }
  EXPECT_EQ(dessins[0].Pen, TGPPen(MakeColor(255, 0, 0), 3));
  // Index 5 is the ellipse filled with hatch 5 and index 8 the rectangle's fill; an extra call
  // above would shift both.
  EXPECT_EQ(dessins[5].Brush, TGPHatchBrush(HatchStyleDiagonalCross, MakeColor(255, 0, 0), MakeColor(0, 0, 255)));
  EXPECT_EQ(dessins[8].Brush, TGPSolidBrush(MakeColor(80, 0, 0, 255)));

  // A clear brush fills nothing; a clear pen leaves the rectangle without outline.
  FCanvas.Vider();
  FCanvas.Brush().SetStyle(bsClear);
  RemplirPolygone(*FGraphics, FCanvas, points, 0, kHachurePleine);
  RemplirSecteur(*FGraphics, FCanvas, r, 90, 45, 0, kHachurePleine);
  RemplirEllipse(*FGraphics, FCanvas, r, 0, kHachurePleine);
  DessinerPilule(FCanvas, r, 0);
  EXPECT_EQ(DessinGPDessins(FCanvas).size(), 1u);  // the pill's outline
  FCanvas.Vider();
  FCanvas.Pen().SetStyle(psClear);
  DessinerPilule(FCanvas, r, 0);
  DessinerRectangle(*FGraphics, FCanvas, r, 0, kHachurePleine);
  // The brush is still clear here as well, so neither helper has anything to draw. The whole
  // record list is checked, not just the GDI+ drawings.
  EXPECT_TRUE(FCanvas.Enregistrements().empty());
  FCanvas.Brush().SetStyle(bsSolid);
  DessinerRectangle(*FGraphics, FCanvas, r, 0, kHachurePleine);
  ASSERT_EQ(DessinGPDessins(FCanvas).size(), 1u);
  EXPECT_EQ(DessinGPDessins(FCanvas)[0].Operation, TOperationGP::FillRectangle);
}

TEST_F(DessinGPCanvas, RoundedRectanglesDrawWidePensAsNestedOutlines) {
  FCanvas.Pen().SetWidth(3);
  FCanvas.Brush().SetColor(clBlue);
  DessinerRectangleArrondiGdiPlus(FCanvas, TRect{0, 0, 40, 20}, 80, 6);
  std::vector<TDessinGP> dessins = DessinGPDessins(FCanvas);
  ASSERT_EQ(dessins.size(), 6u);
  EXPECT_EQ(dessins[0].Operation, TOperationGP::FillPath);
  EXPECT_EQ(dessins[0].Brush, TGPSolidBrush(MakeColor(80, 0, 0, 255)));
  // The corner squares of each outline: top-left first, bottom-right third.
  const struct {
    TGPRect HautGauche, BasDroit;
  } contours[] = {{{0, 0, 6, 6}, {33, 13, 6, 6}},
                  {{1, 0, 6, 6}, {32, 13, 6, 6}},
                  {{1, 1, 6, 6}, {32, 12, 6, 6}},
                  {{2, 1, 6, 6}, {31, 12, 6, 6}},
                  {{2, 2, 6, 6}, {31, 11, 6, 6}}};
  // Record 0 is the fill, so outline i is record i + 1. A pen of width 3 becomes five outlines of
  // width 1, each moving in by one pixel, first left and right, then top and bottom. The first
  // bottom-right square starts at 40 - 6 - 1 = 33 and 20 - 6 - 1 = 13.
  for (size_t i = 0; i < 5; ++i) {
    const TDessinGP& d = dessins[i + 1];
    EXPECT_EQ(d.Operation, TOperationGP::DrawPath);
    EXPECT_EQ(d.Pen.GetWidth(), 1.0f);
    const auto& elements = d.Path.Elements();
    ASSERT_GE(elements.size(), 4u);
    EXPECT_EQ(elements[0].Rect, contours[i].HautGauche) << i;
    EXPECT_EQ(elements[2].Rect, contours[i].BasDroit) << i;
  }
  FCanvas.Vider();
  FCanvas.Pen().SetStyle(psClear);
  DessinerRectangleArrondiGdiPlus(FCanvas, TRect{0, 0, 40, 20}, 0, 6);
  dessins = DessinGPDessins(FCanvas);
  ASSERT_EQ(dessins.size(), 1u);
  EXPECT_EQ(dessins[0].Operation, TOperationGP::FillPath);

  // The tabs: two rounded corners on the side asked for, the diameter scaled.
  Screen().SetPixelsPerInch(144);
  const struct {
    int Cote;
    // Start angles of the corner arcs, in path order. GDI+ angles run clockwise from the right:
    // 180 begins the top-left corner, 270 the top-right, 0 the bottom-right and 90 the
    // bottom-left. Side 0 is thus the top, 1 the right, 2 the bottom and 3 the left.
    std::vector<float> Departs;
  } onglets[] = {{0, {180, 270}}, {1, {270, 0}}, {2, {0, 90}}, {3, {180, 90}}};
  for (const auto& o : onglets) {
    FCanvas.Vider();
    RemplirOngletArrondi(FCanvas, TRect{0, 0, 40, 20}, o.Cote, 4, 0);
    dessins = DessinGPDessins(FCanvas);
    ASSERT_EQ(dessins.size(), 1u);
    std::vector<float> departs;
    for (const TElementCheminGP& e : dessins[0].Path.Elements()) {
      if (e.Type != TTypeElementCheminGP::Arc) continue;
      departs.push_back(e.StartAngle);
      // The diameter of 4 is scaled from 96 to 144 DPI: 4 x 144 / 96 = 6.
      EXPECT_EQ(e.Rect.Width, 6);
    }
    EXPECT_EQ(departs, o.Departs) << o.Cote;
  }
  FCanvas.Vider();
  // A side outside 0 to 3 draws nothing.
  RemplirOngletArrondi(FCanvas, TRect{0, 0, 40, 20}, 4, 4, 0);
  EXPECT_TRUE(FCanvas.Enregistrements().empty());
}

TEST_F(DessinGPCanvas, FormControlGlyphs) {
  FCanvas.Pen().SetColor(clGreen);
  FCanvas.Brush().SetColor(clYellow);
  DessinerCaseACocher(*FGraphics, FCanvas, TRect{0, 0, 20, 12}, TEtatDessinCoche{true, false, true, false, false, 1});
  // A reference to the canvas's own list, not a copy: after the canvas is emptied and drawn on
  // again, e shows the new records.
  const auto& e = FCanvas.Enregistrements();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].Operation, TOperationCanvas::Rectangle);
  // The 20 x 12 zone gives a 12 x 12 box at its left.
  EXPECT_EQ(e[0].Rect, (TRect{0, 0, 12, 12}));
  // The state ends in 1, yet the frame has the grey that the colour table below gives for 0. The
  // radio button, passed 0, gets the grey for 1, so the helpers do not take this member from the
  // caller.
  EXPECT_EQ(e[0].Outils.CouleurPlume, RGB(176, 176, 176));
  EXPECT_EQ(e[0].Outils.CouleurBrosse, clWhite);
  ASSERT_EQ(e[1].Operation, TOperationCanvas::DessinGP);
  EXPECT_EQ(e[1].DessinGP->Operation, TOperationGP::DrawLines);
  EXPECT_EQ(e[1].DessinGP->Points, (std::vector<TPoint>{{2, 6}, {4, 9}, {10, 2}}));
  EXPECT_EQ(e[1].DessinGP->Pen, TGPPen(MakeColor(0, 0, 0), 2));
  // The check box puts the caller's colours back, unlike the radio button further down.
  EXPECT_EQ(FCanvas.Pen().Color(), clGreen);
  EXPECT_EQ(FCanvas.Brush().Color(), clYellow);

  // The third state is hatched, never checked as well.
  FCanvas.Vider();
  DessinerCaseACocher(*FGraphics, FCanvas, TRect{0, 0, 12, 12}, TEtatDessinCoche{true, true, true, false, false, 0});
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].DessinGP->Operation, TOperationGP::FillRectangle);
  EXPECT_EQ(e[1].DessinGP->Rect, (TGPRect{2, 2, 7, 7}));
  EXPECT_EQ(e[1].DessinGP->Brush,
            TGPHatchBrush(HatchStyleDarkUpwardDiagonal, MakeColor(176, 176, 176), MakeColor(255, 255, 255)));
  EXPECT_EQ(FCanvas.Pen().Style(), psSolid);

  // The rows fix which member wins. With the third false the frame is pale whatever the others
  // say; otherwise the fifth gives black even when the fourth is set, and the fourth alone gives
  // blue. The last one matters only when none of these decides.
  const struct {
    TEtatDessinCoche Etat;
    TCouleursControleCoche Couleurs;
  } couleurs[] = {
      {{true, false, false, true, true, 0}, {RGB(197, 197, 197), RGB(107, 110, 119), RGB(237, 237, 237)}},
      {{true, true, false, false, false, 1}, {RGB(197, 197, 197), RGB(197, 197, 197), RGB(237, 237, 237)}},
      {{true, true, true, true, true, 0}, {clBlack, RGB(153, 153, 153), clWhite}},
      {{true, false, true, true, false, 0}, {RGB(1, 117, 228), clBlack, clWhite}},
      {{true, false, true, false, false, 1}, {RGB(107, 110, 119), clBlack, clWhite}},
      {{true, false, true, false, false, 0}, {RGB(176, 176, 176), clBlack, clWhite}},
  };
  for (const auto& c : couleurs) EXPECT_EQ(CouleursControleCoche(c.Etat), c.Couleurs);

  // The radio button leaves the pen in its frame colour, a tenth of its width.
  FCanvas.Vider();
  DessinerBoutonRadio(*FGraphics, FCanvas, TRect{0, 0, 20, 20}, TEtatDessinCoche{true, false, true, false, false, 0});
  // 20 / 10 = 2. Code that draws after a radio button must set its own pen.
  EXPECT_EQ(FCanvas.Pen().Width(), 2);
  EXPECT_EQ(FCanvas.Pen().Color(), RGB(107, 110, 119));
  std::vector<TDessinGP> dessins = DessinGPDessins(FCanvas);
  ASSERT_EQ(dessins.size(), 3u);
  EXPECT_EQ(dessins[0].Rect, (TGPRect{0, 0, 20, 20}));
  // Inset by 1 for the pen of width 2, which leaves 18; the inner mark is half the button's width,
  // centred.
  EXPECT_EQ(dessins[1].Rect, (TGPRect{1, 1, 18, 18}));
  EXPECT_EQ(dessins[2].Rect, (TGPRect{5, 5, 10, 10}));

  // The switch's knob goes from the left end to the right end.
  for (const bool coche : {false, true}) {
    FCanvas.Vider();
    DessinerInterrupteur(*FGraphics, FCanvas, TRect{0, 0, 40, 20},
                         TEtatDessinCoche{coche, false, true, false, false, 0}, 2);
    dessins = DessinGPDessins(FCanvas);
    ASSERT_EQ(dessins.size(), 3u);
    EXPECT_EQ(dessins[1].Pen, TGPPen(MakeColor(107, 110, 119), 2));
    EXPECT_EQ(dessins[2].Operation, TOperationGP::FillEllipse);
    // The knob keeps 4 pixels from the edges: 20 - 2 x 4 = 12 across, and at the right end it
    // starts at 40 - 4 - 12 = 24.
    EXPECT_EQ(dessins[2].Rect, coche ? (TGPRect{24, 4, 12, 12}) : (TGPRect{4, 4, 12, 12}));
  }
}

// The glyphs and rounded shapes as they are painted.
TEST_F(DessinGPCanvas, ReferenceImage) {
  TBitmap bitmap;
  bitmap.SetSize(220, 110);
  TCanvas& c = bitmap.Canvas();
  c.Brush().SetColor(clWhite);
  c.FillRect(TRect{0, 0, 220, 110});
  const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsGdiPlus(c);
  const TEtatDessinCoche etats[] = {{false, false, true, false, false, 0}, {true, false, true, false, false, 0},
                                    {true, true, true, false, false, 0},   {true, false, true, true, false, 0},
                                    {true, false, true, false, true, 0},   {true, false, false, false, false, 0},
                                    {false, true, false, false, false, 0}};
  // One column per state. Boxes and buttons are 14 wide every 18 pixels, switches 28 wide every
  // 30, so the last switch ends at 212, inside the 220 of the bitmap.
  for (int i = 0; i < 7; ++i) {
    DessinerCaseACocher(*graphics, c, TRect{4 + i * 18, 4, 18 + i * 18, 18}, etats[i]);
    DessinerBoutonRadio(*graphics, c, TRect{4 + i * 18, 24, 18 + i * 18, 38}, etats[i]);
    DessinerInterrupteur(*graphics, c, TRect{4 + i * 30, 42, 32 + i * 30, 56}, etats[i], 1);
  }
  // Set again because the radio buttons leave their own colour and width in the pen.
  c.Pen().SetColor(RGB(75, 75, 75));
  c.Brush().SetColor(RGB(1, 117, 228));
  // The width also places the shape: 1 spans x from 24 to 56 and 3 from 64 to 96, so they do not
  // overlap.
  for (const int epaisseur : {1, 3}) {
    c.Pen().SetWidth(epaisseur);
    DessinerRectangleArrondiGdiPlus(c, TRect{4 + epaisseur * 20, 62, 20 + epaisseur * 20 + 16, 82}, 160, 8);
  }
  // The loop ends with a width of 3, which the pill would otherwise take.
  c.Pen().SetWidth(1);
  DessinerPilule(c, TRect{120, 62, 160, 78}, 0);
  for (int cote = 0; cote < 4; ++cote)
    RemplirOngletArrondi(c, TRect{4 + cote * 30, 86, 30 + cote * 30, 106}, cote, 8, 0);
  // The whole bitmap is compared at once, so moving a shape or changing a tool above also changes
  // the picture expected.
  EXPECT_TRUE(ComparerAvecReference(bitmap, "dessin-gdiplus"));
}

}  // namespace
}  // namespace orv
