/*
 * Exercises a control that draws into a buffer and shows that buffer when it is painted.
 * ControleCompte counts drawings, signals and events, FormeControle puts it on a form that is
 * shown or not, and tests compare the counts after simulated messages, mouse moves and passing
 * time. Others replace the canvas with a recording one, or a metafile's, and look at which
 * operations were made with which tools. The GDI+ switch is shared by the whole program, so a test
 * that sets it also clears it.
 */
#include "ui/drawing/KBDoubleBufferedCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/rtl/ImageBmp.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DessinGdiPlus.h"

namespace orv {
namespace {

// Counts its drawings and the events it raises.
class ControleCompte : public TKBDoubleBufferedCtrl {
public:
  explicit ControleCompte(TComponent* AOwner) : TKBDoubleBufferedCtrl(AOwner) {
    // The handlers are set in the constructor so that the very first paint is already counted.
    OnEndUpdate = [this](TComponent&) { ++FinsMiseAJour; };
    OnRecreateBuffer = [this](TComponent&) { ++Reconstructions; };
  }
  int Dessins = 0;
  // The SignalerDessin calls, in order: 1 for the first paint, 0 for the others.
  std::vector<int> Signaux;
  int FinsMiseAJour = 0;
  int Reconstructions = 0;
  bool AntiAliasAuDessin = false;
  bool GraphicsAuDessin = false;

protected:
  void SignalerDessin(bool APremier) override { Signaux.push_back(APremier ? 1 : 0); }
  void DessinerContenu() override {
    ++Dessins;
    // Both answers are taken during the drawing, because they depend on the mode of that moment: a
    // test puts the switch back before it reads them.
    AntiAliasAuDessin = EstDessinAntiAlias();
    GraphicsAuDessin = Graphics() != nullptr;
    GetCanvasDessin().Brush().SetColor(clRed);
    // The right and bottom edges are excluded, so the square covers pixels 2 to 5. A test reads
    // pixel (3, 3) in the buffer to know that the drawing reached it.
    GetCanvasDessin().FillRect(Rect(2, 2, 6, 6));
  }
};

// A form with one control on it. With AMontrer false the form is never shown, so the control gets
// no paint and draws only when a test asks for it directly.
struct FormeControle {
  explicit FormeControle(bool AMontrer = true) : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(20, 20, 160, 100);
    Controle = new ControleCompte(Forme.get());
    Controle->SetParent(Forme.get());
    Controle->SetBounds(5, 5, 60, 40);
    if (AMontrer) {
      Forme->Show();
      TraiterEvenements();
    }
  }
  std::unique_ptr<TForm> Forme;
  // Owned by the form, which frees it; it must not be deleted here nor used once the form is gone.
  ControleCompte* Controle;
};

// Follows one control through its life: not ready before a first paint, then drawn once by it,
// then held back between BeginUpdate and EndUpdate.
TEST(KBDoubleBufferedCtrl, NothingIsDrawnBeforeTheFirstPaintNorWhileAnUpdateIsBracketed) {
  FormeControle f(false);
  ControleCompte& c = *f.Controle;
  c.Invalidate();
  c.Repaint();
  EXPECT_EQ(c.Dessins, 0);
  EXPECT_FALSE(c.Pret());

  f.Forme->Show();
  TraiterEvenements();
  EXPECT_TRUE(c.Pret());
  EXPECT_EQ(c.Dessins, 1);
  EXPECT_EQ(c.FinsMiseAJour, 1);  // the first paint, once
  // Repaint rebuilds at once; showing the buffer as it is does not.
  c.Repaint();
  EXPECT_EQ(c.Dessins, 2);
  EXPECT_EQ(c.FinsMiseAJour, 1);
  c.MontrerBuffer();
  EXPECT_EQ(c.Dessins, 2);

  const int dessins = c.Dessins;
  c.BeginUpdate();
  // Updates nest: two calls need two EndUpdate. The first one only brings the count from 2 to 1,
  // so neither a drawing nor an event comes from it.
  c.BeginUpdate();
  c.Invalidate();
  c.Repaint();
  TraiterEvenements();
  c.EndUpdate();
  TraiterEvenements();
  EXPECT_EQ(c.Dessins, dessins);
  EXPECT_EQ(c.FinsMiseAJour, 1);
  c.EndUpdate();
  // The last EndUpdate draws at once: no messages are processed between it and this check.
  EXPECT_EQ(c.Dessins, dessins + 1);
  EXPECT_EQ(c.FinsMiseAJour, 2);
  // Never below 0: an extra EndUpdate neither draws nor raises.
  c.EndUpdate();
  EXPECT_FALSE(c.EnMiseAJour());
  EXPECT_EQ(c.FinsMiseAJour, 2);
  EXPECT_EQ(c.Dessins, dessins + 1);
}

TEST(KBDoubleBufferedCtrl, AssurerPretLetsRepaintDrawBeforeAnyPaint) {
  FormeControle f;
  FormeControle cache(false);
  ControleCompte& c = *cache.Controle;
  c.Repaint();
  EXPECT_EQ(c.Dessins, 0);
  // Makes the control ready without a paint, on a form that is not shown.
  c.AssurerPret();
  c.Redessiner();
  c.RedessinerBuffer(c.ClientWidth(), c.ClientHeight());
  // Redessiner leaves the drawing for a later paint, which does not come here; the one drawing
  // counted is that of RedessinerBuffer.
  EXPECT_EQ(c.Dessins, 1);
  EXPECT_EQ(c.Reconstructions, 1);
  EXPECT_EQ(c.Buffer().Canvas().Pixels(3, 3), clRed);
}

// A resize starts a delay of 100 and a new one starts it again, so a series of resizes costs a
// single rebuild after the last of them.
TEST(KBDoubleBufferedCtrl, FiveResizesWithinTheDelayRebuildOnce) {
  AvancerTemps(0);
  FormeControle f;
  ControleCompte& c = *f.Controle;
  const int dessins = c.Dessins;
  // Sizes go from 63 by 41 to 75 by 45, with 15 units of time after each. The last resize is thus
  // already 15 old when the loop ends.
  for (int i = 1; i <= 5; ++i) {
    c.SetBounds(5, 5, 60 + i * 3, 40 + i);
    AvancerTemps(15);
  }
  // Brings the time since the last resize to 99. More than 100 has passed since the first one, so
  // a drawing here would mean that the delay was not started again.
  AvancerTemps(99 - 15);
  EXPECT_EQ(c.Dessins, dessins);
  AvancerTemps(1);
  EXPECT_EQ(c.Dessins, dessins + 1);
  EXPECT_EQ(c.BufferRect().Width(), 75);
  // The delay runs once: nothing more is drawn when time goes on without a resize.
  AvancerTemps(500);
  EXPECT_EQ(c.Dessins, dessins + 1);
  // The first paint signalled once, the rebuild after the resize as an
  // ordinary redrawing.
  EXPECT_EQ(c.Signaux, (std::vector<int>{1, 0}));
}

// The signal is sent at once, but the drawing waits: Redessiner marks the control, and the next
// paint rebuilds the buffer and clears the mark.
TEST(KBDoubleBufferedCtrl, RedessinerSignalsThenRebuildsAtTheNextPaint) {
  FormeControle f;
  ControleCompte& c = *f.Controle;
  const int dessins = c.Dessins;
  c.Redessiner();
  EXPECT_EQ(c.Signaux, (std::vector<int>{1, 0}));
  EXPECT_TRUE(c.Sale());
  TraiterEvenements();
  EXPECT_EQ(c.Dessins, dessins + 1);
  EXPECT_FALSE(c.Sale());

  // A printing canvas drew with its own font and size: the zone and the
  // font come back to the control's.
  c.RedessinerBuffer(300, 7);
  c.Buffer().Canvas().Font().SetSize(30);
  c.ReinitialiserZoneDessin();
  EXPECT_EQ(c.BufferRect(), Rect(0, 0, c.Width(), c.Height()));
  EXPECT_EQ(c.Buffer().Canvas().Font().Size(), c.Font().Size());
}

// The rectangle and the bitmap have different limits. A width of 0 gives an empty rectangle but a
// bitmap of 1, and a height of -3 also gives 1. A width of 70000 gives 65535 for the rectangle and
// the smaller platform limit for the bitmap.
TEST(KBDoubleBufferedCtrl, BufferSizesAreClamped) {
  struct Cas {
    int W, H, LargeurRect, LargeurBuffer, HauteurBuffer;
  };
  // The rectangle takes 0..65535; the bitmap no more than the platform's
  // bitmaps allow on a side.
  const Cas cas[] = {{0, -3, 0, 1, 1}, {70000, 10, 65535, kCoteBmpMax, 10}, {12, 7, 12, 12, 7}};
  FormeControle f(false);
  for (const Cas& k : cas) {
    f.Controle->RedessinerBuffer(k.W, k.H);
    EXPECT_EQ(f.Controle->BufferRect().Width(), k.LargeurRect) << k.W;
    EXPECT_EQ(f.Controle->Buffer().Width(), k.LargeurBuffer) << k.W;
    EXPECT_EQ(f.Controle->Buffer().Height(), k.HauteurBuffer) << k.H;
  }
}

// Three situations in turn: an ordinary buffer is drawn smoothly with a Graphics, a metafile is
// not, and neither is a buffer while the program's switch is on. RedessinerBuffer draws at once,
// so the recorded answers belong to the mode just set.
TEST(KBDoubleBufferedCtrl, AntiAliasingFollowsTheProgramSwitchAndMetafiles) {
  FormeControle f(false);
  ControleCompte& c = *f.Controle;
  c.RedessinerBuffer(20, 20);
  EXPECT_TRUE(c.AntiAliasAuDessin);
  EXPECT_TRUE(c.GraphicsAuDessin);

  TMetafile image;
  TMetafileCanvas meta(image);
  c.SetModeImpression(&meta);
  EXPECT_TRUE(c.EstDessinMetafile());
  EXPECT_TRUE(c.EstDessinMetafileOuImpression());
  EXPECT_FALSE(c.EstDessinAntiAlias());
  c.RedessinerBuffer(20, 20);
  EXPECT_FALSE(c.GraphicsAuDessin);
  // The canvas is a local declared after the form and is destroyed before it, so the control must
  // let go of it first.
  c.SetModeImpression(nullptr);

  RestrictionsApiWindows().SansGDIPlus = true;
  c.RedessinerBuffer(20, 20);
  // Cleared before the checks, so that a failing one cannot leave the switch on for the following
  // tests.
  RestrictionsApiWindows().SansGDIPlus = false;
  EXPECT_FALSE(c.AntiAliasAuDessin);
  EXPECT_FALSE(c.GraphicsAuDessin);
}

// The canvas operations of a recording, with the pen width and brush style
// they were made with.
std::vector<TEnregistrementCanvas> Operations(const TCanvasEnregistreur& ACanvas, TOperationCanvas AOperation) {
  std::vector<TEnregistrementCanvas> r;
  for (const TEnregistrementCanvas& e : ACanvas.Enregistrements())
    if (e.Operation == AOperation) r.push_back(e);
  return r;
}

// Without smooth drawing the canvas cannot do everything: Windows draws dashed lines only with a
// pen of width 1, and a plain brush has no opacity. The pen is narrowed for the operation and the
// fill becomes a hatch that lets the background through.
TEST(KBDoubleBufferedCtrl, PlainDrawingNarrowsDashedPensAndHatchesTranslucentFills) {
  FormeControle f(false);
  ControleCompte& c = *f.Controle;
  const TPoint triangle[] = {{2, 2}, {20, 4}, {8, 18}};
  // A metafile, then the program's switch on an ordinary canvas.
  TMetafile image;
  TMetafileCanvas meta(image);
  TCanvasEnregistreur simple;
  for (int cas = 0; cas < 2; ++cas) {
    TCanvasEnregistreur& canvas = cas == 0 ? static_cast<TCanvasEnregistreur&>(meta) : simple;
    if (cas == 0)
      c.SetModeImpression(&meta);
    else
      c.SetCanvasDessin(&simple), RestrictionsApiWindows().SansGDIPlus = true;
    EXPECT_FALSE(c.EstDessinAntiAlias()) << cas;
    canvas.Pen().SetStyle(psDash);
    canvas.Pen().SetWidth(3);
    c.DeplacerVers(1, 1);
    c.TracerVers(30, 10);
    // The same triangle twice: opacity 80 is drawn with the diagonal hatch, opacity 0 with the
    // solid brush. Zero thus means an ordinary opaque fill and not an invisible one.
    c.DessinerPolygone(triangle, 80, kHachurePleine);
    c.DessinerPolygone(triangle, 0, kHachurePleine);
    // Everything is put back before the checks, for both passes, whichever of the two settings was
    // made.
    RestrictionsApiWindows().SansGDIPlus = false;
    c.SetModeImpression(nullptr);
    c.SetCanvasDessin(nullptr);

    const auto lignes = Operations(canvas, TOperationCanvas::LineTo);
    // DeplacerVers draws nothing, so one line is recorded. Its width is the one in force at the
    // time of the operation; the canvas itself is back to 3 afterwards.
    ASSERT_EQ(lignes.size(), 1u) << cas;
    EXPECT_EQ(lignes[0].Outils.EpaisseurPlume, 1) << cas;
    EXPECT_EQ(canvas.Pen().Width(), 3) << cas;  // the pen is put back
    const auto polygones = Operations(canvas, TOperationCanvas::Polygon);
    ASSERT_EQ(polygones.size(), 2u) << cas;
    EXPECT_EQ(polygones[0].Outils.StyleBrosse, bsFDiagonal) << cas;
    EXPECT_EQ(polygones[1].Outils.StyleBrosse, bsSolid) << cas;
    EXPECT_EQ(canvas.Brush().Style(), bsSolid) << cas;
    EXPECT_EQ(c.PremierPointPolygone(), (TPoint{2, 2})) << cas;
  }

  // Switch off: a smooth fill with the opacity.
  TCanvasEnregistreur lisse;
  c.SetCanvasDessin(&lisse);
  ASSERT_TRUE(c.EstDessinAntiAlias());
  c.DessinerPolygone(triangle, 80, kHachurePleine);
  c.SetCanvasDessin(nullptr);
  // Smooth drawing goes through GDI+ and leaves no plain polygon behind. The opacity 80 becomes
  // the alpha of the brush unchanged.
  EXPECT_TRUE(Operations(lisse, TOperationCanvas::Polygon).empty());
  const auto dessins = Operations(lisse, TOperationCanvas::DessinGP);
  ASSERT_FALSE(dessins.empty());
  EXPECT_EQ(dessins[0].DessinGP->Operation, TOperationGP::FillPolygon);
  EXPECT_EQ(dessins[0].DessinGP->Brush.Couleur().GetA(), 80);
}

// A slice or an arc is given twice, by two points for the plain canvas and by angles for GDI+. In
// a square of 40 with its centre at (20, 20), the point (40, 20) is angle 0 and (20, 0) is -90,
// since angles grow clockwise.
TEST(KBDoubleBufferedCtrl, SlicesAndArcsFollowTheSameRulesAsTheOtherShapes) {
  FormeControle f(false);
  ControleCompte& c = *f.Controle;
  const TRect r = Rect(0, 0, 40, 40);
  TCanvasEnregistreur simple;
  c.SetCanvasDessin(&simple);
  RestrictionsApiWindows().SansGDIPlus = true;
  simple.Pen().SetStyle(psDot);
  simple.Pen().SetWidth(2);
  c.DessinerCamembert(r, TPoint{40, 20}, TPoint{20, 0}, 0, -90, 80, kHachurePleine);
  c.DessinerArc(r, TPoint{40, 20}, TPoint{20, 0}, 0, -90);
  RestrictionsApiWindows().SansGDIPlus = false;
  const auto parts = Operations(simple, TOperationCanvas::Pie);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].Outils.StyleBrosse, bsFDiagonal);
  EXPECT_EQ(parts[0].Points, (std::vector<TPoint>{{40, 20}, {20, 0}}));
  EXPECT_EQ(simple.Brush().Style(), bsSolid);
  const auto arcs = Operations(simple, TOperationCanvas::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].Outils.EpaisseurPlume, 1);
  EXPECT_EQ(simple.Pen().Width(), 2);

  // Smooth: the slice filled with the opacity then outlined, the arc by
  // its angles; a clear pen draws no outline.
  TCanvasEnregistreur lisse;
  c.SetCanvasDessin(&lisse);
  // The points are left at zero because smooth drawing uses the angles alone; here they would give
  // no usable slice.
  c.DessinerCamembert(r, TPoint{}, TPoint{}, 0, -90, 80, kHachurePleine);
  c.DessinerArc(r, TPoint{}, TPoint{}, 30, 45);
  // With a clear pen the second slice is filled and not outlined, so the list below ends with a
  // FillPie that has no DrawPie after it.
  lisse.Pen().SetStyle(psClear);
  c.DessinerCamembert(r, TPoint{}, TPoint{}, 0, -90, 0, kHachurePleine);
  c.SetCanvasDessin(nullptr);
  std::vector<TOperationGP> ops;
  for (const TEnregistrementCanvas& e : Operations(lisse, TOperationCanvas::DessinGP))
    ops.push_back(e.DessinGP->Operation);
  EXPECT_EQ(ops, (std::vector<TOperationGP>{TOperationGP::FillPie, TOperationGP::DrawPie, TOperationGP::DrawArc,
                                            TOperationGP::FillPie}));
  const auto gp = Operations(lisse, TOperationCanvas::DessinGP);
  EXPECT_EQ(gp[0].DessinGP->Brush.Couleur().GetA(), 80);
  EXPECT_EQ(gp[2].DessinGP->StartAngle, 30);
  EXPECT_EQ(gp[2].DessinGP->SweepAngle, 45);
  EXPECT_TRUE(Operations(lisse, TOperationCanvas::Pie).empty());
}

