/*
 * Checks how a form chooses its place when shown and how it is fitted to the work area: beside the
 * cursor, centred on another form, pulled back inside, or cut and given scroll bars. The tests
 * install simulated monitors and, where it matters, a cursor position through guards held for the
 * whole test, then show real forms and read their bounds after the pending events have run. Modal
 * cases post their checks before ShowModal, which blocks until the posted code sets a modal
 * result. The last tests compare the drawn form with a reference picture, both in this process and
 * in a child run under Xvfb.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/forms/KBForm.h"

namespace orv {
namespace {

// One monitor of 1920 x 1080 with a 40-pixel panel at the left of its
// work area.
std::vector<MoniteurEssai> MoniteurAvecPanneau() {
  return {{Rect(0, 0, 1920, 1080), Rect(40, 0, 1920, 1080), 96, true}};
}

// The work area is the whole monitor here, so the limits a test expects are simply the two sizes
// it passes.
std::vector<MoniteurEssai> MoniteurUnique(int ALargeur, int AHauteur) {
  return {{Rect(0, 0, ALargeur, AHauteur), Rect(0, 0, ALargeur, AHauteur), 96, true}};
}

// Gives the tests the fit's answer.
class FicheAjustable : public TKBCustomForm {
public:
  using TKBCustomForm::AjusterAEcran;
  using TKBCustomForm::TKBCustomForm;
};

// Where a dialog of APosition opens when it is shown while AModale runs
// modally with the cursor at ACurseur, and where AModale then is.
std::pair<TPoint, TPoint> OuvertureSurModale(TKBCustomForm& AModale, TPosition APosition, TPoint ACurseur,
                                             TRect ADialogue) {
  const GardeEssai curseur = DefinirPositionCurseurEssai(ACurseur);
  TKBCustomForm dialogue(nullptr);
  dialogue.SetBoundsRect(ADialogue);
  dialogue.SetPosition(APosition);
  // No expected corner is negative, so these values fail the comparison if the posted code never
  // runs.
  TPoint ouvert{-1, -1}, modale{-1, -1};
  // Posted before ShowModal, which returns only once a modal result is set: the code runs inside
  // the modal loop, with AModale already open.
  BoucleEssais().Poster([&] {
    dialogue.Show();
    TraiterEvenements();
    ouvert = TPoint{dialogue.Left(), dialogue.Top()};
    modale = TPoint{AModale.Left(), AModale.Top()};
    // Both corners are copied out first, since the dialog is hidden here and the next line ends
    // the modal loop.
    dialogue.Hide();
    AModale.SetModalResult(mrOk);
  });
  AModale.ShowModal();
  return {ouvert, modale};
}

TEST(PlacementFiche, ADialogOverAModalWindowOpensAtTheMouseOrCentredOnIt) {
  const GardeEssai moniteurs = DefinirMoniteursEssai(MoniteurAvecPanneau());
  struct Cas {
    TPosition Position;
    TPoint Curseur;
    TPoint Attendu;
    // Attendu is from the modal window's corner.
    bool SurModale;
  };
  // The offset beside the cursor is 32: 500 + 32 = 532. At 1800 the dialog would end at 2132, so
  // its left becomes 1920 - 300 = 1620, and its top 1080 - 200 = 880. At -100 it would start at
  // -68, left of the panel's edge at 40.
  const Cas cas[] = {
      // Beside the cursor, moved right by its width.
      {poDesigned, {500, 300}, {532, 300}, false},
      // Pulled back inside the work area on each side it overflows.
      {poDesigned, {1800, 1000}, {1620, 880}, false},
      {poDesigned, {-100, -50}, {40, 0}, false},
      // Centred on the modal window, whatever the cursor.
      {poOwnerFormCenter, {1800, 1000}, {(600 - 300) / 2, (400 - 200) / 2}, true},
      {poMainFormCenter, {1800, 1000}, {(600 - 300) / 2, (400 - 200) / 2}, true},
      // Left to the platform's centring in the work area.
      {poScreenCenter, {500, 300}, {40 + (1880 - 300) / 2, (1080 - 200) / 2}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Position) << " at " << c.Curseur.X << ", " << c.Curseur.Y);
    TKBCustomForm modale(nullptr);
    // Only the size matters: the window opens centred, so the corner (300, 200) is not kept.
    modale.SetBounds(300, 200, 600, 400);
    const auto [ouvert, coin] = OuvertureSurModale(modale, c.Position, c.Curseur, Rect(0, 0, 300, 200));
    // The modal window itself opened centred in the work area (no form under it).
    ASSERT_EQ(coin.X, 40 + (1880 - 600) / 2);
    ASSERT_EQ(coin.Y, (1080 - 400) / 2);
    // For the centred rows the modal window's corner (680, 340) is added to (150, 100), giving
    // (830, 440); the other rows are already in screen coordinates.
    EXPECT_EQ(ouvert.X, c.Attendu.X + (c.SurModale ? coin.X : 0));
    EXPECT_EQ(ouvert.Y, c.Attendu.Y + (c.SurModale ? coin.Y : 0));
  }
}

TEST(PlacementFiche, AModalDialogFromTheMainWindowOpensAtTheMouseAModelessOneStaysPut) {
  const GardeEssai moniteurs = DefinirMoniteursEssai(MoniteurAvecPanneau());
  const GardeEssai curseur = DefinirPositionCurseurEssai(TPoint{700, 500});
  TKBCustomForm principale(nullptr);
  principale.SetBounds(100, 100, 1000, 800);
  // The main form is what a modal dialog opens over here; without it there would be nothing to
  // centre on in the second case.
  Application()->SetMainForm(&principale);
  principale.Show();
  TraiterEvenements();

  TKBCustomForm modal(nullptr);
  modal.SetBounds(60, 60, 200, 100);
  TPoint ouvert{-1, -1};
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    ouvert = TPoint{modal.Left(), modal.Top()};
    modal.SetModalResult(mrOk);
  });
  modal.ShowModal();
  // The designed corner (60, 60) gives way to the cursor's: 700 + 32 = 732, with the top at the
  // cursor's own height.
  EXPECT_EQ(ouvert.X, 732);
  EXPECT_EQ(ouvert.Y, 500);

  TKBCustomForm centre(nullptr);
  centre.SetBounds(60, 60, 200, 100);
  // For a form shown modally over the main window, poScreenCenter means the middle of that window:
  // (500, 450), where the work area's middle would be (880, 490).
  centre.SetPosition(poScreenCenter);
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    ouvert = TPoint{centre.Left(), centre.Top()};
    centre.SetModalResult(mrOk);
  });
  centre.ShowModal();
  EXPECT_EQ(ouvert.X, 100 + (1000 - 200) / 2) << "centred on the main window";
  EXPECT_EQ(ouvert.Y, 100 + (800 - 100) / 2);

  TKBCustomForm nonModale(nullptr);
  nonModale.SetBounds(60, 60, 200, 100);
  nonModale.Show();
  TraiterEvenements();
  EXPECT_EQ(nonModale.Left(), 60);
  EXPECT_EQ(nonModale.Top(), 60);
  // Cleared while principale still exists, so that the application does not keep a pointer to a
  // destroyed form.
  Application()->SetMainForm(nullptr);
}

TEST(PlacementFiche, PlacerEnBeforeTheFirstShowDecidesAndAWindowMovedOffScreenComesBack) {
  const GardeEssai moniteurs = DefinirMoniteursEssai(MoniteurAvecPanneau());
  const GardeEssai curseur = DefinirPositionCurseurEssai(TPoint{500, 300});
  // Over the main window: a window over no form at all is centred.
  TKBCustomForm principale(nullptr);
  principale.SetBounds(100, 100, 1000, 800);
  Application()->SetMainForm(&principale);
  principale.Show();
  TraiterEvenements();
  TKBCustomForm fiche(nullptr);
  fiche.SetBounds(0, 0, 300, 200);
  // 1700 + 300 passes the right edge at 1920, so the left comes back to 1920 - 300 = 1620; the top
  // already fits.
  fiche.PlacerEn(TPoint{1700, 100});
  EXPECT_EQ(fiche.DefaultMonitor(), dmDesktop);
  fiche.Show();
  TraiterEvenements();
  // Moved inside by the fit before the show, then kept there.
  EXPECT_EQ(fiche.Left(), 1620);
  EXPECT_EQ(fiche.Top(), 100);
  // Once positioned, at once, inside the work area.
  fiche.PlacerEn(TPoint{10, 10});
  // Read without running any events: on a form already positioned, PlacerEn moves the window
  // before it returns. The left goes from 10 to the panel's edge at 40.
  EXPECT_EQ(fiche.Left(), 40);
  EXPECT_EQ(fiche.Top(), 10);
  // Moved behind the window's back, pulled back at its next show.
  fiche.Hide();
  // Both sides are out: -500 is left of 40, and 950 + 200 = 1150 is below 1080, which brings the
  // top to 880.
  fiche.SetBounds(-500, 950, 300, 200);
  fiche.Show();
  TraiterEvenements();
  EXPECT_EQ(fiche.Left(), 40);
  EXPECT_EQ(fiche.Top(), 880);
  Application()->SetMainForm(nullptr);
}

// The sizes are odd so that both differences are -99, whose half is -49 when truncated and -50
// when rounded down. The form is larger than the one it is centred on, so it starts 49 pixels
// before it: 101 - 49 = 52 and 51 - 49 = 2.
TEST(PlacementFiche, CentrerSurTruncatesTowardZero) {
  const GardeEssai moniteurs = DefinirMoniteursEssai(MoniteurAvecPanneau());
  TKBCustomForm grande(nullptr);
  grande.SetBounds(101, 51, 201, 101);
  TKBCustomForm fiche(nullptr);
  fiche.SetBounds(0, 0, 300, 200);
  fiche.Show();
  TraiterEvenements();
  fiche.CentrerSur(&grande);
  // (201 - 300) div 2 = -49, (101 - 200) div 2 = -49.
  EXPECT_EQ(fiche.Left(), 52);
  EXPECT_EQ(fiche.Top(), 2);
  // Without a form: the centre of its own monitor's work area.
  fiche.CentrerSur(nullptr);
  EXPECT_EQ(fiche.Left(), (1880 - 300) / 2 + 40);
  EXPECT_EQ(fiche.Top(), (1080 - 200) / 2);
}

TEST(PlacementFiche, TheFormItOpenedOverIsForgottenWhenItGoes) {
  const GardeEssai moniteurs = DefinirMoniteursEssai(MoniteurAvecPanneau());
  // Held by pointer so that it can be destroyed while the dialog still exists.
  auto modale = std::make_unique<TKBCustomForm>(nullptr);
  TKBCustomForm dialogue(nullptr);
  TCustomForm* pendant = nullptr;
  bool modalePendant = false;
  BoucleEssais().Poster([&] {
    dialogue.Show();
    // Read straight after Show, with no events run: the form underneath is recorded by the call
    // itself.
    pendant = dialogue.FicheProprietaire();
    modalePendant = dialogue.ProprietaireEstModal();
    modale->SetModalResult(mrOk);
  });
  modale->ShowModal();
  EXPECT_EQ(pendant, modale.get());
  EXPECT_TRUE(modalePendant);
  // The modal state is answered for the present moment: it ends with ShowModal, although the form
  // underneath has not been destroyed yet.
  EXPECT_FALSE(dialogue.ProprietaireEstModal());
  modale.reset();
  EXPECT_EQ(dialogue.FicheProprietaire(), nullptr);
  EXPECT_FALSE(dialogue.ProprietaireEstModal());
}

TEST(PlacementFiche, ALargeFormIsCutToTheWorkAreaWithScrollBarsAndTheWheelScrollsIt) {
  auto moniteurs = std::make_unique<GardeEssai>(DefinirMoniteursEssai(MoniteurUnique(800, 600)));
  FicheAjustable fiche(nullptr);
  fiche.SetBounds(50, 50, 1000, 900);
  ASSERT_TRUE(fiche.StyleElements().Contient(seBorder));
  fiche.Show();
  TraiterEvenements();
  EXPECT_EQ(fiche.BoundsRect(), Rect(0, 0, 800, 600));
  EXPECT_TRUE(fiche.HorzScrollBar().IsScrollBarVisible());
  EXPECT_TRUE(fiche.VertScrollBar().IsScrollBarVisible());
  // The ranges keep the size from before the cut, 1000 x 900, so scrolling reaches what no longer
  // fits in 800 x 600.
  EXPECT_EQ(fiche.HorzScrollBar().Range(), 1000);
  EXPECT_EQ(fiche.VertScrollBar().Range(), 900);
  EXPECT_FALSE(fiche.StyleElements().Contient(seBorder));
  // Fitted already: nothing left to move or cut.
  EXPECT_EQ(fiche.AjusterAEcran(), 0);

  // A negative delta scrolls down, by 120 pixels for one notch of 120.
  SimulerMolette(fiche, -120, TPoint{100, 100});
  EXPECT_EQ(fiche.VertScrollBar().Position(), 120);
  SimulerMolette(fiche, -120, TPoint{100, 100});
  EXPECT_EQ(fiche.VertScrollBar().Position(), 240);
  SimulerMolette(fiche, 120, TPoint{100, 100});
  EXPECT_EQ(fiche.VertScrollBar().Position(), 120);

  // On a larger monitor, given room for its whole content, the fit's bars go.
  fiche.Hide();
  // Released before the next line: assigning directly would build the new guard first and release
  // the old one after it, when the new monitor is already set.
  moniteurs.reset();
  moniteurs = std::make_unique<GardeEssai>(DefinirMoniteursEssai(MoniteurUnique(1920, 1080)));
  // The content's 1000 x 900 plus the thickness of the bars, which still take their share of the
  // window until the fit removes them.
  fiche.SetBounds(0, 0, 1000 + GetSystemMetricsForDpi(SM_CXVSCROLL, 96),
                  900 + GetSystemMetricsForDpi(SM_CYHSCROLL, 96));
  fiche.Show();
  TraiterEvenements();
  EXPECT_FALSE(fiche.HorzScrollBar().IsScrollBarVisible());
  EXPECT_FALSE(fiche.VertScrollBar().IsScrollBarVisible());
  EXPECT_EQ(fiche.HorzScrollBar().Range(), 0);
  EXPECT_EQ(fiche.VertScrollBar().Range(), 0);
}

TEST(PlacementFiche, TheFitFlagsWhatItMovedOrCut) {
  const GardeEssai moniteurs = DefinirMoniteursEssai(MoniteurUnique(800, 600));
  const int barreH = GetSystemMetricsForDpi(SM_CYHSCROLL, 96);
  const int barreV = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  struct Cas {
    TRect Bornes;
    TypeAjustementsEcran Drapeaux;
    TRect Attendu;
  };
  // A form that fits in size is only moved: 700 + 300 = 1000 is 200 too far, so the left becomes
  // 500. One that is too wide goes to 0, is cut to 800 and reports both the move and the cut; its
  // horizontal bar adds barreH to the height, so that the bar covers no content.
  const Cas cas[] = {
      {Rect(10, 10, 310, 210), 0, Rect(10, 10, 310, 210)},
      {Rect(700, 10, 1000, 210), aeHorizontal, Rect(500, 10, 800, 210)},
      {Rect(10, 500, 310, 700), aeVertical, Rect(10, 400, 310, 600)},
      // The window grows by the bar it gets.
      {Rect(10, 10, 1010, 210), aeHorizontal | aeLargeurCoupee, Rect(0, 10, 800, 210 + barreH)},
      {Rect(10, 10, 310, 810), aeVertical | aeHauteurCoupee, Rect(10, 0, 310 + barreV, 600)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Bornes.Left << ", " << c.Bornes.Top << ", " << c.Bornes.Width() << " x "
                                    << c.Bornes.Height());
    // A new form for each row, because a cut leaves bars and changed bounds behind. It is never
    // shown: the fit works on the bounds alone.
    FicheAjustable fiche(nullptr);
    fiche.SetBoundsRect(c.Bornes);
    EXPECT_EQ(fiche.AjusterAEcran(), c.Drapeaux);
    EXPECT_EQ(fiche.BoundsRect(), c.Attendu);
  }
}

TEST(PlacementFiche, AMaximisedFormGetsNoBarsKeepsItsBorderAndStaysPut) {
  const GardeEssai moniteurs = DefinirMoniteursEssai(MoniteurUnique(800, 600));
  FicheAjustable fiche(nullptr);
  fiche.SetResizeable(true);
  fiche.SetBounds(50, 50, 400, 300);
  fiche.Show();
  TraiterEvenements();
  fiche.SetWindowState(wsMaximized);
  TraiterEvenements();
  ASSERT_EQ(fiche.WindowState(), wsMaximized);
  // Taken as found, not computed from the monitor, then compared at the end, after a fit, a
  // PlacerEn and a posted refit have each had their chance to move the window.
  const TRect bornes = fiche.BoundsRect();
  // Wherever the window manager put it, even beyond the work area.
  fiche.AjusterAEcran();
  EXPECT_FALSE(fiche.HorzScrollBar().IsScrollBarVisible());
  EXPECT_FALSE(fiche.VertScrollBar().IsScrollBarVisible());
  EXPECT_TRUE(fiche.StyleElements().Contient(seBorder));
  fiche.PlacerEn(TPoint{200, 200});
  PostMessage(fiche, WM_FICHE_RECADRER, 0, 0);
  TraiterEvenements();
  EXPECT_EQ(fiche.BoundsRect(), bornes);
  EXPECT_EQ(fiche.WindowState(), wsMaximized);
}

TEST(PlacementFiche, AskingForAFitRecomputesTheRangeOnceTheCurrentMessageIsDone) {
  const GardeEssai moniteurs = DefinirMoniteursEssai(MoniteurUnique(800, 600));
  FicheAjustable fiche(nullptr);
  fiche.SetBounds(0, 0, 400, 900);
  // Owned by the form, which destroys it; the panel must not be deleted here.
  auto* contenu = new TPanel(&fiche);
  contenu->SetParent(&fiche);
  contenu->SetBounds(0, 0, 300, 880);
  fiche.Show();
  TraiterEvenements();
  ASSERT_TRUE(fiche.VertScrollBar().IsScrollBarVisible());
  contenu->SetHeight(1200);
  fiche.DemanderAjustement();
  // The request only queues the work: the range still has its old value here and takes the new
  // height, 1200 plus the border, once the events have run.
  EXPECT_NE(fiche.VertScrollBar().Range(), 1200 + fiche.BorderWidth());
  TraiterEvenements();
  EXPECT_EQ(fiche.VertScrollBar().Range(), 1200 + fiche.BorderWidth());
}

// The cut form with both bars and its caption, on a monitor smaller than it.
void DessinerFicheCoupee() {
  // The reference picture depends on the exact glyphs, so the fonts are checked before anything is
  // drawn. A failed ASSERT leaves only this function, which is why the tests that call it do
  // nothing afterwards.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const GardeEssai moniteurs = DefinirMoniteursEssai({{Rect(0, 0, 260, 160), Rect(0, 0, 260, 160), 96, true}});
  TKBCustomForm fiche(nullptr);
  fiche.SetSansBordure(true);
  fiche.SetColor(clWhite);
  // 60 pixels too large each way for the 260 x 160 monitor, so that both bars appear.
  fiche.SetBounds(0, 0, 320, 220);
  fiche.SetShowCaption(u"Fiche coupée");
  fiche.Show();
  TraiterEvenements();
  // A real X server exposes and activates the window in its own time, so the capture has to wait
  // for both.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(fiche)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  ASSERT_EQ(fiche.BoundsRect(), Rect(0, 0, 260, 160));
  fiche.Repaint();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "forme-coupee-barres"));
}

TEST(PlacementFicheReference, TheCutFormWithItsScrollBars) { DessinerFicheCoupee(); }

// Same form with one letter missing from the caption: the comparison must fail, which shows that
// its tolerance does not hide a single glyph.
TEST(PlacementFicheReference, OneGlyphLessIsSeen) {
  const GardeEssai moniteurs = DefinirMoniteursEssai({{Rect(0, 0, 260, 160), Rect(0, 0, 260, 160), 96, true}});
  TKBCustomForm fiche(nullptr);
  fiche.SetSansBordure(true);
  fiche.SetColor(clWhite);
  fiche.SetBounds(0, 0, 320, 220);
  fiche.SetShowCaption(u"Fiche coupe");
  fiche.Show();
  TraiterEvenements();
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(fiche), "forme-coupee-barres"));
}

// The same check under a suite name of its own, so that the filter in the next test can pick it
// alone for the child process.
TEST(PlacementFicheReferenceSousXvfb, TheCutFormWithItsScrollBars) { DessinerFicheCoupee(); }

TEST(PlacementFicheReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("PlacementFicheReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // A filter that matches nothing also exits with 0, so the output must say that one test really
  // passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
