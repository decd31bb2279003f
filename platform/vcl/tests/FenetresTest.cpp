/*
 * Drives real forms through the test message loop and checks modal runs, closing, show and hide
 * steps, placement, mouse dragging, fades, frame styles, stacking order and first-show positions.
 * Forms act on the loop, so a test calls TraiterEvenements before it reads what the toolkit
 * reports back. ShowModal blocks, so what must happen during a modal run is posted to the loop
 * beforehand. Screen and Application are shared by the whole program, while most forms are locals
 * of their test. The last tests compare a painted picture with one stored reference, first in this
 * program and then in a child program under Xvfb.
 */
#include <gmock/gmock.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A control that counts its clicks and may run something on each.
class FenetresBouton : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Clics = 0;
  // Runs inside Click, after the count has gone up; left empty, the click is only counted.
  std::function<void()> Action;

protected:
  void Click() override {
    ++Clics;
    if (Action) Action();
  }
};

// The fixed 60 x 24 size is what lets the tests click at (5, 5), in the button's own coordinates,
// and be sure to hit it.
FenetresBouton& NouveauBouton(TCustomForm& AForme) {
  auto& bouton = Creer<FenetresBouton>(AForme);
  bouton.SetParent(&AForme);
  bouton.SetBounds(10, 10, 60, 24);
  return bouton;
}

TEST(TCustomForm, ShowModalDisablesTheOtherFormsUntilAButtonSetsTheModalResult) {
  TForm principale(nullptr);
  principale.SetBounds(20, 20, 200, 150);
  FenetresBouton& autre = NouveauBouton(principale);
  principale.Show();
  TraiterEvenements();
  TForm dialogue(nullptr);
  dialogue.SetBounds(60, 60, 160, 100);
  FenetresBouton& oui = NouveauBouton(dialogue);
  oui.Action = [&] { dialogue.SetModalResult(mrYes); };

  bool principaleActive = true;
  // Posted before ShowModal because that call returns only when the run ends; the task is executed
  // by the modal loop. The click on the main form's button must be lost, and the one on the
  // dialogue's button sets mrYes, which ends the run.
  BoucleEssais().Poster([&] {
    principaleActive = principale.Enabled();
    EXPECT_TRUE(dialogue.FormState().Contient(fsModal));
    SimulerClic(autre, TPoint{5, 5});
    SimulerClic(oui, TPoint{5, 5});
  });
  EXPECT_EQ(dialogue.ShowModal(), mrYes);
  EXPECT_FALSE(principaleActive);
  EXPECT_EQ(autre.Clics, 0);
  EXPECT_EQ(oui.Clics, 1);
  EXPECT_FALSE(dialogue.Visible());
  EXPECT_FALSE(dialogue.EstModale());
  EXPECT_TRUE(principale.Enabled());
  EXPECT_EQ(Screen().ActiveForm(), &principale);
  // A visible form cannot be made modal.
  EXPECT_THROW(principale.ShowModal(), EInvalidOperation);

  // Closing a modal form answers mrCancel once it agrees to close.
  int refus = 1;
  // The first close finds refus at 1, is refused and leaves 0; the second finds 0, is allowed and
  // leaves -1. A final -1 therefore proves that the question was asked exactly twice.
  dialogue.OnCloseQuery = [&](TComponent&, bool& APeutFermer) { APeutFermer = refus-- <= 0; };
  BoucleEssais().Poster([&] { dialogue.Close(); });
  // The second attempt goes through the system command, so both ways of closing have to ask
  // OnCloseQuery.
  BoucleEssais().Poster([&] { dialogue.SysCommand(SC_CLOSE); });
  EXPECT_EQ(dialogue.ShowModal(), mrCancel);
  EXPECT_EQ(refus, -1);
}