// One hosted control in (10, 10, 30, 20) that writes down what it is asked.
class ControlesEnregistres : public TControlesHeberges {
public:
  std::vector<std::string> Journal;
  int Nombre() const override { return 1; }
  void PreparerDessin(TPoint) override { Journal.push_back("caches"); }
  void DefinirOrigine(TPoint) override {}
  void DessinerVisibles(TCanvas&, TSize) override { Journal.push_back("dessines"); }
  // The left and top edges belong to the control, the right and bottom ones do not: (10, 10) is
  // inside, (30, 20) outside. -1 means no control there.
  int ControleEn(int AX, int AY, bool) const override { return AX >= 10 && AX < 30 && AY >= 10 && AY < 20 ? 0 : -1; }
  void MouseDown(int, TShiftState, int, int) override { Journal.push_back("appui"); }
  void MouseMove(int, TShiftState, int, int) override { Journal.push_back("deplacement"); }
  void DessinerSurvol(int, TSize) override { Journal.push_back("survol"); }
  void Click(int) override { Journal.push_back("clic"); }
  String Hint(int, int, int) const override { return u"Bouton"; }
};

// Adds the host's own drawing to the journal of the hosted controls, so that one list shows the
// order of both. HintShow is made public for the test to call.
class HoteEssai : public ControleCompte {
public:
  using ControleCompte::ControleCompte;
  using ControleCompte::HintShow;
  ControlesEnregistres* Controles = nullptr;

protected:
  void DessinerContenu() override {
    if (Controles) Controles->Journal.push_back("contenu");
    ControleCompte::DessinerContenu();
  }
};

