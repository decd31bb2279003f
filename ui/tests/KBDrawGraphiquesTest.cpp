/*
 * Checks the layout arithmetic of TKBDrawGraphique: column widths, scrolling, conversions between
 * values and pixels, hit testing, labels, copying and scaling. Charts have no owner or parent; a
 * test fills one through AddSerie and AddValue, lays it out with Disposer, then reads the
 * resulting geometry. DisposerTrace does the same for a chosen plot size, so that expected widths
 * do not depend on fonts or margins.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/charts/KBDrawGraphiques.h"

namespace orv {
namespace {

// A chart that records its scroll bar requests and lays out at a given size.
class GrapheEssai : public TKBDrawGraphique {
public:
  GrapheEssai() : TKBDrawGraphique(nullptr) {
    // Empty titles and no legend, so that they add nothing to the margins.
    GraphStrings().SetTitle(u"");
    GraphStrings().SetAbsString(u"");
    GraphStrings().SetOrdString(u"");
    GraphDrawOptions().SetShowLegend(false);
  }
  void Disposer(int AW, int AH) { RedessinerBuffer(AW, AH); }
  using TKBDrawGraphique::SetFirstVisible;
  std::vector<bool> BarresDefilement;
  // The spacing the values were painted with.
  int32_t EspaceAuDessin = -1;

protected:
  void ShowScrollBar(bool AShow) override { BarresDefilement.push_back(AShow); }
  // Read during the drawing, because BarSpace returns the configured value again once the layout
  // is over.
  void AfterDraw() override { EspaceAuDessin = BarSpace(); }
};

// Lays the chart out with a plot exactly ALargeurTrace wide and AHauteurTrace high.
void DisposerTrace(GrapheEssai& AGraphe, int ALargeurTrace, int AHauteurTrace) {
  // The first layout measures what surrounds the plot; the second adds the wanted size to it. If
  // 2000 pixels leave a plot of 1900, the margins are 100 and a plot of 400 needs a chart 500
  // wide.
  AGraphe.Disposer(2000, 1000);
  const int largeur = 2000 - AGraphe.LargeurTraceDisposee() + ALargeurTrace;
  const int hauteur = 1000 - AGraphe.PlotRect().Height() + AHauteurTrace;
  AGraphe.BarresDefilement.clear();
  AGraphe.Disposer(largeur, hauteur);
  ASSERT_EQ(AGraphe.LargeurTraceDisposee(), ALargeurTrace);
  ASSERT_EQ(AGraphe.PlotRect().Height(), AHauteurTrace);
}

TEST(KBDrawGraphiques, AbscissaWidthAndVisibleWindow) {
  // Inputs, then expected results. In the second row a column takes 2 x 20 + 2 x 2 + 1 = 45
  // pixels, so 400 pixels hold 8 of the 20. In the third, 10 columns of 25 take 250 and fit.
  struct Cas {
    int n, barres, espace, plume, min, max;
    int largeur, visibles;
    bool defilement;
  } cas[] = {
      {10, 2, 2, 1, 0, 0, 35, 10, false},
      {20, 2, 2, 1, 20, 0, 45, 8, true},
      {10, 2, 2, 1, 0, 10, 2 * 2 + 2 * 10 + 1, 10, false},
      {10, 2, 0, 3, 0, 0, 39, 10, false},
  };
  for (const Cas& c : cas) {
    GrapheEssai g;
    g.GraphAxisOptions().SetPenWidth(c.plume);
    g.GraphBarSizes().SetBarSpace(c.espace);
    // A smallest width above an unlimited largest one is only possible as read.
    g.BeginLoading();
    g.GraphBarSizes().SetMinSize(c.min);
    g.GraphBarSizes().SetMaxSize(c.max);
    g.EndLoading();
    for (int s = 0; s < c.barres; ++s) {
      TSerie* serie = g.AddSerie(u"S", clRed, skBars);
      for (int i = 0; i < c.n; ++i) serie->AddValue(u"v", i + 1);
    }
    SCOPED_TRACE(testing::Message() << c.n << " abscissae, min " << c.min << " max " << c.max);
    DisposerTrace(g, 400, 400);
    EXPECT_EQ(g.AbscissaWidth(), c.largeur);
    EXPECT_EQ(g.VisibleCount(), c.visibles);
    EXPECT_EQ(g.LastVisible() - g.FirstVisible() + 1, c.visibles);
    // The scroll bar is hidden only when everything fits.
    EXPECT_EQ(g.BarresDefilement.empty(), c.defilement);
    EXPECT_EQ(g.EspaceAuDessin, c.espace);
    // Every value of the visible columns stands in its abscissa.
    const TGraphValue* v = g.Series()[1]->Items(1);
    // The second value starts one column from the axis, and its right edge allows for the pen:
    // with columns of 39 and a pen of 3, X2 is AxisX + 78 - 3 + 1 = AxisX + 76.
    EXPECT_EQ(v->ValDomain.X1, g.AxisX() + g.AbscissaWidth());
    EXPECT_EQ(v->ValDomain.X2, g.AxisX() + 2 * g.AbscissaWidth() - c.plume + 1);
  }
}

// With 16 of 20 abscissae visible, the window can start no later than index 20 - 16 = 4, so the
// requested 17 is brought back to 4.
TEST(KBDrawGraphiques, ScrolledWindowKeepsItsFirstAbscissaWithinReach) {
  GrapheEssai g;
  g.GraphBarSizes().SetBarSpace(2);
  g.BeginLoading();
  g.GraphBarSizes().SetMinSize(20);
  g.EndLoading();
  TSerie* serie = g.AddSerie(u"S", clRed, skBars);
  for (int i = 0; i < 20; ++i) serie->AddValue(u"v", i + 1);
  DisposerTrace(g, 400, 400);
  g.SetFirstVisible(17);
  g.Disposer(g.BufferRect().Width(), g.BufferRect().Height());
  // One bar slot of 20 + 2 x 2 + 1 = 25 pixels: 16 abscissae fit, from the 5th.
  ASSERT_EQ(g.AbscissaWidth(), 25);
  EXPECT_EQ(g.VisibleCount(), 16);
  EXPECT_EQ(g.FirstVisible(), 4);
  EXPECT_EQ(g.LastVisible(), 19);
  EXPECT_EQ(serie->Items(4)->ValDomain.X1, g.AxisX());
  EXPECT_EQ(serie->Items(3)->ValDomain.X2, 0);
  // Index 5 is one column after the first visible one: (5 - 4) x 25. The other way, 10 pixels are
  // 10 / 25 of a column, hence 4 + 0.4.
  EXPECT_EQ(g.AbscissaX(5, true), g.AxisX() + 25);
  EXPECT_DOUBLE_EQ(g.XToAbscissa(g.AxisX() + 10), 4.4);
}

// Three bars spaced by 30 cannot fit in 40 pixels. The drawing uses (40 - 3) / 2 = 18, rounded
// down, and the configured 30 must be back afterwards.
TEST(KBDrawGraphiques, NarrowPlotLowersTheSpacingForTheDrawingOnly) {
  GrapheEssai g;
  g.GraphBarSizes().SetBarSpace(30);
  for (int s = 0; s < 3; ++s) g.AddSerie(u"S", clRed, skBars)->AddValue(u"v", 1);
  DisposerTrace(g, 40, 100);
  EXPECT_EQ(g.AbscissaWidth(), 40);
  EXPECT_EQ(g.EspaceAuDessin, (40 - 3) / 2);
  EXPECT_EQ(g.BarSpace(), 30);
  EXPECT_EQ(g.GraphBarSizes().BarSpace(), 30);
}

TEST(KBDrawGraphiques, ValueMappings) {
  GrapheEssai g;
  // A fixed range of -10 to 30 over 400 pixels gives 10 pixels a unit and puts zero 300 below the
  // top. With automatic ordinates off, the layout keeps these limits.
  g.GraphAxisOptions().SetAutoOrds(false);
  g.GraphAxisOptions().SetMaxOrd(30);
  g.GraphAxisOptions().SetMinOrd(-10);
  g.GraphDrawOptions().SetDrawAbsValues(false);
  DisposerTrace(g, 400, 400);
  const int haut = g.PlotRect().Top;
  EXPECT_EQ(g.PlotRect().Bottom, g.BufferRect().Height() - 10);
  EXPECT_EQ(g.ZeroLine(), haut + 300);
  // Bounded, 40 stops at the top of the plot; unbounded, it lands 10 units, or 100 pixels, above
  // it. NaN falls on the zero line.
  struct Cas {
    double v;
    bool borne;
    int y;
  } cas[] = {{15, false, haut + 150}, {-5, false, haut + 350},
             {40, true, haut},        {40, false, haut - 100},
             {-20, true, haut + 400}, {std::numeric_limits<double>::quiet_NaN(), false, haut + 300}};
  for (const Cas& c : cas) EXPECT_EQ(g.ValueToY(c.v, c.borne), c.y) << c.v;
  // Far outside the range, without overflowing.
  EXPECT_EQ(g.ValueToY(1e300, false), g.ZeroLine() - std::numeric_limits<int32_t>::max());
  // The offset from the zero line is limited to the largest int32_t. Adding the zero line to it
  // would overflow downwards, so the sum is held at that maximum too.
  EXPECT_EQ(g.ValueToY(-1e300, false), std::numeric_limits<int32_t>::max());
  EXPECT_DOUBLE_EQ(g.YToValue(haut + 150), 15);
  EXPECT_DOUBLE_EQ(g.YToValue(haut + 350), -5);
  // Equal limits leave no scale to divide by: a value goes to the zero line and a pixel reads as
  // 0.
  g.GraphAxisOptions().SetMaxOrd(-10);
  g.Disposer(g.BufferRect().Width(), g.BufferRect().Height());
  EXPECT_EQ(g.ValueToY(5, false), g.ZeroLine());
  EXPECT_EQ(g.YToValue(100), 0);
}

// Values 12 and 97 give the range 0 to 100 in steps of 20, which the layout writes into the axis
// options. The label "100" sets the label width.
TEST(KBDrawGraphiques, AutomaticRangeIsWidenedToTheGraduation) {
  GrapheEssai g;
  TSerie* serie = g.AddSerie(u"S", clRed, skBars);
  serie->AddValue(u"a", 12);
  serie->AddValue(u"b", 97);
  g.Disposer(500, 300);
  EXPECT_EQ(g.GraphAxisOptions().MinOrd(), 0);
  EXPECT_EQ(g.GraphAxisOptions().MaxOrd(), 100);
  EXPECT_EQ(g.Graduations(), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(g.OrdLabelWidth(), g.GetCanvasDessin().TextWidth(u"100"));
  EXPECT_EQ(g.AxisX(), g.OrdLabelWidth() + g.TextHeight());
}

// Where values overlap, a point beats a bar even of a later series, and between bars the later
// series wins. Backgrounds are not found.
TEST(KBDrawGraphiques, ValueAtPrefersPointsAndLaterSeries) {
  GrapheEssai g;
  TSerie* barres1 = g.AddSerie(u"B1", clRed, skBars);
  TSerie* points = g.AddSerie(u"P", clBlue, skDots);
  TSerie* barres2 = g.AddSerie(u"B2", clGreen, skBars);
  TSerie* fonds = g.AddSerie(u"F", clGray, skBackgrounds);
  TGraphValue* b1 = barres1->AddValue(u"b1", 5);
  TGraphValue* p = points->AddValue(u"p", 5);
  TGraphValue* b2 = barres2->AddValue(u"b2", 5);
  TGraphValue* f = fonds->AddValue(u"f", 5);
  TGraphValue* zero = barres1->AddValue(u"zero", 0);
  g.Disposer(500, 300);
  b1->ValRect = Rect(10, 10, 50, 100);
  b2->ValRect = Rect(30, 10, 70, 100);
  p->ValRect = Rect(40, 40, 48, 48);
  f->ValRect = Rect(0, 0, 500, 300);
  zero->ValRect = Rect(100, 200, 120, 200);
  // A zero value has a rectangle without height, here at y = 200. It is hit from the double-click
  // height above that line, but not on the line itself.
  const int h = GetSystemMetrics(SM_CYDOUBLECLK);
  struct Cas {
    int x, y;
    TGraphValue* attendue;
  } cas[] = {{44, 44, p}, {35, 20, b2}, {15, 20, b1}, {200, 20, nullptr}, {110, 200 - h, zero}, {110, 200, nullptr}};
  for (const Cas& c : cas) EXPECT_EQ(g.ValueAt(c.x, c.y), c.attendue) << c.x << "," << c.y;
}

TEST(KBDrawGraphiques, EmptyAndExtremeChartsLayOut) {
  GrapheEssai vide;
  vide.Disposer(300, 200);
  EXPECT_EQ(vide.AbscissaCount(), 0);
  EXPECT_EQ(vide.AbscissaWidth(), vide.LargeurTraceDisposee());
  EXPECT_EQ(vide.ValueAt(10, 10), nullptr);
  vide.Disposer(0, 0);

  GrapheEssai extreme;
  TSerie* serie = extreme.AddSerie(u"S", clRed, skDots);
  serie->AddValue(u"haut", 1e300);
  serie->AddValue(u"bas", -1e300);
  serie->AddValue(u"rien", std::numeric_limits<double>::quiet_NaN());
  extreme.Disposer(65535, 400);
  EXPECT_LE(extreme.PlotRect().Top, extreme.ZeroLine());
  EXPECT_LE(extreme.ZeroLine(), extreme.PlotRect().Bottom);
  EXPECT_EQ(extreme.ValueToY(1e300, true), extreme.PlotRect().Top);
  EXPECT_NE(extreme.ValueAt(0, 0), serie->Items(2));
}

// A deletion leaves the list of abscissae alone: 12 entries plus one added by hand remain 13,
// although 11 values are left.
TEST(KBDrawGraphiques, AbscissaeSynchroniseWithoutShrinking) {
  GrapheEssai g;
  TSerie* serie = g.AddSerie(u"S", clRed, skBars);
  for (int i = 0; i < 12; ++i) serie->AddValue(u"v", i);
  auto& abscisses = g.GetAbscisses();
  ASSERT_EQ(abscisses.size(), 12u);
  abscisses[2].AbsText = u"Mars";
  abscisses.push_back(TKBDrawGraphique::TAbscisse::Default(u"extra"));
  serie->Delete(11);
  EXPECT_EQ(g.GetAbscisses().size(), 13u);
  // AbscissaText counts from 1, so entry 2 of the list is abscissa 3. An abscissa without its own
  // text shows its number.
  EXPECT_EQ(g.AbscissaText(3), u"Mars");
  EXPECT_EQ(g.AbscissaText(4), u"4");
  g.OnAbsTxtEvt = [](TKBDrawGraphique&, int32_t AAbs, String& ATexte) { ATexte += u"/" + String(1, u'0' + AAbs); };
  EXPECT_EQ(g.AbscissaText(1), u"1/1");
  EXPECT_EQ(g.OrdinateText(2.5), u"2,5");
  EXPECT_EQ(g.OrdinateText(1.0 / 3), u"0,333333333333333");
}

// Another kind of double-buffered control.
class ControleAutre : public TKBDoubleBufferedCtrl {
public:
  ControleAutre() : TKBDoubleBufferedCtrl(nullptr) {}

protected:
  void DessinerContenu() override {}
};

// The source dies with the inner block, so the copy needs its own series and values, and ValSerie
// must lead to the copy's series.
TEST(KBDrawGraphiques, AssignCopiesAChartThatOutlivesItsSource) {
  GrapheEssai copie;
  {
    GrapheEssai source;
    source.SetColor(clYellow);
    source.GraphStrings().SetTitle(u"Effectifs");
    source.GraphAxisOptions().SetPenWidth(3);
    TSerie* serie = source.AddSerie(u"S", clRed, skBars);
    serie->AddValue(u"a", 4);
    serie->AddValue(u"b", 6);
    copie.Assign(source);
  }
  EXPECT_EQ(copie.Color(), clYellow);
  EXPECT_EQ(copie.GraphStrings().Title(), u"Effectifs");
  EXPECT_EQ(copie.GraphAxisOptions().PenWidth(), 3);
  copie.Disposer(400, 300);
  TGraphValue* v = copie.Series()[0]->Items(1);
  v->ValRect = Rect(10, 10, 30, 100);
  TGraphValue* trouvee = copie.ValueAt(20, 50);
  ASSERT_EQ(trouvee, v);
  EXPECT_EQ(trouvee->ValSerie->SerieName, u"S");
  ControleAutre autre;
  EXPECT_THROW(copie.Assign(autre), EInvalidCast);
}

TEST(KBDrawGraphiques, ConstructionAndScale) {
  GrapheEssai g;
  EXPECT_EQ(g.Color(), RGB(248, 248, 248));
  EXPECT_TRUE(g.Font().Style().Contient(fsBold));
  // From 96 to 144 DPI lengths grow by 1.5, so 8 becomes 12, while a series added afterwards still
  // has a pen of 1.
  g.ChangeScale(144, 96);
  EXPECT_EQ(g.ValeurAuDPI(8), 12);
  EXPECT_EQ(g.GraphDrawOptions().DotSize(), 12);
  TSerie* serie = g.AddSerie(u"Moyennes", clRed, skBars);
  EXPECT_EQ(serie->SeriePenWidth, 1);
  EXPECT_EQ(serie->SeriePosition, 0);
  serie->AddValue(u"a", 1);
  serie->SerieShowAverage = true;
  g.Disposer(600, 300);
  // Without a legend, the average and median lines keep two margins of 30 pixels.
  EXPECT_EQ(g.AxisX() + g.LargeurTraceDisposee(), 600 - 3 * 30);
}

}  // namespace
}  // namespace orv