TEST(TCustomForm, NestedModalRunsStackAndEachGivesBackOnlyWhatItDisabled) {
  TForm principale(nullptr);
  principale.Show();
  TForm premier(nullptr), second(nullptr);
  // Each flag starts at the opposite of what is expected, so a task that never ran fails the test.
  bool premierPendant = true, principalePendant = true, premierApres = false, principaleApres = true;
  // The outer task runs in the loop of premier. It posts the inner task first, then blocks in
  // second.ShowModal, whose own loop runs that inner task while both other forms are disabled.
  BoucleEssais().Poster([&] {
    BoucleEssais().Poster([&] {
      premierPendant = premier.Enabled();
      principalePendant = principale.Enabled();
      second.SetModalResult(mrOk);
    });
    EXPECT_EQ(second.ShowModal(), mrOk);
    // The inner run has ended: premier, which it disabled, is enabled again, but principale stays
    // disabled because the outer run, still going, had disabled it.
    premierApres = premier.Enabled();
    principaleApres = principale.Enabled();
    premier.SetModalResult(mrNo);
  });
  EXPECT_EQ(premier.ShowModal(), mrNo);
  EXPECT_FALSE(premierPendant);
  EXPECT_FALSE(principalePendant);
  EXPECT_TRUE(premierApres);
  EXPECT_FALSE(principaleApres);
  EXPECT_TRUE(principale.Enabled());
}

// A form that writes down its construction and destruction steps.
class FenetresJournal : public TForm {
public:
  // FNom is filled in the constructor's body, so reading "créée entière" in the journal proves
  // that DoCreate runs once the derived object is complete. The journal is held by reference and
  // must outlive the form.
  FenetresJournal(TComponent* AOwner, std::vector<std::string>& AJournal) : TForm(AOwner), FJournal(AJournal) {
    FNom = "entière";
  }

protected:
  void DoCreate() override { FJournal.push_back("créée " + FNom); }
  void DoDestroy() override { FJournal.push_back("détruite " + FNom); }

private:
  std::vector<std::string>& FJournal;
  std::string FNom;
};

TEST(TCustomForm, CloseQueryKeepsTheFormOpenAndCaFreeFreesItOnceTheLoopTurns) {
  std::vector<std::string> journal;
  // Created through Creer and not as a local, since caFree will destroy it. The journal stays
  // outside so that it can be read afterwards.
  auto& forme = Creer<FenetresJournal>(ComposantApplication(), journal);
  EXPECT_EQ(journal, (std::vector<std::string>{"créée entière"}));
  forme.Show();
  bool permis = false;
  forme.OnCloseQuery = [&](TComponent&, bool& APeutFermer) { APeutFermer = permis; };
  forme.Close();
  EXPECT_TRUE(forme.Visible());

  permis = true;
  forme.OnClose = [](TComponent&, TCloseAction& AAction) { AAction = caFree; };
  forme.Close();
  EXPECT_EQ(journal.size(), 1u);  // not while the event runs
  // The form is destroyed during this call; the reference forme must not be used after it.
  TraiterEvenements();
  EXPECT_EQ(journal, (std::vector<std::string>{"créée entière", "détruite entière"}));

  // caHide by default; caNone keeps it.
  TForm autre(nullptr);
  autre.Show();
  autre.OnClose = [](TComponent&, TCloseAction& AAction) { AAction = caNone; };
  autre.Close();
  EXPECT_TRUE(autre.Visible());
  // With no handler, the close action falls back to its default, which hides the form.
  autre.OnClose = nullptr;
  autre.Close();
  EXPECT_FALSE(autre.Visible());
}

// A form that writes down its steps while it is shown and hidden.
class FenetresEtapes : public TForm {
public:
  using TForm::TForm;
  std::vector<std::string> Etapes;

protected:
  void VisibleChanging() override {
    // Visible() still gives the old state here, so true means that the form is about to be hidden.
    Etapes.push_back(Visible() ? "avant masquage" : "avant affichage");
    TForm::VisibleChanging();
  }
  void FenetreMontree(bool APremiere) override { Etapes.push_back(APremiere ? "montrée 1re" : "montrée"); }
};

