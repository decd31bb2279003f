/*
 * Drives a whole chart control inside a shown form with simulated mouse, wheel, keyboard and hint
 * input, then checks its state, its events and its pixels. The fixture builds a chart with known
 * values and can narrow it until a given number of abscissae fit, which brings up the scroll bar.
 * Layout is settled by painting, and selection events go through the message queue, so the tests
 * run TraiterEvenements before reading results that depend on either. Simulated time decides
 * whether two clicks make a pair.
 */
#include "ui/charts/KBGraphiques.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {
namespace {

// Opens MouseDown to the tests, so that a press can be sent without running the message loop.
class GraphiqueEssai : public TKBGraphique {
public:
  using TKBGraphique::MouseDown;
  using TKBGraphique::TKBGraphique;
};

// A shown form holding a chart of 20 abscissae and two bar series, bars
// between 20 and 100 pixels wide.
struct FormeGraphique {
  explicit FormeGraphique(int ALargeur = 1400) : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(0, 0, ALargeur, 420);
    // The form is the owner and frees the chart, so Graphe is a plain pointer that is valid as
    // long as Forme.
    Graphe = new GraphiqueEssai(Forme.get());
    Graphe->SetBounds(0, 0, ALargeur, 400);
    // Replaces the default title and axis texts, which are not empty, so that they do not weigh on
    // the layout under test.
    Graphe->GraphStrings().SetTitle(u"");
    Graphe->GraphStrings().SetAbsString(u"");
    Graphe->GraphStrings().SetOrdString(u"");
    Graphe->GraphDrawOptions().SetShowLegend(false);
    Graphe->GraphBarSizes().SetMinMaxSize(20, 100);
    const TColor couleurs[] = {clRed, clBlue};
    for (int s = 0; s < 2; ++s) {
      TSerie* serie = Graphe->AddSerie(s == 0 ? u"Lundi" : u"Mardi", couleurs[s], skBars);
      // The value at index i of serie s is 10 + i + 5 * s, so index 2 holds 12 in the first serie
      // and 17 in the second. The first serie's values bear the name of the serie itself, which
      // the hint test relies on.
      for (int i = 0; i < 20; ++i) serie->AddValue(s == 0 ? u"Lundi" : u"Jour", 10 + i + 5 * s);
    }
    Graphe->SetParent(Forme.get());
    Forme->Show();
    TraiterEvenements();
  }
  // The largest chart width at which only AVisibles abscissae fit.
  void Retrecir(int AVisibles) {
    // Bisection on the width: bas is a width where few enough abscissae fit, haut one where too
    // many do. The chart must therefore start wide enough to show more than AVisibles, and the
    // count must not fall as the width grows. It ends when the two are one pixel apart.
    int bas = 100, haut = Graphe->Width();
    while (haut - bas > 1) {
      const int milieu = (bas + haut) / 2;
      Largeur(milieu);
      (Graphe->VisibleCount() <= AVisibles ? bas : haut) = milieu;
    }
    // The last width tried may have been the one that is too large, so the result is applied
    // again.
    Largeur(bas);
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(Graphe->VisibleCount(), AVisibles);
  }
  void Largeur(int ALargeur) {
    Graphe->SetBounds(0, 0, ALargeur, 400);
    // The count of visible abscissae follows from painting, so a new width needs a repaint before
    // it is read.
    Graphe->Repaint();
    TraiterEvenements();
  }
  // The middle of a bar of abscissa AI (from 0) of serie AS.
  TPoint Barre(int AS, int AI) const {
    // Uses the enlarged hit rectangle, so that even a flat bar has a middle that can be clicked.
    const TRect r = Graphe->Series()[AS]->Items(AI)->ValRectMin();
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  std::unique_ptr<TForm> Forme;
  GraphiqueEssai* Graphe;
};

// Width of a scroll bar's arrow button at 96 DPI. The bar starts this much left of the plot and
// ends this much right of it, so that the track between the buttons lines up with the plot.
int Cote() { return GetSystemMetricsForDpi(SM_CXHSCROLL, 96); }

TEST(KBGraphiques, ScrollBarOnlyWhenAbscissaeDoNotFit) {
  FormeGraphique f;
  TKBGraphique& g = *f.Graphe;
  EXPECT_EQ(g.VisibleCount(), 20);
  EXPECT_FALSE(g.ScrollBar().Visible());
  EXPECT_EQ(g.ScrollBandHeight(), 0);

  f.Retrecir(8);
  const TKBScrollBar& barre = g.ScrollBar();
  ASSERT_TRUE(barre.Visible());
  // The track lies under the plot.
  EXPECT_EQ(barre.Margins().Left(), g.PlotRect().Left - Cote());
  EXPECT_EQ(barre.Margins().Right(), g.Width() - g.PlotRect().Right - Cote());
  EXPECT_EQ(barre.Left(), g.PlotRect().Left - Cote());
  // Max is the index of the last of the 20 abscissae, not the last useful position. With a page of
  // 8 the bar can go no further than 19 - 8 + 1 = 12.
  EXPECT_EQ(barre.Max(), 19);
  EXPECT_EQ(barre.PageSize(), 8);
  EXPECT_EQ(barre.Position(), 0);
  // The plot stops above the scroll band.
  EXPECT_LT(g.PlotRect().Bottom, barre.Top());
  EXPECT_EQ(g.ScrollBandHeight(), barre.Height() + 1 + 1);

  // Widened again, everything fits and the bar goes.
  g.SetBounds(0, 0, 1400, 400);
  g.Repaint();
  TraiterEvenements();
  EXPECT_EQ(g.VisibleCount(), 20);
  EXPECT_FALSE(barre.Visible());
}

TEST(KBGraphiques, ScrollingTheBarMovesTheWindowWithoutEchoes) {
  FormeGraphique f;
  f.Retrecir(8);
  TKBGraphique& g = *f.Graphe;
  TKBScrollBar& barre = g.ScrollBar();
  // With 8 of 20 abscissae visible the window can start at 12 at the latest. A position of 15 is
  // therefore brought back to 12 in the chart and in the bar, which must agree after the exchange.
  struct Cas {
    int position, premiere, barre;
  } cas[] = {{3, 3, 3}, {12, 12, 12}, {15, 12, 12}, {0, 0, 0}};
  for (const Cas& c : cas) {
    barre.SetPosition(c.position);
    TraiterEvenements();
    EXPECT_EQ(g.FirstVisible(), c.premiere) << c.position;
    EXPECT_EQ(barre.Position(), c.barre) << c.position;
  }
  // The wheel moves it by one, Ctrl aside.
  SimulerMolette(g, -120, TPoint{200, 100});
  EXPECT_EQ(g.FirstVisible(), 0);
  SimulerMolette(g, 120, TPoint{200, 100});
  EXPECT_EQ(g.FirstVisible(), 1);
  EXPECT_EQ(barre.Position(), 1);
}

TEST(KBGraphiques, CtrlWheelSizesTheBarsAndCtrlZeroPutsThemBack) {
  FormeGraphique f;
  TKBGraphique& g = *f.Graphe;
  // The limits start at 20 and 100. Turning the wheel with Ctrl makes both the same, one pixel per
  // notch, so three notches end at 23 and 23.
  for (int i = 0; i < 3; ++i) SimulerMolette(g, 120, TPoint{200, 100}, {ssCtrl});
  EXPECT_EQ(g.GraphBarSizes().MinSize(), 23);
  EXPECT_EQ(g.GraphBarSizes().MaxSize(), 23);
  SimulerMolette(g, -120, TPoint{200, 100}, {ssCtrl});
  EXPECT_EQ(g.GraphBarSizes().MinSize(), 22);
  // Keys go to the focused control, so the chart needs the focus before Ctrl+0 is simulated.
  g.SetFocus();
  SimulerTouche(0x30, {ssCtrl});
  EXPECT_EQ(g.GraphBarSizes().MinSize(), 20);
  EXPECT_EQ(g.GraphBarSizes().MaxSize(), 100);
  // Saved again from the limits of the next turn.
  SimulerMolette(g, -120, TPoint{200, 100}, {ssCtrl});
  SimulerTouche(VK_NUMPAD0, {ssCtrl});
  EXPECT_EQ(g.GraphBarSizes().MinSize(), 20);
  EXPECT_EQ(g.GraphBarSizes().MaxSize(), 100);
}

TEST(KBGraphiques, CtrlRSwitchesTheBarStyleOnlyWithAutomaticRange) {
  FormeGraphique f;
  TKBGraphique& g = *f.Graphe;
  g.SetFocus();
  SimulerTouche(0x52, {ssCtrl});
  EXPECT_EQ(g.GraphDrawOptions().DrawBarStyle(), TGraphDrawOptions::bsRepartition);
  SimulerTouche(0x52, {ssCtrl});
  EXPECT_EQ(g.GraphDrawOptions().DrawBarStyle(), TGraphDrawOptions::bsHistogram);
  // With a fixed range the key must do nothing: a working third press would have given
  // bsRepartition again.
  g.GraphAxisOptions().SetAutoOrds(false);
  SimulerTouche(0x52, {ssCtrl});
  EXPECT_EQ(g.GraphDrawOptions().DrawBarStyle(), TGraphDrawOptions::bsHistogram);
}

TEST(KBGraphiques, HintOnAValue) {
  FormeGraphique f;
  TKBGraphique& g = *f.Graphe;
  struct Cas {
    int serie;
    const char16_t* texte;
  } cas[] = {
      // Serie and value both named Lundi: two lines.
      {0, u"Lundi\r\n12"},
      {1, u"Mardi\r\nJour\r\n17"},
  };
  for (const Cas& c : cas) {
    const auto bulle = SimulerInfoBulle(g, f.Barre(c.serie, 2));
    ASSERT_TRUE(bulle.has_value()) << c.serie;
    EXPECT_EQ(bulle->Texte, c.texte);
  }
  // The handler can suppress the hint through AMontrer or replace its text. Here values named Jour
  // show nothing and the others show the new text.
  g.OnValueHint = [](TKBGraphique&, TSerie*, TGraphValue& AValeur, bool& AMontrer, String& AHint) {
    AMontrer = AValeur.ValName != u"Jour";
    AHint = u"Autre";
  };
  EXPECT_FALSE(SimulerInfoBulle(g, f.Barre(1, 2)).has_value());
  const auto autre = SimulerInfoBulle(g, f.Barre(0, 2));
  ASSERT_TRUE(autre.has_value());
  EXPECT_EQ(autre->Texte, u"Autre");
}

TEST(KBGraphiques, RightArrowOnTheLastVisibleAbscissaScrolls) {
  FormeGraphique f;
  f.Retrecir(8);
  TKBGraphique& g = *f.Graphe;
  std::vector<int> selections;
  g.OnAbsSelectionEvent = [&](TKBGraphique&, int32_t AAbs) { selections.push_back(AAbs); };
  // Stays empty if the key handler is never called; otherwise it holds the number of selections
  // reported by then.
  std::optional<size_t> pendantTouche;
  g.OnKeyDown = [&](TComponent&, Word&, TShiftState) { pendantTouche = selections.size(); };
  // AbscissaX counts from 0 and SelectedAbscissa from 1, so index 7, the last of the eight
  // visible, is selected as 8. The point is near the top of the plot, clear of the bars, because a
  // click on a bar would clear the selection.
  SimulerClic(g, TPoint{g.AbscissaX(7, true) + 3, g.PlotRect().Top + 5});
  TraiterEvenements();
  ASSERT_EQ(g.SelectedAbscissa(), 8);
  ASSERT_EQ(selections, std::vector<int>{8});

  SimulerTouche(VK_RIGHT);
  ASSERT_TRUE(pendantTouche.has_value());
  // The selection event waits until the key handler has returned.
  EXPECT_EQ(*pendantTouche, 1u);
  TraiterEvenements();
  // Abscissa 9 has index 8, just outside a window of 0 to 7, so the window moves by one. Going
  // back to 8 needs no scrolling, as it is still visible.
  EXPECT_EQ(g.FirstVisible(), 1);
  EXPECT_EQ(g.SelectedAbscissa(), 9);
  EXPECT_EQ(selections, (std::vector<int>{8, 9}));
  SimulerTouche(VK_LEFT);
  TraiterEvenements();
  EXPECT_EQ(g.SelectedAbscissa(), 8);
  EXPECT_EQ(g.FirstVisible(), 1);

  // A click left of the axis clears the selection.
  SimulerClic(g, TPoint{g.AxisX() - 3, g.PlotRect().Top + 5});
  EXPECT_EQ(g.SelectedAbscissa(), -1);
  // From no selection, Right selects the first visible abscissa.
  SimulerTouche(VK_RIGHT);
  EXPECT_EQ(g.SelectedAbscissa(), g.FirstVisible() + 1);
}

TEST(KBGraphiques, ClickOnAValueClearsTheSelection) {
  FormeGraphique f;
  TKBGraphique& g = *f.Graphe;
  // A selection has to exist first, or the check for -1 after the click would prove nothing.
  ASSERT_TRUE(g.SelectAbs(4));
  std::vector<String> clics;
  g.OnValueLClick = [&](TKBGraphique&, TSerie* ASerie, TGraphValue&, int32_t, int32_t) {
    clics.push_back(ASerie->SerieName);
  };
  g.OnValueRClick = [&](TKBGraphique&, TSerie* ASerie, TGraphValue&, int32_t, int32_t) {
    clics.push_back(u"droit " + ASerie->SerieName);
  };
  SimulerClic(g, f.Barre(1, 5));
  EXPECT_EQ(g.SelectedAbscissa(), -1);
  SimulerClic(g, f.Barre(0, 5), mbRight);
  EXPECT_EQ(clics, (std::vector<String>{u"Mardi", u"droit Lundi"}));
}

TEST(KBGraphiques, DoubleClickAtRestOnAValue) {
  struct Cas {
    // Half the system's double-click time must give a pair; 50 milliseconds beyond it must not.
    uint64_t ecart;
    int doubles;
  } cas[] = {{GetDoubleClickTime() / 2, 1}, {GetDoubleClickTime() + 50, 0}};
  for (const Cas& c : cas) {
    FormeGraphique f;
    TKBGraphique& g = *f.Graphe;
    int doubles = 0;
    g.OnValueDblClick = [&](TKBGraphique&, TSerie*, TGraphValue&, int32_t, int32_t) { ++doubles; };
    const TPoint p = f.Barre(0, 3);
    AvancerTemps(1000);
    SimulerClic(g, p);
    AvancerTemps(c.ecart);
    SimulerClic(g, p);
    EXPECT_EQ(doubles, c.doubles) << c.ecart;
    // A third click right after: a pair that made a double click is over,
    // a click too late is the first of a new pair.
    AvancerTemps(10);
    SimulerClic(g, p);
    // Both cases end at one double click, for different reasons: in the first the pair was already
    // complete and the third click starts afresh, in the second it follows the late click by 10
    // milliseconds and completes a pair.
    EXPECT_EQ(doubles, 1) << c.ecart;
  }
}

TEST(KBGraphiques, DragShowsTheCrosshairUntilTheRelease) {
  FormeGraphique f;
  TKBGraphique& g = *f.Graphe;
  String texte;
  g.OnTargetTextEvent = [&](TKBGraphique&, int32_t, int32_t, double, double, String& ATexte) { texte = ATexte; };
  const TPoint depart{g.AbscissaX(2, true) + 5, g.PlotRect().Top + 40};
  // Within the double-click distance: no crosshair.
  SimulerSouris(g, ActionSouris::Appui, mbLeft, depart);
  // One pixel is within the tolerance for a double click, so this still counts as a press at rest
  // and not as a drag.
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, TPoint{depart.X + 1, depart.Y});
  EXPECT_FALSE(g.TargetShown());
  const TPoint arrivee{depart.X + 60, depart.Y + 30};
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, arrivee);
  EXPECT_TRUE(g.TargetShown());
  // The text comes from the pointer position converted back to chart units, with one decimal for
  // both axes.
  EXPECT_EQ(texte, Format(u"%.1f / %.1f", {g.XToAbscissa(arrivee.X), g.YToValue(arrivee.Y)}));
  EXPECT_NE(texte.find(u" / "), String::npos);
  // The dashed lines are on the window, not in the buffer.
  const auto ecran = CaptureControle(g);
  // Reads a pixel in the pointer's column near the top of the plot, well away from the pointer
  // itself, where just the vertical line can have put this grey. The same pixel must have lost it
  // after the release.
  EXPECT_EQ(ecran->Canvas().Pixels(arrivee.X, g.PlotRect().Top + 2), RGB(192, 192, 192));
  SimulerSouris(g, ActionSouris::Relache, mbLeft, arrivee);
  EXPECT_FALSE(g.TargetShown());
  EXPECT_NE(CaptureControle(g)->Canvas().Pixels(arrivee.X, g.PlotRect().Top + 2), RGB(192, 192, 192));
}

