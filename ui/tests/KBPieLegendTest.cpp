/*
 * Checks the legend of a pie chart by attaching one to a small chart and reading the texts, boxes
 * and row rectangles it produces. The chart is drawn before the legend, which shows the shares and
 * groups of its values. The link runs both ways: hovering a row marks a value in the chart, and
 * destroying the legend clears the chart's pointer to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/charts/KBPieLegend.h"

namespace orv {
namespace {

class CamembertLegende : public TKBPieGraph {
public:
  CamembertLegende() : TKBPieGraph(nullptr) {}
  void Dessiner() { RedessinerBuffer(300, 300); }
};

class LegendeEssai : public TKBPieLegend {
public:
  LegendeEssai() : TKBPieLegend(nullptr) {}
  // Measures, then draws on the recording canvas.
  void Dessiner() {
    // Repaint comes first because the legend sets its height while measuring, and the buffer is
    // then drawn at Width() by Height().
    Repaint();
    // Drops the records of an earlier pass: a test that draws twice would otherwise still find the
    // first drawing's texts.
    Canvas.Vider();
    SetCanvasDessin(&Canvas);
    RedessinerBuffer(Width(), Height());
    SetCanvasDessin(nullptr);
  }
  std::vector<String> Textes() const {
    std::vector<String> textes;
    for (const TEnregistrementCanvas& e : Canvas.Enregistrements())
      if (e.Operation == TOperationCanvas::TextOut && !e.Texte.empty()) textes.push_back(e.Texte);
    return textes;
  }
  using TKBPieLegend::MouseMove;
  TCanvasEnregistreur Canvas;
};

TEST(KBPieLegend, ColumnTexts) {
  LegendeEssai l;
  TGraphValue v;
  // Whole numbers lose their decimals and others keep two: 12.5 gives 12,50 and 33.333 gives
  // 33,33%, while 12 and 0 stay bare.
  struct Cas {
    double valeur, part;
    const char16_t* texte;
    const char16_t* pourcentage;
  } cas[] = {{12.5, 33.333, u"12,50", u"33,33%"}, {12, 50, u"12", u"50%"}, {0, 0, u"0", u"0%"}};
  for (const Cas& c : cas) {
    v.ValDouble = c.valeur;
    v.ValPerCent = c.part;
    EXPECT_EQ(l.TexteValeur(v), String(c.texte));
    EXPECT_EQ(l.TextePourcentage(v), String(c.pourcentage));
  }
}

TEST(KBPieLegend, NullValuesListedApartOrInPlace) {
  for (const bool enPlace : {false, true}) {
    CamembertLegende c;
    LegendeEssai l;
    l.KeepNullValuesPosition = enPlace;
    c.SetLegend(&l);
    EXPECT_EQ(l.NullValuesLegend(), u"Valeurs nulles");
    c.Serie().AddValue(u"A", 10, clRed);
    c.Serie().AddValue(u"Zéro", 0, clBlue);
    c.Serie().AddValue(u"B", 5, clGreen);
    c.Dessiner();
    l.Dessiner();
    // Keeps the names and the block's title in drawing order and leaves out amounts and
    // percentages, so that the order of the rows can be compared.
    std::vector<String> noms;
    for (const String& t : l.Textes())
      if (t == u"A" || t == u"B" || t == u"Zéro" || t == u"Valeurs nulles") noms.push_back(t);
    if (enPlace)
      EXPECT_EQ(noms, (std::vector<String>{u"A", u"Zéro", u"B"}));
    else
      EXPECT_EQ(noms, (std::vector<String>{u"A", u"B", u"Valeurs nulles", u"Zéro"}));
    // Unlinks the two while both exist, as the legend, declared last, is destroyed first.
    c.SetLegend(nullptr);
  }
}

TEST(KBPieLegend, OthersBlockRowsHaveNoBox) {
  CamembertLegende c;
  LegendeEssai l;
  c.SetLegend(&l);
  c.RegroupAngleLessThan = 5;
  c.Serie().AddValue(u"A", 50, clRed);
  c.Serie().AddValue(u"B", 47, clBlue);
  // 3 out of a total of 100 is under the limit of 5, so this value moves to the "Autres" block.
  TGraphValue* petit = c.Serie().AddValue(u"c", 3, clGreen);
  c.Dessiner();
  l.Dessiner();
  int boites = 0;
  for (const TEnregistrementCanvas& e : l.Canvas.Enregistrements())
    if (e.Operation == TOperationCanvas::Rectangle) ++boites;
  EXPECT_EQ(boites, 3);  // A, B and "Autres"
  EXPECT_EQ(petit->ValPieInfo.ValLgdRect.Left, 0);
  // With no colour box in front of it, the name starts 2 scaled pixels from the edge.
  for (const TEnregistrementCanvas& e : l.Canvas.Enregistrements())
    if (e.Operation == TOperationCanvas::TextOut && e.Texte == u"c") EXPECT_EQ(e.Points[0].X, l.ValeurAuDPI(2));
  EXPECT_FALSE(l.Textes().empty());
  c.SetLegend(nullptr);
}

TEST(KBPieLegend, HoveringARowHighlightsTheValueAndSizesFollow) {
  CamembertLegende c;
  auto l = std::make_unique<LegendeEssai>();
  c.SetLegend(l.get());
  TGraphValue* a = c.Serie().AddValue(u"A", 10, clRed);
  c.Serie().AddValue(u"B", 30, clBlue);
  c.Dessiner();
  l->Dessiner();
  EXPECT_GT(l->Sizes().cx, 0);
  EXPECT_EQ(l->Height(), l->GetCanvasDessin().TextHeight(u"0") + l->Sizes().cy);
  // Drawing the legend stores each row's rectangle in its value, and the mouse test below relies
  // on it.
  const TRect r = a->ValPieInfo.ValLgdRect;
  ASSERT_GT(r.Height(), 0);
  l->MouseMove({}, r.Left + 1, r.Top + 1);
  EXPECT_EQ(c.ValeurSurvolee(), a);
  // The right edge is already outside the row.
  EXPECT_EQ(l->ValeurAuPointLegende(r.Right, r.Top), nullptr);
  // Without the value column there is no total row and the measured height stays 0.
  l->SetColumns({false, false});
  l->Dessiner();
  EXPECT_EQ(l->Sizes().cy, 0);
  for (const String& t : l->Textes()) EXPECT_NE(t, u"Total");
  // The legend goes while the chart lives on, and the chart must forget it rather than keep a
  // dangling pointer.
  l.reset();
  EXPECT_EQ(c.Legend(), nullptr);
}

TEST(KBPieLegend, WithoutAChartNothingButEdges) {
  LegendeEssai l;
  l.SetEdges({beLeft, beTop});
  l.Dessiner();
  for (const TEnregistrementCanvas& e : l.Canvas.Enregistrements()) EXPECT_NE(e.Operation, TOperationCanvas::TextOut);
  l.MouseMove({}, 5, 5);
  EXPECT_EQ(l.ValeurAuPointLegende(5, 5), nullptr);
}

TEST(KBPieLegend, ReferenceImage) {
  CamembertLegende c;
  LegendeEssai l;
  c.SetLegend(&l);
  c.RegroupAngleLessThan = 4;
  // The total is 340.5, so 12 (3.5 percent) and 3 (0.9 percent) fall under the limit of 4 and are
  // grouped, while the 0 exercises the null values.
  const struct {
    const char16_t* nom;
    double valeur;
    TColor couleur;
  } valeurs[] = {{u"6e", 120, RGB(60, 120, 200)}, {u"5e", 110.5, RGB(220, 90, 60)}, {u"4e", 95, RGB(40, 150, 60)},
                 {u"3e", 0, RGB(230, 180, 40)},   {u"2nde", 12, RGB(150, 80, 170)}, {u"1re", 3, RGB(90, 190, 200)}};
  for (const auto& v : valeurs) c.Serie().AddValue(v.nom, v.valeur, v.couleur);
  c.Dessiner();
  // The legend's own Dessiner() would send the drawing to the recording canvas, whereas the
  // comparison reads Buffer().
  l.Repaint();
  l.RedessinerBuffer(l.Width(), l.Height());
  EXPECT_TRUE(ComparerAvecReference(l.Buffer(), "legende-camembert"));
  c.SetLegend(nullptr);
}

}  // namespace
}  // namespace orv