TEST(TCustomForm, ShowAndHideStepsComeInTheirOrderAndTheFirstMappingIsTold) {
  FenetresEtapes forme(nullptr);
  forme.OnShow = [&](TComponent&) { forme.Etapes.push_back("OnShow"); };
  forme.OnHide = [&](TComponent&) { forme.Etapes.push_back("OnHide"); };
  forme.OnActivate = [&](TComponent&) { forme.Etapes.push_back("OnActivate"); };
  forme.Show();
  TraiterEvenements();
  forme.Hide();
  forme.Show();
  TraiterEvenements();
  // The activations come from the toolkit: only their presence is checked.
  std::vector<std::string> sansActivation;
  for (const std::string& e : forme.Etapes)
    if (e != "OnActivate") sansActivation.push_back(e);
  EXPECT_EQ(sansActivation, (std::vector<std::string>{"avant affichage", "OnShow", "montrée 1re", "avant masquage",
                                                      "OnHide", "avant affichage", "OnShow", "montrée"}));
  EXPECT_NE(std::find(forme.Etapes.begin(), forme.Etapes.end(), "OnActivate"), forme.Etapes.end());
}

TEST(TCustomForm, AMaximisedFormKeepsItsRestoredRectangleAndAPlacementPutsItBack) {
  TForm forme(nullptr);
  forme.SetBounds(100, 100, 400, 300);
  forme.Show();
  TraiterEvenements();
  forme.SetWindowState(wsMaximized);
  TraiterEvenements();
  EXPECT_EQ(forme.WindowState(), wsMaximized);
  EXPECT_NE(forme.BoundsRect(), Rect(100, 100, 500, 400));
  TPlacementFenetre placement = forme.LirePlacement();
  // While maximised, the placement still gives the restored rectangle: 100 + 400 = 500 and 100 +
  // 300 = 400 for its right and bottom.
  EXPECT_EQ(placement.NormalPosition, Rect(100, 100, 500, 400));
  EXPECT_EQ(placement.ShowCmd, SW_SHOWMAXIMIZED);

  // The rectangle holds edges, not a size: 1000 - 200 and 700 - 100 give the 800 x 600 expected of
  // the widget below.
  forme.DefinirPlacement(TPlacementFenetre{Rect(200, 100, 1000, 700), SW_SHOWNORMAL});
  TraiterEvenements();
  EXPECT_EQ(forme.WindowState(), wsNormal);
  EXPECT_EQ(forme.BoundsRect(), Rect(200, 100, 1000, 700));
  const QWidget& widget = WidgetQt(forme);
  EXPECT_EQ(widget.pos(), QPoint(200, 100));
  EXPECT_EQ(widget.size(), QSize(800, 600));
  placement = forme.LirePlacement();
  EXPECT_EQ(placement.NormalPosition, Rect(200, 100, 1000, 700));
  EXPECT_EQ(placement.ShowCmd, SW_SHOWNORMAL);

  // Moved by the system (the user dragging its frame): the placement follows.
  WidgetQt(forme).move(250, 120);
  TraiterEvenements();
  // A move keeps the size: 250 + 800 = 1050 and 120 + 600 = 720.
  EXPECT_EQ(forme.LirePlacement().NormalPosition, Rect(250, 120, 1050, 720));
}

TEST(TCustomForm, ABorderlessFormFollowsTheMouseAfterDragMoveAndAFadeEndsOpaque) {
  TForm forme(nullptr);
  forme.SetBorderStyle(bsNone);
  forme.SetBounds(50, 60, 200, 100);
  forme.OnMouseDown = [&](TComponent&, TMouseButton AButton, TShiftState, int, int) {
    if (AButton == mbLeft) forme.SysCommand(SC_DRAGMOVE);
  };
  forme.Show();
  TraiterEvenements();
  SimulerSouris(forme, ActionSouris::Appui, mbLeft, TPoint{10, 10});
  SimulerSouris(forme, ActionSouris::Deplacement, mbLeft, TPoint{40, 10});
  // The points are relative to the form. Dragging from x 10 to x 40 moved it by 30, from 50 to 80,
  // so the mouse, still at the same place on the screen, is now at x 10 again.
  SimulerSouris(forme, ActionSouris::Relache, mbLeft, TPoint{10, 10});
  EXPECT_EQ(forme.Left(), 80);
  EXPECT_EQ(forme.Top(), 60);
  // Released: the mouse moves no more.
  SimulerSouris(forme, ActionSouris::Deplacement, mbLeft, TPoint{60, 30});
  EXPECT_EQ(forme.Left(), 80);
  // A cancel-mode notification ends a move under way.
  SimulerSouris(forme, ActionSouris::Appui, mbLeft, TPoint{10, 10});
  // Had the move gone on, the next displacement would have taken the form to (110, 90).
  SendCancelMode(&forme);
  SimulerSouris(forme, ActionSouris::Deplacement, mbLeft, TPoint{40, 40});
  SimulerSouris(forme, ActionSouris::Relache, mbLeft, TPoint{40, 40});
  EXPECT_EQ(forme.BoundsRect().Left, 80);
  EXPECT_EQ(forme.Top(), 60);

  AvancerTemps(0);
  forme.AnimerFenetre(200, AW_BLEND);
  EXPECT_EQ(WidgetQt(forme).windowOpacity(), 0.0);
  AvancerTemps(100);
  // Halfway through the 200 ms fade; the tolerance leaves room for the animation's steps.
  EXPECT_NEAR(WidgetQt(forme).windowOpacity(), 0.5, 0.06);
  AvancerTemps(100);
  EXPECT_EQ(WidgetQt(forme).windowOpacity(), 1.0);
  forme.AnimerFenetre(100, AW_BLEND | AW_HIDE);
  AvancerTemps(100);
  EXPECT_FALSE(forme.Visible());
  // Once hidden, the window is opaque again, so that a later show does not bring up a transparent
  // form.
  EXPECT_EQ(WidgetQt(forme).windowOpacity(), 1.0);
}