TEST(KBDoubleBufferedCtrl, HostedControlsAreHiddenBeforeTheContentDrawnAfterAndHearTheMouse) {
  AvancerTemps(0);
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(20, 20, 160, 100);
  auto* hote = new HoteEssai(forme.get());
  hote->SetParent(forme.get());
  hote->SetBounds(5, 5, 60, 40);
  ControlesEnregistres controles;
  hote->Controles = &controles;
  hote->SetControlesHeberges(&controles);
  forme->Show();
  TraiterEvenements();
  // Showing the form has already drawn once; the journal is emptied so that only the resize is
  // seen.
  controles.Journal.clear();

  hote->SetBounds(5, 5, 70, 45);
  AvancerTemps(100);
  // Hosted controls are prepared before the content and drawn after it, so the content cannot
  // cover them.
  EXPECT_EQ(controles.Journal, (std::vector<std::string>{"caches", "contenu", "dessines"}));

  controles.Journal.clear();
  SimulerSouris(*hote, ActionSouris::Deplacement, mbLeft, TPoint{15, 15});
  // Entering the hosted control draws its hover state. The second move stays inside the same
  // control and brings no new hover drawing.
  EXPECT_EQ(controles.Journal, (std::vector<std::string>{"deplacement", "survol"}));
  SimulerSouris(*hote, ActionSouris::Deplacement, mbLeft, TPoint{16, 15});
  EXPECT_EQ(controles.Journal, (std::vector<std::string>{"deplacement", "survol", "deplacement"}));
  controles.Journal.clear();
  SimulerClic(*hote, TPoint{16, 15});
  EXPECT_EQ(controles.Journal, (std::vector<std::string>{"appui", "clic"}));

  THintInfo info;
  info.CursorPos = TPoint{50, 30};
  hote->HintShow(info);
  // (50, 30) lies outside the hosted control, so no hint text is given; (12, 12) lies inside it.
  EXPECT_TRUE(info.HintStr.empty());
  info.CursorPos = TPoint{12, 12};
  hote->HintShow(info);
  EXPECT_EQ(info.HintStr, u"Bouton");
  EXPECT_EQ(info.ReshowTimeout, 200);
  // The hosted controls are declared after the form and destroyed before it, so the host must be
  // detached from them first.
  hote->SetControlesHeberges(nullptr);
}

TEST(KBDoubleBufferedCtrl, ValeurAuDpiFollowsTheScale) {
  FormeControle f(false);
  f.Controle->ChangeScale(144, 96);
  // The scale goes from 96 to 144, so 8 becomes 8 * 144 / 96 = 12.
  EXPECT_EQ(f.Controle->ValeurAuDPI(8), 12);
}

}  // namespace
}  // namespace orv