TEST(KBGraphiques, HoverOutlinesTheSerie) {
  FormeGraphique f;
  TKBGraphique& g = *f.Graphe;
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, f.Barre(1, 4), {});
  EXPECT_EQ(g.HighlightedSerie(), g.Series()[1]);
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, TPoint{2, 2}, {});
  EXPECT_EQ(g.HighlightedSerie(), nullptr);
  // The highlight is already gone at this point, so the null result below shows that hovering no
  // longer sets one.
  g.HighlightSerieOnHover = false;
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, f.Barre(1, 4), {});
  EXPECT_EQ(g.HighlightedSerie(), nullptr);
}

// The selected abscissa changes at once, while its event travels as a queued message. Leaving the
// block destroys the form and the chart before the loop runs, and the pending message must then
// reach no handler.
TEST(KBGraphiques, AQueuedSelectionDiesWithTheChart) {
  int selections = 0;
  {
    FormeGraphique f;
    f.Graphe->OnAbsSelectionEvent = [&](TKBGraphique&, int32_t) { ++selections; };
    // Pressed without running the loop: the message is still queued.
    const TPoint p = f.Barre(0, 1);
    f.Graphe->MouseDown(mbLeft, {}, p.X, p.Y);
    // Index 1 is abscissa 2, which confirms that the press took effect and that there is an event
    // to wait for.
    ASSERT_EQ(f.Graphe->SelectedAbscissa(), 2);
  }
  TraiterEvenements();
  EXPECT_EQ(selections, 0);
}

// Compares the rendered control with a stored image, so an intended change to the drawing also
// needs a new reference. Pending events run first, so that the capture shows the selection and the
// scroll bar in their final state.
TEST(KBGraphiques, ReferenceWithScrollBarAndSelection) {
  FormeGraphique f(700);
  f.Retrecir(8);
  ASSERT_TRUE(f.Graphe->SelectAbs(3));
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Graphe), "graphique-defilement-selection"));
}

}  // namespace
}  // namespace orv