TEST(TCustomForm, AFixedFrameKeepsItsSizeAgainstTheUserButNotAgainstTheCode) {
  TForm forme(nullptr);
  forme.SetBounds(10, 10, 300, 200);
  const QWidget& widget = WidgetQt(forme);
  EXPECT_NE(widget.minimumSize(), widget.maximumSize());
  forme.SetBorderStyle(bsDialog);
  EXPECT_EQ(widget.minimumSize(), QSize(300, 200));
  EXPECT_EQ(widget.maximumSize(), QSize(300, 200));
  // Qt clamps a widget's size to its minimum and maximum. The pinned limits must therefore follow
  // a width set by code, or the form would stay at 300.
  forme.SetWidth(350);
  EXPECT_EQ(widget.size(), QSize(350, 200));
  EXPECT_EQ(widget.maximumSize(), QSize(350, 200));
  forme.SetBorderStyle(bsSizeable);
  EXPECT_NE(widget.minimumSize(), widget.maximumSize());
}

TEST(TScreen, FormsFromTheFrontFollowActivationsAndAnOwnedFormStaysAboveItsOwner) {
  TForm a(nullptr), b(nullptr), c(nullptr);
  a.Show();
  b.Show();
  EXPECT_THAT(Screen().FormesDuDessus(), testing::ElementsAre(&b, &a));
  ActiverFenetre(a);
  TraiterEvenements();
  EXPECT_THAT(Screen().FormesDuDessus(), testing::ElementsAre(&a, &b));
  EXPECT_EQ(Screen().ActiveForm(), &a);
  c.SetPopupParent(&a);
  c.Show();
  ActiverFenetre(a);
  TraiterEvenements();
  // Activating a lifts it above b, yet c stays in front because a is its popup parent.
  EXPECT_THAT(Screen().FormesDuDessus(), testing::ElementsAre(&c, &a, &b));
  b.Hide();
  EXPECT_THAT(Screen().FormesDuDessus(), testing::ElementsAre(&c, &a));
}

