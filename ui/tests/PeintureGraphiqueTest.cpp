/*
 * Draws charts on a canvas that records its operations, then compares the recorded texts, shapes
 * and colours with the layout the chart computed. A test sets options and series first, calls
 * Dessiner, which lays out and paints, and only then reads ValRect, PlotRect and the records. The
 * reference image test paints on the chart's buffer instead and compares pixels. Options such as
 * the contrasted text are switched off where a test counts records, since a halo writes the same
 * text several times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/charts/KBDrawGraphiques.h"
#include "ui/charts/KBGraphDrawFunctions.h"

namespace orv {
namespace {

// A chart drawn on a recording canvas.
class GrapheEnregistre : public TKBDrawGraphique {
public:
  // Blank titles and no legend keep the texts found in the records down to those the test's own
  // values and axes produce.
  GrapheEnregistre() : TKBDrawGraphique(nullptr) {
    GraphStrings().SetTitle(u"");
    GraphStrings().SetAbsString(u"");
    GraphStrings().SetOrdString(u"");
    GraphDrawOptions().SetShowLegend(false);
  }
  // Draws on the recording canvas, or on the buffer when ASurBuffer.
  void Dessiner(int AW, int AH, bool ASurBuffer = false) {
    // Emptied first, so the records describe the last drawing alone. With ASurBuffer the canvas is
    // detached and stays empty, and the result is to be read from Buffer().
    Canvas.Vider();
    SetCanvasDessin(ASurBuffer ? nullptr : &Canvas);
    RedessinerBuffer(AW, AH);
  }
  // Matches the whole text, in drawing order. The pointers lead into the recording, so they must
  // not be kept past the next Dessiner or Vider.
  std::vector<const TEnregistrementCanvas*> Textes(StringView ATexte) const {
    std::vector<const TEnregistrementCanvas*> textes;
    for (const TEnregistrementCanvas& e : Canvas.Enregistrements())
      if (e.Operation == TOperationCanvas::TextOut && e.Texte == ATexte) textes.push_back(&e);
    return textes;
  }
  using TKBDrawGraphique::DrawTextEllipsis;
  using TKBDrawGraphique::SetFirstVisible;
  TCanvasEnregistreur Canvas;
};

TEST(PeintureGraphique, BarsBeyondTheRangeAreCutWithAMarker) {
  GrapheEnregistre g;
  g.GraphAxisOptions().SetAutoOrds(false);
  g.GraphAxisOptions().SetMaxOrd(30);
  g.GraphAxisOptions().SetMinOrd(0);
  TSerie* serie = g.AddSerie(u"S", clRed, skBars);
  TGraphValue* haut = serie->AddValue(u"", 40);
  TGraphValue* bas = serie->AddValue(u"", -5);
  g.Dessiner(400, 300);
  const TRect& trace = g.PlotRect();
  // 40 exceeds the maximum of 30, so the bar stops at the plot's top edge and the "+" starts 8
  // pixels above it. -5 lies under the minimum of 0: its bar has no height, and the "-" ends 8
  // pixels below the plot.
  EXPECT_EQ(haut->ValRect.Top, trace.Top);
  const auto plus = g.Textes(u"+");
  ASSERT_FALSE(plus.empty());
  // The last of the halo's writings is the text itself.
  EXPECT_EQ(plus.back()->Points[0].Y, trace.Top - 8);
  const int centre = haut->ValRect.Left + haut->ValRect.Width() / 2;
  // One pixel of tolerance, as the bar's width and the text's width are both halved in integers.
  EXPECT_LE(std::abs(plus.back()->Points[0].X + g.GetCanvasDessin().TextWidth(u"+") / 2 - centre), 1);
  EXPECT_EQ(bas->ValRect.Height(), 0);
  const auto moins = g.Textes(u"-");
  ASSERT_FALSE(moins.empty());
  EXPECT_EQ(moins.back()->Points[0].Y, trace.Bottom + 8 - g.GetCanvasDessin().TextHeight(u"-"));
}

TEST(PeintureGraphique, StackedTotalsOnlyWhenABarSerieIsLast) {
  for (const bool avecPoints : {false, true}) {
    GrapheEnregistre g;
    g.GraphDrawOptions().SetDrawBarStyle(TGraphDrawOptions::bsRepartition);
    g.GraphDrawOptions().SetDrawValueBarStyle(TGraphDrawOptions::dvsHorizontal);
    g.GraphDrawOptions().SetDrawValueDotStyle(TGraphDrawOptions::dvsNot);
    g.GraphDrawOptions().SetDrawLabels(false);
    g.AddSerie(u"A", clRed, skBars)->AddValue(u"", 3);
    g.AddSerie(u"B", clBlue, skBars)->AddValue(u"", 3.3);
    if (avecPoints) g.AddSerie(u"C", clGreen, skDots)->AddValue(u"", 1);
    g.Dessiner(400, 300);
    // 3 + 3.3 = 6.3 in both passes: the dot's value of 1 stays out of the total. With the dot
    // serie last the total is still computed, but its text "6,3" is not written.
    EXPECT_DOUBLE_EQ(g.AbscissaTotals().at(0), 6.3);
    EXPECT_EQ(g.Textes(u"6,3").empty(), avecPoints);
  }
}

TEST(PeintureGraphique, StackedLabelsPutTheNameAboveTheValue) {
  GrapheEnregistre g;
  g.GraphDrawOptions().SetDrawBarStyle(TGraphDrawOptions::bsRepartition);
  g.GraphDrawOptions().SetContrastedTxt(false);
  TGraphValue* bas = g.AddSerie(u"A", clBlue, skBars)->AddValue(u"mai", 33);
  TGraphValue* haut = g.AddSerie(u"B", clRed, skBars)->AddValue(u"mai", -11);
  TGraphValue* mince = g.AddSerie(u"D", clRed, skBars)->AddValue(u"juin", 4);
  TGraphValue* point = g.AddSerie(u"C", clGreen, skDots)->AddValue(u"mai", 25);
  g.Dessiner(400, 300);
  // The stack is 44 high: its top segment stays inside the plot.
  EXPECT_GE(haut->ValRect.Top, g.PlotRect().Top);
  // The negative value is stacked above the 33 rather than below zero, with BarSpace pixels
  // between the two segments.
  EXPECT_EQ(bas->ValRect.Top, haut->ValRect.Bottom + g.GraphBarSizes().BarSpace());
  const int32_t h = g.GetCanvasDessin().TextHeight(u"0");
  const auto noms = g.Textes(u"mai");
  const auto trois = g.Textes(u"33");
  const auto deux = g.Textes(u"25");
  // Two bar segments and the dot are named "mai". The records follow the drawing order, so noms[0]
  // belongs to the lowest bar and noms[2] to the dot; adding a serie would shift these indexes.
  ASSERT_EQ(noms.size(), 3u);
  ASSERT_EQ(trois.size(), 1u);
  ASSERT_EQ(deux.size(), 1u);
  // The bar's label: the name, then its value on the next line, in the bar.
  EXPECT_EQ(trois[0]->Points[0].Y, noms[0]->Points[0].Y + h);
  EXPECT_GE(noms[0]->Points[0].Y, bas->ValRect.Top);
  EXPECT_LE(trois[0]->Points[0].Y + h, bas->ValRect.Bottom);
  // A segment of one line's height shows the name alone.
  ASSERT_GE(mince->ValRect.Height(), h);
  // These two bounds are the premise of the next checks: one line of text fits in the segment, two
  // do not. If a font or layout change breaks them, the test stops here instead of failing on the
  // labels.
  ASSERT_LT(mince->ValRect.Height(), 2 * h);
  EXPECT_EQ(g.Textes(u"juin").size(), 1u);
  EXPECT_TRUE(g.Textes(u"4").empty());
  // The point's label: both lines above the point.
  EXPECT_EQ(deux[0]->Points[0].Y, noms[2]->Points[0].Y + h);
  // Name, value, then a gap of 2 pixels down to the top of the point.
  EXPECT_EQ(deux[0]->Points[0].Y + h + 2, point->ValRect.Top);
}

TEST(PeintureGraphique, FilledSerieWithAGapMakesTwoTranslucentAreas) {
  GrapheEnregistre g;
  TSerie* serie = g.AddSerie(u"S", clBlue, skDots);
  serie->SerieFilled = true;
  // The NaN in the middle cuts the serie into 2, 3 and 4, 5.
  for (double v : {2.0, 3.0, std::numeric_limits<double>::quiet_NaN(), 4.0, 5.0}) serie->AddValue(u"", v);
  g.Dessiner(400, 300);
  std::vector<const TDessinGP*> aires;
  for (const TEnregistrementCanvas& e : g.Canvas.Enregistrements())
    if (e.Operation == TOperationCanvas::DessinGP && e.DessinGP->Operation == TOperationGP::FillPolygon)
      aires.push_back(e.DessinGP.get());
  ASSERT_EQ(aires.size(), 2u);
  for (const TDessinGP* aire : aires) {
    // An alpha of 80 out of 255 lets what lies behind the area show through.
    EXPECT_EQ(aire->Brush.Couleur().GetA(), 80);
    EXPECT_FLOAT_EQ(aire->Points.front().Y, g.ZeroLine());
    EXPECT_FLOAT_EQ(aire->Points.back().Y, g.ZeroLine());
  }
  // Two values plus the two feet on the zero line that close the area, the first and last points
  // checked above.
  EXPECT_EQ(aires[0]->Points.size(), 4u);
  EXPECT_EQ(aires[1]->Points.size(), 4u);
}

TEST(PeintureGraphique, AveragesCountNaNAndMediansSortACopy) {
  GrapheEnregistre g;
  TSerie* moyenne = g.AddSerie(u"M", clRed, skBars);
  moyenne->SerieShowAverage = true;
  for (double v : {2.0, std::numeric_limits<double>::quiet_NaN(), 4.0}) moyenne->AddValue(u"", v);
  TSerie* mediane = g.AddSerie(u"D", clBlue, skDots);
  mediane->SerieShowMedian = true;
  for (double v : {1.0, 3.0, 2.0, 10.0}) mediane->AddValue(u"", v);
  g.Dessiner(500, 300);
  // The NaN adds nothing to the sum but counts in the divisor: (2 + 0 + 4) / 3 = 2, where leaving
  // it out would give 3.
  EXPECT_DOUBLE_EQ(moyenne->SerieAverage, 2);
  // Sorted, the values are 1, 2, 3, 10; with an even count the median is the mean of the middle
  // two, (2 + 3) / 2 = 2.5.
  EXPECT_DOUBLE_EQ(mediane->SerieMedian, 2.5);
  EXPECT_EQ(mediane->Items(3)->ValDouble, 10);  // the serie keeps its order
  // No value of the chart is 2.5, so this text can only be looked for as the median's label.
  EXPECT_FALSE(g.Textes(u"2,5").empty());
}

TEST(PeintureGraphique, TextEllipsisKeepsTheLongestPrefixThatFits) {
  GrapheEnregistre g;
  // Attaches the recording canvas, which then serves both to measure the widths below and to
  // receive the texts.
  g.Dessiner(300, 200);
  TCanvas& canvas = g.GetCanvasDessin();
  const String texte = u"Répartition des élèves";
  const int points = canvas.TextWidth(u"...");
  const int largeur = canvas.TextWidth(u"Répartition") + points;
  g.GraphDrawOptions().SetContrastedTxt(false);
  struct Cas {
    int largeur;
    String attendu;
  } cas[] = {{canvas.TextWidth(texte) + 5, texte}, {largeur, u"Répartition..."}, {points, u""}};
  for (const Cas& c : cas) {
    g.Canvas.Vider();
    g.DrawTextEllipsis(0, 0, c.largeur, texte, clBlack);
    const auto& e = g.Canvas.Enregistrements();
    if (c.attendu.empty()) {
      EXPECT_TRUE(e.empty());
    } else {
      ASSERT_EQ(e.size(), 1u);
      EXPECT_EQ(e[0].Texte, c.attendu);
    }
  }
}

TEST(PeintureGraphique, GradientOfANearGrey) {
  TCanvasEnregistreur canvas;
  DrawGradientRect(canvas, Rect(0, 0, 10, 20), RGB(30, 35, 32), true, true);
  const auto& e = canvas.Enregistrements();
  // One fill for each of the 20 pixel rows, then the frame. The components 30, 35 and 32 are close
  // enough to be treated as grey, so each row checked has three equal components, going from 50 at
  // the top through 25 at row 10 to 2 at row 19.
  ASSERT_EQ(e.size(), 21u);
  EXPECT_EQ(e[0].Operation, TOperationCanvas::FillRect);
  EXPECT_EQ(e[0].Rect, Rect(0, 0, 10, 1));
  EXPECT_EQ(e[0].Outils.CouleurBrosse, RGB(50, 50, 50));
  EXPECT_EQ(e[10].Outils.CouleurBrosse, RGB(25, 25, 25));
  EXPECT_EQ(e[19].Outils.CouleurBrosse, RGB(2, 2, 2));
  EXPECT_EQ(e[20].Operation, TOperationCanvas::Rectangle);
  EXPECT_EQ(e[20].Outils.CouleurPlume, RGB(0, 0, 0));
  // A clear brush, as a filled frame drawn last would cover the gradient.
  EXPECT_EQ(e[20].Outils.StyleBrosse, bsClear);
  canvas.Vider();
  DrawGradientRect(canvas, Rect(0, 0, 0, 20), clRed, true, true);
  // A rectangle without width leaves no record, not even its frame.
  EXPECT_TRUE(canvas.Enregistrements().empty());
}

TEST(PeintureGraphique, DrawEventCanSkipAValue) {
  GrapheEnregistre g;
  // Without the gradient a bar is a single Rectangle with the serie's colour as brush, which is
  // what the count below relies on.
  g.GraphDrawOptions().SetBarGradientColor(false);
  TSerie* serie = g.AddSerie(u"S", clRed, skBars);
  TGraphValue* sautee = serie->AddValue(u"", 5);
  serie->AddValue(u"", 6);
  int apres = 0;
  g.OnValDrawEvt = [&](TKBDrawGraphique&, TCanvas&, TGraphValue& AValeur, bool& ADefaut) {
    // Setting ADefaut to false drops the value's own drawing and its after-draw event too, hence
    // one call and one red bar for two values.
    ADefaut = &AValeur != sautee;
  };
  g.OnValAfterDrawEvt = [&](TKBDrawGraphique&, TCanvas&, TGraphValue& AValeur, bool&) {
    EXPECT_NE(&AValeur, sautee);
    ++apres;
  };
  g.Dessiner(400, 300);
  EXPECT_EQ(apres, 1);
  int barres = 0;
  for (const TEnregistrementCanvas& e : g.Canvas.Enregistrements())
    if (e.Operation == TOperationCanvas::Rectangle && e.Outils.CouleurBrosse == clRed) ++barres;
  EXPECT_EQ(barres, 1);
}

TEST(PeintureGraphique, LegendStopsWithATriangleWhenFull) {
  GrapheEnregistre g;
  g.GraphDrawOptions().SetShowLegend(true);
  g.GraphDrawOptions().SetContrastedTxt(false);
  g.GraphDrawOptions().SetDrawAbsValues(false);
  for (int i = 0; i < 7; ++i) g.AddSerie(String(u"Série ") + char16_t(u'1' + i), clRed, skBars)->AddValue(u"", i);
  // A first drawing, made only to learn how much height the chart takes around its plot; the
  // second height is derived from it.
  g.Dessiner(400, 100);
  const int h = g.TextHeight();
  // The plot holds 5 lines of the legend: make it so from the first layout.
  const int hauteur = 100 - g.PlotRect().Height() + 5 * (h + 1) + h / 2;
  // The extra half line keeps rounding from losing the fifth entry without making room for a
  // sixth. With h = 13 the plot gets 5 * 14 + 6 = 76 pixels: five entries take 70, and the 6 left
  // are too few.
  g.Dessiner(400, hauteur);
  int noms = 0;
  for (int i = 0; i < 7; ++i) noms += !g.Textes(String(u"Série ") + char16_t(u'1' + i)).empty();
  EXPECT_EQ(noms, 5);
  EXPECT_EQ(g.LegendHeight(), 5 * (h + 1));
  int triangles = 0;
  for (const TEnregistrementCanvas& e : g.Canvas.Enregistrements())
    if (e.Operation == TOperationCanvas::Polygon && e.Outils.CouleurBrosse == clBlack &&
        e.Outils.CouleurPlume == clWhite)
      ++triangles;
  EXPECT_EQ(triangles, 1);
  // Entries start at the plot's top and are h + 1 apart, so the fifth lies four steps down.
  EXPECT_EQ(g.Series()[4]->SerieLgdRect.Top, g.PlotRect().Top + 4 * (h + 1));
}

TEST(PeintureGraphique, BackgroundColumnsShareTheirAbscissa) {
  GrapheEnregistre g;
  TSerie* fond1 = g.AddSerie(u"F1", clSilver, skBackgrounds);
  TSerie* fond2 = g.AddSerie(u"F2", clGray, skBackgrounds);
  g.AddSerie(u"B1", clRed, skBars);
  g.AddSerie(u"B2", clBlue, skBars);
  for (int i = 0; i < 3; ++i) {
    fond1->AddValue(u"", 4);
    fond2->AddValue(u"", 2);
    g.Series()[2]->AddValue(u"", 3);
    g.Series()[3]->AddValue(u"", 1);
  }
  g.Dessiner(411, 300);
  for (int i = 0; i < 3; ++i) {
    const TGraphValue& a = *fond1->Items(i);
    const TGraphValue& b = *fond2->Items(i);
    // The two background series share the domain between themselves, the bar series taking no part
    // of it. Halving drops the odd pixel, which goes to the second column because it runs to X2: a
    // domain of 125 gives 62 and 63.
    const int moitie = (a.ValDomain.X2 - a.ValDomain.X1) / 2;
    EXPECT_EQ(a.ValRect.Left, a.ValDomain.X1);
    EXPECT_EQ(a.ValRect.Width(), moitie);
    EXPECT_EQ(b.ValRect.Left, a.ValDomain.X1 + moitie);
    EXPECT_EQ(b.ValRect.Right, b.ValDomain.X2);
  }
}

TEST(PeintureGraphique, GraduationsOutsideThePlotAreLeftOut) {
  GrapheEnregistre g;
  g.GraphAxisOptions().SetAutoOrds(false);
  g.GraphAxisOptions().SetMaxOrd(95);
  g.GraphAxisOptions().SetMinOrd(5);
  // A colour used by nothing else in this chart, so the zero line can be recognised by its pen.
  g.GraphColors().SetAxisColor(clMaroon);
  g.GraphDrawOptions().SetContrastedTxt(false);
  g.AddSerie(u"S", clRed, skBars)->AddValue(u"", 50);
  g.Dessiner(400, 300);
  // 0 falls below 5..95.
  ASSERT_EQ(g.Graduations().front(), 0);
  // The graduation stays in the list though it is out of range; only its drawing is left out. 80
  // shows that the others are still written.
  EXPECT_TRUE(g.Textes(u"0").empty());
  EXPECT_FALSE(g.Textes(u"80").empty());
  // Within the range, 0 has its line in the axis colour.
  g.GraphAxisOptions().SetMinOrd(-5);
  g.Dessiner(400, 300);
  EXPECT_FALSE(g.Textes(u"0").empty());
  // The condition on X asks for a point more than 5 pixels right of the axis, so a short stroke
  // beside the axis does not pass for the line across the plot.
  bool ligneZero = false;
  for (const TEnregistrementCanvas& e : g.Canvas.Enregistrements())
    if (e.Operation == TOperationCanvas::LineTo && e.Points[0].Y == g.ZeroLine() && e.Outils.CouleurPlume == clMaroon &&
        e.Points[0].X > g.AxisX() + 5)
      ligneZero = true;
  EXPECT_TRUE(ligneZero);
}

// The chart of the reference images: 12 months, two gradient bar series, a
// dot serie with lines, a background serie, average and median lines.
void RemplirGrapheReference(TKBDrawGraphique& AGraphe) {
  // Everything set here shows in the reference images, so a change to a text, colour or value
  // calls for new images.
  AGraphe.GraphStrings().SetTitle(u"Effectifs par mois");
  AGraphe.GraphStrings().SetAbsString(u"Mois");
  AGraphe.GraphStrings().SetOrdString(u"Élèves");
  AGraphe.GraphDrawOptions().SetShowLegend(true);
  static constexpr const char16_t* kMois[] = {u"janv.", u"févr.", u"mars",  u"avr.", u"mai",  u"juin",
                                              u"juil.", u"août",  u"sept.", u"oct.", u"nov.", u"déc."};
  TSerie* fond = AGraphe.AddSerie(u"Capacité", RGB(220, 220, 200), skBackgrounds);
  TSerie* inscrits = AGraphe.AddSerie(u"Inscrits", RGB(60, 120, 200), skBars);
  TSerie* absents = AGraphe.AddSerie(u"Absents", RGB(220, 90, 60), skBars);
  TSerie* taux = AGraphe.AddSerie(u"Taux", RGB(40, 150, 60), skDots);
  inscrits->SerieShowAverage = true;
  absents->SerieShowMedian = true;
  taux->SerieDotShape = dsEllipse;
  taux->SeriePenWidth = 2;
  for (int i = 0; i < 12; ++i) {
    fond->AddValue(kMois[i], 40);
    // The modulo gives uneven but repeatable heights: 20 to 34 here, 2 to 8 for the next serie,
    // and the dots alternate between 41 and 44, just above the background's 40.
    inscrits->AddValue(kMois[i], 20 + (i * 7) % 15);
    absents->AddValue(kMois[i], 2 + (i * 5) % 7);
    taux->AddValue(kMois[i], 41 + (i % 2) * 3);
  }
  auto& abscisses = AGraphe.GetAbscisses();
  for (int i = 0; i < 12; ++i) abscisses[static_cast<size_t>(i)].AbsText = kMois[i];
}

TEST(PeintureGraphique, ReferenceImages) {
  for (const bool empile : {false, true}) {
    GrapheEnregistre g;
    RemplirGrapheReference(g);
    if (empile) g.GraphDrawOptions().SetDrawBarStyle(TGraphDrawOptions::bsRepartition);
    // Painted on the buffer, since the comparison needs pixels and not recorded operations.
    g.Dessiner(720, 360, true);
    EXPECT_TRUE(ComparerAvecReference(g.Buffer(), empile ? "graphique-barres-empilees" : "graphique-barres"));
  }
}

TEST(PeintureGraphique, MetafileRecordsNothingSmoothAndKeepsTheWindow) {
  GrapheEnregistre g;
  RemplirGrapheReference(g);
  g.GraphBarSizes().SetBarSpace(2);
  g.Dessiner(200, 300);
  // The window can only move if some months do not fit, so the narrow width of 200 must hide part
  // of the twelve.
  ASSERT_LT(g.VisibleCount(), 12);
  g.SetFirstVisible(3);
  g.Dessiner(200, 300);
  // Read after the second drawing, so that it is the position the chart really settled on,
  // whatever the drawing made of the 3 requested.
  const int premier = g.FirstVisible();
  TMetafile metafichier;
  {
    // The inner block matters: a metafile canvas hands its content to the metafile when it is
    // destroyed, so the records are read after the brace.
    TMetafileCanvas canvas(metafichier);
    g.SetCanvasDessin(&canvas);
    // Called directly, because Dessiner would put the recording canvas back in place of this one.
    g.RedessinerBuffer(200, 300);
    // Detached before the canvas goes out of scope, or the chart would keep a dangling pointer.
    g.SetCanvasDessin(nullptr);
  }
  EXPECT_EQ(g.FirstVisible(), premier);
  int lisses = 0;
  for (const TEnregistrementCanvas& e : metafichier.Enregistrements())
    lisses += e.Operation == TOperationCanvas::DessinGP;
  EXPECT_EQ(lisses, 0);
  // Without this check, an empty metafile would also satisfy the count of zero.
  EXPECT_FALSE(metafichier.Enregistrements().empty());
}

}  // namespace
}  // namespace orv
