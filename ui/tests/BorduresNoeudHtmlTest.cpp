/*
 * Gives blocks borders and outlines through style declarations, places them at a fixed rectangle
 * and checks how they are drawn. Two tests use a recording canvas to look at each call with its
 * pen and brush, and the last paints on a bitmap compared with a stored image. Sides that differ
 * are drawn as four lines, equal ones as a single rectangle, and the outline follows as a
 * rectangle of its own.
 */
#include <gtest/gtest.h>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/tests/SondeNoeudHtml.h"

namespace orv {
namespace {

// A block framed at a rectangle the layout would have set, drawn on the document's canvas.
class BorduresNoeudHtml : public NoeudsHtmlEssai {
protected:
  // The declarations are applied in the order given. The drawing rectangle is then written
  // directly, which is enough for the border code to run without a layout. The block belongs to
  // the fixture's document, so the returned reference must not outlive it.
  THtmlBlock& Cadre(const TRect& ARect, std::initializer_list<std::pair<StringView, StringView>> AStyles) {
    THtmlBlock& bloc = Bloc(FDocument, hbDiv);
    for (const auto& [propriete, valeur] : AStyles) Style(bloc, propriete, valeur);
    SondeNoeudHtml(bloc).DrawBorderRect() = ARect;
    return bloc;
  }

  TPoint FPlume;
  int32_t FMaxX = 0;
};

// One recorded side: where the pen stood, where the line ended, and the pen's colour and width.
// The defaulted comparison lets whole lists of sides be compared at once, order included.
struct TraitBordure {
  TPoint De, A;
  TColor Couleur;
  int Largeur;
  friend bool operator==(const TraitBordure&, const TraitBordure&) = default;
};

TEST_F(BorduresNoeudHtml, UnequalSidesAreLinesInsetAtRightAndBottom) {
  TCanvasEnregistreur canvas;
  FDocument.SetCanvas(&canvas);
  FDocument.SetZoomFactor(2);
  THtmlBlock& bloc = Cadre(TRect{10, 20, 50, 40}, {{u"border-left", u"1px solid #010101"},
                                                   {u"border-top", u"2px solid #020202"},
                                                   {u"border-right", u"3px solid #030303"},
                                                   {u"border-bottom", u"4px dotted #040404"}});
  EXPECT_TRUE(bloc.DrawNodeBorders(FPlume, FMaxX));
  std::vector<TraitBordure> traits;
  for (const TEnregistrementCanvas& e : canvas.Enregistrements()) {
    ASSERT_EQ(e.Operation, TOperationCanvas::LineTo);
    // A recorded LineTo carries only its end point, so the start is taken from the pen position
    // saved with the tools.
    traits.push_back({e.Outils.PenPos, e.Points.at(0), e.Outils.CouleurPlume, e.Outils.EpaisseurPlume});
    EXPECT_EQ(e.Outils.StyleBrosse, bsClear);
  }
  // The sides come in the order left, top, right, bottom. The rectangle's right and bottom edges
  // are excluded, hence 50 - 1 = 49 and 40 - 1 = 39, and at zoom 2 the widths 1 to 4 become 2 to
  // 8.
  const std::vector<TraitBordure> attendus = {
      {{10, 20}, {10, 39}, RGB(1, 1, 1), 2},
      {{10, 20}, {49, 20}, RGB(2, 2, 2), 4},
      {{49, 39}, {49, 20}, RGB(3, 3, 3), 6},
      {{49, 39}, {10, 39}, RGB(4, 4, 4), 8},
  };
  EXPECT_EQ(traits, attendus);
  // The pen style is not part of TraitBordure, so the dotted bottom side, drawn last, is checked
  // apart.
  EXPECT_EQ(canvas.Enregistrements().back().Outils.StylePlume, psDot);

  // Measuring draws nothing; a block without borders neither.
  canvas.Vider();
  FDocument.SetDrawOptions(TypeDrawOptions{doCalcSize});
  // The result tells that the block has borders, not that something was drawn, so it stays true
  // while measuring.
  EXPECT_TRUE(bloc.DrawNodeBorders(FPlume, FMaxX));
  THtmlBlock& nu = Cadre(TRect{0, 0, 10, 10}, {});
  // Back to painting before the bare block is tried, so that its silence comes from having no
  // borders and not from the measuring mode.
  FDocument.SetDrawOptions({});
  EXPECT_FALSE(nu.DrawNodeBorders(FPlume, FMaxX));
  EXPECT_TRUE(canvas.Enregistrements().empty());
}

TEST_F(BorduresNoeudHtml, UniformSidesAreOneRectangleAndTheOutlineGrowsByHalfItsWidth) {
  TCanvasEnregistreur canvas;
  FDocument.SetCanvas(&canvas);
  THtmlBlock& arrondi =
      Cadre(TRect{10, 10, 50, 30},
            {{u"border", u"2px solid blue"}, {u"border-radius", u"6px"}, {u"outline", u"5px dashed red"}});
  arrondi.DrawBorders();
  THtmlBlock& carre = Cadre(TRect{60, 10, 90, 30}, {{u"border", u"2px solid blue"}, {u"outline", u"3px none red"}});
  carre.DrawBorders();
  const auto& e = canvas.Enregistrements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].Operation, TOperationCanvas::RoundRect);
  // A rectangle call takes the full bounds, without the one pixel taken off for single lines.
  EXPECT_EQ(e[0].Rect, (TRect{10, 10, 50, 30}));
  EXPECT_EQ(e[0].Points.at(0), (TPoint{6, 6}));
  EXPECT_EQ(e[0].Outils.CouleurPlume, clBlue);
  EXPECT_EQ(e[0].Outils.EpaisseurPlume, 2);
  EXPECT_EQ(e[1].Operation, TOperationCanvas::Rectangle);
  // The outline of 5 pixels grows by 5 / 2 = 2 on each side: 10 - 2 = 8, 50 + 2 = 52 and 30 + 2 =
  // 32. It stays square although the border is rounded.
  EXPECT_EQ(e[1].Rect, (TRect{8, 8, 52, 32}));
  EXPECT_EQ(e[1].Outils.CouleurPlume, clRed);
  EXPECT_EQ(e[1].Outils.StylePlume, psDash);
  EXPECT_EQ(e[1].Outils.EpaisseurPlume, 5);
  EXPECT_EQ(e[2].Operation, TOperationCanvas::Rectangle);  // the outline that draws no line is left out
  EXPECT_EQ(e[2].Rect, (TRect{60, 10, 90, 30}));
}