TEST(TCustomForm, TheFirstShowPlacesTheFormAsItsPositionSays) {
  // The work area is 40 pixels shorter than the monitor, which is what tells poScreenCenter from
  // poDesktopCenter in the cases below.
  const GardeEssai moniteurs = DefinirMoniteursEssai({{Rect(0, 0, 1000, 800), Rect(0, 0, 1000, 760), 96, true}});
  TForm principale(nullptr);
  principale.SetBounds(100, 100, 400, 300);
  Application()->SetMainForm(&principale);
  struct Cas {
    TPosition Position;
    TRect Attendu;
  };
  // For a 200 x 100 form, the screen centre uses the work area, (760 - 100) / 2 = 330, and the
  // desktop centre the full height, (800 - 100) / 2 = 350. The main form's centre is (300, 250),
  // which gives (200, 200); a form without an owner gets the same place from poOwnerFormCenter.
  for (const Cas& c : {Cas{poDesigned, Rect(5, 5, 205, 105)}, Cas{poScreenCenter, Rect(400, 330, 600, 430)},
                       Cas{poDesktopCenter, Rect(400, 350, 600, 450)}, Cas{poMainFormCenter, Rect(200, 200, 400, 300)},
                       Cas{poOwnerFormCenter, Rect(200, 200, 400, 300)}}) {
    TForm forme(nullptr);
    forme.SetBounds(5, 5, 200, 100);
    forme.SetPosition(c.Position);
    forme.Show();
    EXPECT_EQ(forme.BoundsRect(), c.Attendu) << c.Position;
    // Only the first show places it.
    forme.Hide();
    forme.SetBounds(7, 7, 200, 100);
    forme.Show();
    EXPECT_EQ(forme.Left(), 7) << c.Position;
  }
  // The application outlives this test but principale is a local, so it is withdrawn before it is
  // destroyed.
  Application()->SetMainForm(nullptr);
}

// A single-border form and a borderless one framed by its OnPaint, each
// with a word, side by side.
struct FenetresBordures {
  FenetresBordures() {
    for (TFormBorderStyle style : {bsSingle, bsNone}) {
      auto forme = std::make_unique<TForm>(nullptr);
      forme->SetBorderStyle(style);
      forme->SetBounds(40 + 200 * static_cast<int>(Formes.size()), 40, 160, 60);
      forme->SetColor(clWhite);
      TForm* f = forme.get();
      const String texte = style == bsNone ? u"Sans bord" : u"Bordure";
      // Painting happens after the loop variables are gone, so everything is captured by value.
      // The raw pointer stays good when forme is moved into Formes, as only the owning pointer
      // moves.
      forme->OnPaint = [f, texte, style](TComponent&) {
        TCanvas& c = f->Canvas();
        if (style == bsNone) {
          c.Brush().SetColor(clNavy);
          c.FrameRect(Rect(0, 0, f->ClientWidth(), f->ClientHeight()));
        }
        // A clear brush keeps the text from filling a box behind its glyphs.
        c.Brush().SetStyle(bsClear);
        c.Font().SetName(u"Arial");
        c.Font().SetHeight(-16);
        c.Font().SetColor(clBlack);
        c.TextOut(12, 20, texte);
      };
      forme->Show();
      Formes.push_back(std::move(forme));
    }
    TraiterEvenements();
  }
  std::unique_ptr<TBitmap> Image() {
    auto image = std::make_unique<TBitmap>();
    image->SetSize(330, 60);
    // The captures are drawn at x 0 and 170 and each form is 160 wide, so this grey shows in the
    // 10 pixels between them.
    image->Canvas().Brush().SetColor(clGray);
    image->Canvas().FillRect(Rect(0, 0, 330, 60));
    for (size_t i = 0; i < Formes.size(); ++i)
      image->Canvas().Draw(static_cast<int>(i) * 170, 0, *CaptureControle(*Formes[i]));
    return image;
  }
  std::vector<std::unique_ptr<TForm>> Formes;
};

TEST(TCustomForm, ASingleBorderFormAndAFramedBorderlessOneMatchTheReference) {
  FenetresBordures f;
  EXPECT_TRUE(ComparerAvecReference(*f.Image(), "forme-bordures"));
}

// Run by the next test, in a program of its own under Xvfb.
TEST(TCustomFormSousXvfb, ASingleBorderFormAndAFramedBorderlessOneMatchTheReference) {
  // Makes sure that the picture comes from a real X display, since the test above uses the same
  // reference.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FenetresBordures f;
  ASSERT_TRUE(AttendreFenetreExposee()) << "les fenêtres n'ont pas été exposées en 10 s";
  // The last one shown asked for the activation, as offscreen it has it at once.
  ASSERT_TRUE(AttendreFenetreActive(*f.Formes.back())) << "la dernière fenêtre n'a pas été activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*f.Image(), "forme-bordures"));
}

TEST(TCustomFormXvfb, TheScreenShowsTheFormsAsTheReference) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("TCustomFormSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough: a filter that matches no test can also end with 0. The
  // summary line proves that exactly one test ran and passed.
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
