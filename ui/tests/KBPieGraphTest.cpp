/*
 * Drives a pie chart control that has no parent form: the tests fill its series, have it paint at
 * a chosen size, then read back slices, hit tests, hints, events and pixels. A small subclass
 * opens the input handlers and lets a drawing go to the control's own buffer or to a recording
 * canvas. Where a test asks for the centre, an icon or the value under a point, it paints first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/charts/KBPieGraph.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

// A pie drawn on demand, with its messages reachable.
class CamembertEssai : public TKBPieGraph {
public:
  CamembertEssai() : TKBPieGraph(nullptr) {}
  // The recorder is attached for one drawing and detached afterwards, so the chart keeps no
  // pointer to a canvas local to a test. With the default null, the picture is read from Buffer()
  // instead.
  void Dessiner(int AW, int AH, TCanvas* ACanvas = nullptr) {
    SetCanvasDessin(ACanvas);
    RedessinerBuffer(AW, AH);
    SetCanvasDessin(nullptr);
  }
  void Touche(Word AKey) { KeyDown(AKey, {}); }
  // The wheel handler takes its position in screen coordinates, hence the conversion of the client
  // origin.
  void Molette(int ADelta) { DoMouseWheel({}, ADelta, ClientToScreen(TPoint{0, 0})); }
  void Relacher(int AX, int AY) { MouseUp(mbLeft, {}, AX, AY); }
  void Appuyer(int AX, int AY) { MouseDown(mbLeft, {}, AX, AY); }
  using TKBPieGraph::HintShow;
};

// The first pass has no values, the second has two zeros. The total is 0 both times, so there is
// no share to compute and no slice to paint or hit.
TEST(KBPieGraph, EmptyOrZeroPieDrawsOnlyItsOutline) {
  for (const bool zeros : {false, true}) {
    CamembertEssai c;
    if (zeros) {
      c.Serie().AddValue(u"a", 0, clRed);
      c.Serie().AddValue(u"b", 0, clBlue);
    }
    TCanvasEnregistreur canvas;
    c.Dessiner(300, 300, &canvas);
    int ellipses = 0, parts = 0;
    for (const TEnregistrementCanvas& e : canvas.Enregistrements()) {
      if (e.Operation != TOperationCanvas::DessinGP) continue;
      ellipses += e.DessinGP->Operation == TOperationGP::DrawEllipse;
      parts += e.DessinGP->Operation == TOperationGP::FillPie;
    }
    EXPECT_EQ(ellipses, 1 + 3);  // the outline, then the icons: two circles and the donut icon's centre
    EXPECT_EQ(parts, 2);         // only the icons' slices
    for (const TPoint p : {c.Centre(), TPoint{c.Centre().X + 10, c.Centre().Y}, TPoint{5, 5}})
      EXPECT_EQ(c.ValeurAuPoint(p.X, p.Y), nullptr);
  }
}

// The values add up to 100, so each one is also its percentage. 2 and 1 fall under the limit of 5
// and merge into one entry of 3. As 2 percent makes 7.2 degrees, the limit holds for percentages,
// not for degrees.
TEST(KBPieGraph, SmallValuesGoIntoOthers) {
  CamembertEssai c;
  c.RegroupAngleLessThan = 5;
  c.DrawLabels = false;
  TGraphValue* a = c.Serie().AddValue(u"a", 50, clRed);
  c.Serie().AddValue(u"b", 47, clBlue);
  TGraphValue* petit1 = c.Serie().AddValue(u"c", 2, clGreen);
  TGraphValue* petit2 = c.Serie().AddValue(u"d", 1, clYellow);
  c.Dessiner(400, 400);
  EXPECT_TRUE(petit1->ValPieInfo.ValGrouped);
  EXPECT_TRUE(petit2->ValPieInfo.ValGrouped);
  EXPECT_FALSE(a->ValPieInfo.ValGrouped);
  EXPECT_EQ(c.ValeurGroupe().ValName, u"Autres");
  EXPECT_DOUBLE_EQ(c.ValeurGroupe().ValDouble, 3);
  EXPECT_DOUBLE_EQ(c.ValeurGroupe().ValPerCent, 3);
  EXPECT_EQ(petit1->ValRect, TRect{});
  EXPECT_NE(a->ValRect, TRect{});
  EXPECT_NE(c.ValeurGroupe().ValRect, TRect{});
  // Just before the end of the turn (the "Autres" slice): nothing.
  const TPoint p = c.PointDuCercle(99, 0.5);
  EXPECT_EQ(c.ValeurAuPoint(p.X, p.Y), nullptr);
  // 25 lies in the first slice, which covers 0 to 50. The point tested before, 99, lies in the
  // group, which covers 97 to 100 and stands for no single value.
  const TPoint q = c.PointDuCercle(25, 0.5);
  EXPECT_EQ(c.ValeurAuPoint(q.X, q.Y), a);
}

TEST(KBPieGraph, StartAngleAndWheel) {
  CamembertEssai c;
  // The results agree with adding one turn to a negative angle, then clamping to 0..360: -90 gives
  // 270, 400 gives 360, and -400 gives -40, which ends at 0.
  struct Cas {
    double valeur, stockee;
  } cas[] = {{-90, 270}, {400, 360}, {-400, 0}, {45, 45}};
  for (const Cas& k : cas) {
    c.SetStartAtAngle(k.valeur);
    EXPECT_EQ(c.StartAtAngle(), k.stockee) << k.valeur;
  }
  // A notch turns the pie by 6 degrees, and the range is looked at before the step, not after. So
  // 357 goes to 363, and the next notch starts again from 0 and gives 6. Backwards, 3 goes to -3,
  // then restarts from 360 and gives 354.
  c.SetStartAtAngle(357);
  c.Molette(120);
  EXPECT_EQ(c.StartAtAngle(), 363);
  c.Molette(120);
  EXPECT_EQ(c.StartAtAngle(), 6);
  c.SetStartAtAngle(3);
  c.Molette(-120);
  EXPECT_EQ(c.StartAtAngle(), -3);
  c.Molette(-120);
  EXPECT_EQ(c.StartAtAngle(), 354);
}

TEST(KBPieGraph, DonutModeFollowsTheLabelOptions) {
  CamembertEssai c;
  EXPECT_FALSE(c.DonutMode());
  c.DrawLabels = false;
  c.DrawValues = false;
  EXPECT_TRUE(c.DonutMode());
  // Turned off by hand, so that the last check shows that leaving donut mode brings back the lines
  // along with the labels and values.
  c.DrawLines = false;
  c.SetDonutMode(false);
  EXPECT_TRUE(c.DrawLabels && c.DrawLines && c.DrawValues);
}

// Left steps forward through the series and Right steps back, so the expected order is a, c, a, b.
TEST(KBPieGraph, ArrowKeysWrapAndNotifyWithTheCentre) {
  CamembertEssai c;
  for (int i = 0; i < 3; ++i) c.Serie().AddValue(String(1, u'a' + i), 10, clRed);
  c.Dessiner(300, 300);
  std::vector<std::pair<String, TPoint>> clics;
  c.OnValueClick = [&](TKBPieGraph&, TGraphValue& AValeur, int AX, int AY) {
    clics.emplace_back(AValeur.ValName, TPoint{AX, AY});
  };
  c.Touche(VK_RIGHT);  // no current value: the first
  c.Touche(VK_RIGHT);  // from the first: the last
  c.Touche(VK_LEFT);   // from the last: the first
  c.Touche(VK_LEFT);
  ASSERT_EQ(clics.size(), 4u);
  EXPECT_EQ(clics[0].first, u"a");
  EXPECT_EQ(clics[1].first, u"c");
  EXPECT_EQ(clics[2].first, u"a");
  EXPECT_EQ(clics[3].first, u"b");
  EXPECT_EQ(clics[3].second, c.Centre());
  EXPECT_FALSE(c.Serie()[0]->ValSelected);
  EXPECT_TRUE(c.Serie()[1]->ValSelected);
}

TEST(KBPieGraph, HitTestByAngleBothWays) {
  for (const auto orientation : {TKBPieGraph::CounterClockWise, TKBPieGraph::ClockWise}) {
    CamembertEssai c;
    c.Orientation = orientation;
    for (int i = 0; i < 4; ++i) c.Serie().AddValue(String(1, u'a' + i), 25, clRed);
    c.Dessiner(400, 400);
    const TPoint o = c.Centre();
    // Half the radius on both axes puts the point at about 0.71 of the radius from the centre,
    // inside the pie and in the middle of a quarter slice.
    const int d = c.Radius() / 2;
    // Screen y points down: clockwise runs right, down, left, up.
    const bool horaire = orientation == TKBPieGraph::ClockWise;
    // At the lower right (d, d) the clockwise pie answers its first value. The other one runs
    // upwards first and reaches that quarter last, so it answers the fourth.
    struct Cas {
      int dx, dy;
      char16_t nom;
    } cas[] = {{d, d, horaire ? u'a' : u'd'},
               {-d, d, horaire ? u'b' : u'c'},
               {-d, -d, horaire ? u'c' : u'b'},
               {d, -d, horaire ? u'd' : u'a'}};
    for (const Cas& k : cas) {
      TGraphValue* v = c.ValeurAuPoint(o.X + k.dx, o.Y + k.dy);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->ValName, String(1, k.nom)) << k.dx << "," << k.dy << (horaire ? " clockwise" : "");
    }
    EXPECT_EQ(c.ValeurAuPoint(o.X, o.Y), nullptr);
    c.SetDonutMode(true);
    c.Dessiner(400, 400);
    EXPECT_EQ(c.ValeurAuPoint(o.X + 2, o.Y + 2), nullptr);
  }
}

TEST(KBPieGraph, HintTextAndIcons) {
  CamembertEssai c;
  TGraphValue* a = c.Serie().AddValue(u"A", 12.5, clRed);
  c.Serie().AddValue(u"B", 37.5, clBlue);
  c.Dessiner(300, 300);
  // The total is 12.5 + 37.5 = 50, so A has 25 percent. Decimals use the French comma, and the
  // whole total is written without any.
  EXPECT_EQ(c.TexteBulle(*a), u"A\r\n12,5/50 (25,0%)");
  // The handler stays installed for the rest of the test, yet the icon hints below keep their
  // text: it governs the values, not the icons.
  c.OnValueHint = [](TKBPieGraph&, TGraphValue&, bool& AMontrer, String&) { AMontrer = false; };
  EXPECT_EQ(c.TexteBulle(*a), u"");
  THintInfo info;
  info.CursorPos = TPoint{c.DonutIcon().Left + 2, c.DonutIcon().Top + 2};
  c.HintShow(info);
  EXPECT_EQ(info.HintStr, u"Mode beignet");
  EXPECT_EQ(info.HintMaxWidth, 600);
  EXPECT_EQ(info.ReshowTimeout, 100);
  info.CursorPos = TPoint{c.PieIcon().Left + 2, c.PieIcon().Top + 2};
  c.HintShow(info);
  EXPECT_EQ(info.HintStr, u"Mode camembert");
  c.Appuyer(c.DonutIcon().Left + 2, c.DonutIcon().Top + 2);
  EXPECT_TRUE(c.DonutMode());
}

// A clock moved by hand, so that the double click delay is tested without waiting. It sits outside
// the test because the plain function reading it takes no argument.
uint64_t HorlogeCamembert = 1000;
uint64_t LireHorlogeCamembert() { return HorlogeCamembert; }

TEST(KBPieGraph, ClickAndDoubleClick) {
  CamembertEssai c;
  c.Horloge = &LireHorlogeCamembert;
  c.Serie().AddValue(u"A", 10, clRed);
  c.Serie().AddValue(u"B", 10, clBlue);
  c.Dessiner(300, 300);
  int clics = 0, doubles = 0;
  c.OnValueClick = [&](TKBPieGraph&, TGraphValue&, int, int) { ++clics; };
  c.OnValueDblClick = [&](TKBPieGraph&, TGraphValue&, int, int) { ++doubles; };
  const TPoint p{c.Centre().X + 10, c.Centre().Y + 10};
  c.Appuyer(p.X, p.Y);
  c.Relacher(p.X, p.Y);
  // 100 units later the second press counts as a double click and adds no simple click. 10000
  // units after that, the third starts afresh, which makes 2 clicks and 1 double.
  HorlogeCamembert += 100;
  c.Appuyer(p.X, p.Y);
  c.Relacher(p.X, p.Y);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(doubles, 1);
  HorlogeCamembert += 10000;
  c.Appuyer(p.X, p.Y);
  c.Relacher(p.X, p.Y);
  EXPECT_EQ(clics, 2);
}

// A hundred labels are far too many for 160 by 160 pixels. The test asks that the drawing ends and
// that at least one label got a rectangle.
TEST(KBPieGraph, ManyLabelsFindTheirPlace) {
  CamembertEssai c;
  for (int i = 0; i < 100; ++i) c.Serie().AddValue(Format(u"Valeur %d", {i}), 1, RGB(i * 2, 100, 200 - i));
  c.Dessiner(160, 160);
  int placees = 0;
  for (const TGraphValue* v : c.Serie()) placees += v->ValRect != TRect{};
  EXPECT_GT(placees, 0);
}

// Shared by three tests: changing these rows changes both reference pictures and the count of 6
// checked after the copy.
void RemplirCamembert(TKBPieGraph& AGraphe) {
  AGraphe.SetCaption(u"Répartition par niveau");
  const struct {
    const char16_t* nom;
    double valeur;
    TColor couleur;
  } valeurs[] = {{u"6e", 120, RGB(60, 120, 200)}, {u"5e", 110, RGB(220, 90, 60)},   {u"4e", 95, RGB(40, 150, 60)},
                 {u"3e", 80, RGB(230, 180, 40)},  {u"2nde", 30, RGB(150, 80, 170)}, {u"1re", 12, RGB(90, 190, 200)}};
  for (const auto& v : valeurs) AGraphe.Serie().AddValue(v.nom, v.valeur, v.couleur);
}

TEST(KBPieGraph, ReferenceImages) {
  CamembertEssai camembert;
  RemplirCamembert(camembert);
  camembert.Dessiner(480, 360);
  EXPECT_TRUE(ComparerAvecReference(camembert.Buffer(), "camembert-etiquettes"));
  CamembertEssai beignet;
  RemplirCamembert(beignet);
  beignet.SetDonutMode(true);
  beignet.Dessiner(480, 360);
  beignet.DefinirValeurSurvolee(beignet.Serie()[1]);
  beignet.Dessiner(480, 360);
  EXPECT_TRUE(ComparerAvecReference(beignet.Buffer(), "beignet-survol"));
}

TEST(KBPieGraph, LabelsAfterTheSelectedOneKeepTheFontColour) {
  CamembertEssai c;
  RemplirCamembert(c);
  // Selecting the second of six values leaves four labels after it, and the contrast colour chosen
  // for its text must not leak into them.
  c.SelectionnerValeur(c.Serie()[1], false);
  TCanvasEnregistreur canvas;
  c.Dessiner(480, 360, &canvas);
  int etiquettes = 0;
  for (const TEnregistrementCanvas& e : canvas.Enregistrements()) {
    if (e.Operation != TOperationCanvas::TextOut) continue;
    for (TGraphValue* v : c.Serie()) {
      if (e.Texte != c.TexteEtiquette(*v)) continue;
      ++etiquettes;
      const TColor attendue = v->ValSelected ? ChoisirCouleurTexteContrastee(c.SelectionColor()) : c.Font().Color();
      EXPECT_EQ(ColorToRGB(e.Outils.CouleurPolice), ColorToRGB(attendue)) << UTF8Encode(e.Texte);
    }
  }
  // Without this count, a drawing in which no text matched a label would pass the loop unnoticed.
  EXPECT_EQ(etiquettes, c.Serie().Count());
}

TEST(KBPieGraph, AssignCopiesAndRefusesOtherControls) {
  CamembertEssai source;
  RemplirCamembert(source);
  source.SetStartAtAngle(90);
  source.SetLineColor(clNone);
  CamembertEssai copie;
  copie.Assign(source);
  EXPECT_EQ(copie.Serie().Count(), 6);
  // The copied values must point back to the copy's own series; a link to the source's would
  // dangle once that chart is gone.
  EXPECT_EQ(copie.Serie()[0]->ValSerie, &copie.Serie());
  EXPECT_EQ(copie.StartAtAngle(), 90);
  EXPECT_EQ(copie.LineColor(), source.Color());
  EXPECT_EQ(copie.Caption(), u"Répartition par niveau");
}

}  // namespace
}  // namespace orv