// The looks as they are painted: uniform 2-pixel borders square and rounded, four different sides
// meeting at the corners, dotted outlines around solid borders: one pixel wide on the border's line
// (half of 1 is 0), four pixels wide grown by 2 (a styled pen wider than one pixel draws solid, as
// on the system's canvas).
TEST_F(BorduresNoeudHtml, ReferenceImage) {
  TBitmap bitmap;
  // Five cells of 60 pixels, one for each look. The last two frames are smaller, which leaves room
  // for their outlines.
  bitmap.SetSize(5 * 60, 60);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
  FDocument.SetCanvas(&canvas);
  SondeNoeudHtml::CouleursAutoSeules(FDocument, false);
  Cadre(TRect{10, 10, 50, 50}, {{u"border", u"2px solid #2050C0"}}).DrawBorders();
  Cadre(TRect{70, 10, 110, 50}, {{u"border", u"2px solid #2050C0"}, {u"border-radius", u"6px"}}).DrawBorders();
  Cadre(TRect{130, 10, 170, 50}, {{u"border-left", u"1px solid #C00000"},
                                  {u"border-top", u"2px solid #00A000"},
                                  {u"border-right", u"3px solid #0000E0"},
                                  {u"border-bottom", u"4px solid #E0A000"}})
      .DrawBorders();
  Cadre(TRect{195, 15, 225, 45}, {{u"border", u"2px solid #2050C0"}, {u"outline", u"1px dotted #C00000"}})
      .DrawBorders();
  Cadre(TRect{255, 15, 285, 45}, {{u"border", u"1px solid #2050C0"}, {u"outline", u"4px dotted #C00000"}})
      .DrawBorders();
  EXPECT_TRUE(ComparerAvecReference(bitmap, "bordures-noeuds-html"));
}

}  // namespace
}  // namespace orv
