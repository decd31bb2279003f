/*
 * Drives buttons, scroll bars, panel edits, list views and track bars through their public calls
 * and simulated mouse input, then compares drawn forms with reference pictures. The layout tests
 * set a caption and read back the bounds, while the scroll tests count events as the press, the
 * moves, the release or the elapsed time come in. Small structs build the form and its controls,
 * so a test starts from known coordinates. The drawing functions are shared by two suites: one
 * runs them in the current session, the other is launched by name inside a real X server, and both
 * compare with the same picture.
 */
#include "ui/controls/KBStdCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/skin/Dpi.h"

namespace orv {
namespace {

// Measures with the control's own font at a fixed 96 dpi, the same basis on which the tests
// predict a button's width. DT_NOPREFIX makes an ampersand count as a character, so pass captions
// without an accelerator mark.
int LargeurTexte(const TControl& AControle, StringView ATexte) {
  return CalculerTailleTexteFormateAuDPI(&AControle.Font(), ATexte, Rect(0, 0, 69, 22), DT_NOPREFIX, 96).cx;
}

// --- TKBButton ---

TEST(TKBButton, TheSizeFollowsTheCaptionAboveTheMinimum) {
  // Widths below come from real text measures, so a failed font check stops the test before any
  // size is compared.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  auto* b = new TKBButton(&forme);
  b->SetParent(&forme);
  EXPECT_EQ(b->Font().Name(), u"Arial");
  EXPECT_EQ(b->Font().Size(), 8);
  b->SetCaption(u"OK");
  EXPECT_EQ(b->Width(), 69);
  EXPECT_EQ(b->Height(), 22);
  const String longue = u"Enregistrer les modifications du planning";
  const int mesure = LargeurTexte(*b, longue);
  // A caption adds 30 pixels to its text, and 39 + 30 is just the minimum of 69. Only a text wider
  // than 39 shows growth, otherwise the width check below would meet the minimum instead.
  ASSERT_GT(mesure, 39);
  b->SetCaption(longue);
  EXPECT_EQ(b->Width(), mesure + 30);
  EXPECT_EQ(b->Height(), 22);
  // Without auto size the caption leaves the size alone.
  b->SetAutoSize(false);
  b->SetCaption(u"OK");
  EXPECT_EQ(b->Width(), mesure + 30);
}

// Three right-aligned buttons of group 1, 6 pixels apart, ending at x 300.
struct RangeeBoutons {
  RangeeBoutons() {
    Forme.SetBounds(0, 0, 400, 100);
    // 300 - 207 - 12 = 81, so the buttons start at 81, 156 and 231, and the last one ends at 231 +
    // 69 = 300.
    int gauche = 300 - 3 * 69 - 2 * 6;
    for (TKBButton*& b : Boutons) {
      b = new TKBButton(&Forme);
      b->SetParent(&Forme);
      b->SetBounds(gauche, 40, 69, 22);
      gauche += 69 + 6;
    }
    // Grouping comes after the placing, so the bounds given above are set while the buttons are
    // still independent of one another.
    for (TKBButton* b : Boutons) b->SetGroupeAlignementIndex(1);
  }
  TForm Forme{nullptr};
  TKBButton* Boutons[3];
};

TEST(TKBButton, AGrowingButtonKeepsItsRightEdgeAndPushesItsLeftNeighbours) {
  RangeeBoutons r;
  auto [a, b, c] = r.Boutons;
  const int droiteB = b->Left() + b->Width();
  // The text reaches at least 69 pixels, so the button becomes at least 99 wide and the growth is
  // at least 30, whatever the font measures for a single letter.
  String legende = u"Fermer";
  while (LargeurTexte(*b, legende) < 69) legende += u" x";
  b->SetCaption(legende);
  const int croissance = b->Width() - 69;
  ASSERT_GT(croissance, 0);
  // Before the caption b runs from 156 to 225. If it grows to 99 it starts at 126, and a, still 69
  // wide, must end at 120 to keep the gap of 6; c lies to the right of the fixed edge and does not
  // move.
  EXPECT_EQ(b->Left() + b->Width(), droiteB);
  EXPECT_EQ(a->Left() + a->Width() + 6, b->Left());
  EXPECT_EQ(c->Left(), 300 - 69) << "the rightmost button stays";
  std::vector<TKBButton*> groupe;
  // The list is asked of the last button, yet it must hold the whole group from left to right, the
  // caller included.
  ASSERT_TRUE(c->ListerGroupe(groupe, true));
  EXPECT_EQ(groupe, (std::vector<TKBButton*>{a, b, c}));
}

TEST(TKBButton, LeftAlignedGroupsPackRightwardAndNoGroupMovesNothing) {
  RangeeBoutons r;
  auto [a, b, c] = r.Boutons;
  // Set on one button only: the two checks that follow show that the alignment belongs to the
  // group and not to the button.
  a->SetGroupeAlignement(taLeftJustify);
  EXPECT_EQ(b->GroupeAlignement(), taLeftJustify) << "written into the whole group";
  EXPECT_EQ(c->GroupeAlignement(), taLeftJustify);
  const int gaucheB = b->Left();
  b->SetCaption(u"Appliquer les nouvelles règles");
  EXPECT_EQ(b->Left(), gaucheB);
  // With left alignment the fixed edge is the left one. If b starts at 156 and becomes 120 wide, c
  // must start at 156 + 120 + 6 = 282.
  EXPECT_EQ(c->Left(), b->Left() + b->Width() + 6);

  const int gaucheA = a->Left(), gaucheC = c->Left();
  // Index -1 takes a button out of its group. The alignment then written into a concerns a alone,
  // and its growth must leave b and c where they are.
  for (TKBButton* x : r.Boutons) x->SetGroupeAlignementIndex(-1);
  a->SetGroupeAlignement(taRightJustify);
  a->SetCaption(u"Une légende bien plus longue que la première");
  EXPECT_NE(a->Left(), gaucheA) << "its own right edge stays";
  EXPECT_EQ(b->Left(), gaucheB);
  EXPECT_EQ(c->Left(), gaucheC);
}

TEST(TKBButton, DisabledWhileItsActionRunsAndEnabledAfterAlsoWhenItRaises) {
  TForm forme(nullptr);
  forme.SetBounds(10, 10, 200, 80);
  auto* b = new TKBButton(&forme);
  b->SetParent(&forme);
  b->SetBounds(10, 10, 69, 22);
  TAction action(nullptr);
  b->SetAction(&action);
  b->SetCaption(u"Lancer");
  b->DesactiverPendantAction = true;
  int executions = 0;
  bool actifPendant = true;
  bool lever = false;
  action.OnExecute = [&](TComponent&) {
    ++executions;
    actifPendant = b->Enabled();
    if (lever) throw std::runtime_error("échec de l'action");
  };
  forme.Show();
  TraiterEvenements();
  int erreurs = 0;
  // Takes the exception that the action throws out of the click, so that the test goes on and can
  // look at the button afterwards. Only the second round throws, hence one error for two
  // executions.
  TPorteeGestionnaireException portee([&](std::exception_ptr) { ++erreurs; });
  for (bool leve : {false, true}) {
    lever = leve;
    // Set back to true before the click, so that the false left by the previous round cannot pass
    // for a new observation if the action did not run.
    actifPendant = true;
    SimulerClic(*b, TPoint{30, 10});
    EXPECT_FALSE(actifPendant) << leve;
    EXPECT_TRUE(b->Enabled()) << leve;
  }
  EXPECT_EQ(executions, 2);
  EXPECT_EQ(erreurs, 1);
  // Without the flag the button stays enabled while the action runs.
  b->DesactiverPendantAction = false;
  // The action must end normally here, since the last round of the loop left it set to throw.
  lever = false;
  SimulerClic(*b, TPoint{30, 10});
  EXPECT_TRUE(actifPendant);
}

// --- TKBScrollBar ---

// Scroll bar 200 x 20 on a shown form, 0 to 100, page 50 (the thumb covers
// the left half of the groove), counting its events.
struct BarreEssai {
  BarreEssai() {
    Forme.SetBounds(10, 10, 260, 60);
    Barre = new TKBScrollBar(&Forme);
    Barre->SetParent(&Forme);
    Barre->SetBounds(0, 0, 200, 20);
    Barre->DefinirParametres(0, 100, 0, 50);
    // The counters are connected after the first parameters are set, so a test starts from zero
    // whatever that call raises.
    Barre->OnBeginScroll = [this](TComponent&) { ++Debuts; };
    Barre->OnEndScroll = [this](TComponent&) { ++Fins; };
    Barre->OnChange = [this](TComponent&) { ++Changements; };
    Forme.Show();
    TraiterEvenements();
  }
  TForm Forme{nullptr};
  TKBScrollBar* Barre;
  int Debuts = 0, Fins = 0, Changements = 0;
};

TEST(TKBScrollBar, DraggingTheThumbIsOneScroll) {
  BarreEssai e;
  // x = 45 falls on the thumb, which covers the left half of the groove at position 0. The three
  // moves that follow belong to the same scroll: one beginning at most, and no end before the
  // button is released.
  SimulerSouris(*e.Barre, ActionSouris::Appui, mbLeft, TPoint{45, 10});
  for (int x : {55, 70, 85}) SimulerSouris(*e.Barre, ActionSouris::Deplacement, mbLeft, TPoint{x, 10});
  EXPECT_EQ(e.Debuts, 1);
  EXPECT_EQ(e.Fins, 0);
  EXPECT_TRUE(e.Barre->DefilementEnCours());
  SimulerSouris(*e.Barre, ActionSouris::Relache, mbLeft, TPoint{85, 10});
  EXPECT_EQ(e.Debuts, 1);
  EXPECT_EQ(e.Fins, 1);
  EXPECT_GT(e.Barre->Position(), 0);
  EXPECT_FALSE(e.Barre->DefilementEnCours());
}

TEST(TKBScrollBar, HoldingAnArrowIsOneScrollEndedAtTheRelease) {
  BarreEssai e;
  SimulerSouris(*e.Barre, ActionSouris::Appui, mbLeft, TPoint{195, 10});
  EXPECT_EQ(e.Debuts, 1);
  // The press itself makes the first step, from 0 to 1, without waiting for a repeat. The release
  // adds the end but no second beginning.
  EXPECT_EQ(e.Barre->Position(), 1);
  SimulerSouris(*e.Barre, ActionSouris::Relache, mbLeft, TPoint{195, 10});
  EXPECT_EQ(e.Debuts, 1);
  EXPECT_EQ(e.Fins, 1);
}

// The steps the bar reports while an arrow repeats, without end code.
class BarreRepetee : public TKBScrollBar {
public:
  using TKBScrollBar::TKBScrollBar;
  // Scroll takes the position by reference, so a local copy is handed over. Calling it directly
  // gives a line step with no end code after it, which a simulated press and release would not do.
  void Pas(TScrollCode ACode) {
    int position = Position();
    Scroll(ACode, position);
  }
};

TEST(TKBScrollBar, WithoutEndCodeTheScrollEnds250msAfterTheLastStep) {
  BarreRepetee barre(nullptr);
  int debuts = 0, fins = 0;
  std::vector<TScrollCode> codes;
  barre.OnBeginScroll = [&](TComponent&) { ++debuts; };
  barre.OnEndScroll = [&](TComponent&) { ++fins; };
  barre.OnScroll = [&](TComponent&, TScrollCode ACode, int&) { codes.push_back(ACode); };
  AvancerTemps(0);
  // The steps fall at 0, 200, 400 and 600 ms. The 200 ms between two of them is under the delay of
  // 250, so each step starts the wait again and the four make one scroll. The loop leaves the
  // clock at 800, 200 ms after the last step; 49 more gives 249, still no end, and 1 more gives
  // 250.
  for (int i = 0; i < 4; ++i) {
    barre.Pas(scLineDown);
    AvancerTemps(200);
  }
  EXPECT_EQ(debuts, 1);
  EXPECT_EQ(fins, 0);
  AvancerTemps(49);
  EXPECT_EQ(fins, 0);
  AvancerTemps(1);
  EXPECT_EQ(fins, 1) << "250 ms after the last repeat";
  AvancerTemps(1000);
  EXPECT_EQ(fins, 1);
  // Four steps, four codes: the end brought by the delay is told through OnEndScroll and adds no
  // code of its own to OnScroll.
  EXPECT_EQ(codes.size(), 4u) << "OnScroll still hears every code";
}

TEST(TKBScrollBar, AVetoStopsOnChangeButNotTheMove) {
  BarreEssai e;
  bool accepter = false;
  // The refusal only silences OnChange; the position is 10 all the same. A handler here cannot be
  // used to keep the bar where it was.
  e.Barre->OnBeforeChange = [&](TComponent&, bool& AAccept) { AAccept = accepter; };
  e.Barre->SetPosition(10);
  EXPECT_EQ(e.Barre->Position(), 10);
  EXPECT_EQ(e.Changements, 0);
  accepter = true;
  // A new value, 11, so that there is a real change to announce once the handler accepts.
  e.Barre->SetPosition(11);
  EXPECT_EQ(e.Changements, 1);
}

TEST(TKBScrollBar, SetPositionSansEvenementRaisesNothingAndPutsTheHandlersBack) {
  BarreEssai e;
  int defilements = 0;
  e.Barre->OnScroll = [&](TComponent&, TScrollCode, int&) { ++defilements; };
  e.Barre->SetPositionSansEvenement(20);
  EXPECT_EQ(e.Barre->Position(), 20);
  EXPECT_EQ(e.Changements, 0);
  // OnBeforeChange is still called by the silent setter, unlike OnChange and OnScroll, so an
  // exception can leave it halfway. The muted handlers must be put back on that path too.
  e.Barre->OnBeforeChange = [](TComponent&, bool&) { throw std::runtime_error("veto cassé"); };
  EXPECT_THROW(e.Barre->SetPositionSansEvenement(30), std::runtime_error);
  // Removed before the next move, which would otherwise throw again before OnChange could be
  // counted.
  e.Barre->OnBeforeChange = nullptr;
  e.Barre->SetPosition(40);
  EXPECT_EQ(e.Changements, 1) << "OnChange is back after the exception";
  ASSERT_TRUE(e.Barre->OnScroll);
  EXPECT_EQ(defilements, 0);
}

TEST(TKBScrollBar, DefinirParametresNeverRaisesForAPageBeyondTheRange) {
  struct Cas {
    int Min, Max, Position, Page;
    int PageAttendue;
  };
  // In the first case the page of 10 is beyond Max 5 and becomes 0. In the second 20 fits in 0 to
  // 200 and is kept. In the third 10 is under Max 15 but wider than the range from 10 to 15, so it
  // becomes 0 as well.
  for (const Cas& c : {Cas{0, 5, 2, 10, 0}, Cas{0, 200, 30, 20, 20}, Cas{10, 15, 12, 10, 0}}) {
    TKBScrollBar barre(nullptr);
    // The bar starts with a page of 40, larger than the new Max of 5 or 15. The old page must
    // therefore not make the call raise while the new bounds are being put in place.
    barre.DefinirParametres(0, 100, 0, 40);
    ASSERT_EQ(barre.PageSize(), 40);
    EXPECT_NO_THROW(barre.DefinirParametres(c.Min, c.Max, c.Position, c.Page)) << c.Max;
    EXPECT_EQ(barre.Max(), c.Max);
    EXPECT_EQ(barre.Position(), c.Position);
    EXPECT_EQ(barre.PageSize(), c.PageAttendue);
    EXPECT_LE(barre.PageSize(), barre.Max());
  }
}

// --- TKBPanelEdit, TKBListView, TKBTrackBar ---

class EcranPanneauEdition : public testing::Test {
protected:
  void TearDown() override { Screen().SetPixelsPerInch(FAvant); }
  // Read when the fixture is built, before the test body changes the screen, and written back in
  // TearDown, which also runs after a failed assertion. The density is shared by the whole
  // process, so later tests depend on it.
  const int FAvant = Screen().PixelsPerInch();
};

TEST_F(EcranPanneauEdition, APanelEditKeepsTheStandardHeight) {
  for (int dpi : {96, 144}) {
    Screen().SetPixelsPerInch(dpi);
    TKBPanelEdit edition(nullptr);
    // Both a larger height, 40, and a smaller one, 5, are replaced by the standard height for the
    // current density.
    edition.SetBounds(0, 0, 120, 40);
    EXPECT_EQ(edition.Height(), HauteurControleStandard()) << dpi;
    edition.SetHeight(5);
    EXPECT_EQ(edition.Height(), HauteurControleStandard()) << dpi;
  }
  // The loop leaves the screen at 144, and the exact numbers below hold for 96.
  Screen().SetPixelsPerInch(96);
  TKBPanelEdit edition(nullptr);
  edition.SetBounds(0, 0, 120, 40);
  EXPECT_EQ(edition.Height(), 20);
  IControleFacadeEdition& facade = edition;
  const int h = edition.Canvas().TextHeight(u"0");
  // The text is inset by 3 pixels at both ends, 120 - 3 = 117, and centred in height: a text 14
  // high would run from 3 to 17.
  EXPECT_EQ(facade.RectangleTexte(0), Rect(3, (20 - h) / 2, 117, (20 - h) / 2 + h));
  EXPECT_TRUE(edition.Font().Style().Contient(fsBold));
}

TEST(TKBListViewTrackBar, PreparedWithTheirSizesAndTheStandardFont) {
  TKBListView liste(nullptr);
  EXPECT_EQ(liste.Width(), 100);
  EXPECT_EQ(liste.Height(), 60);
  EXPECT_EQ(liste.StyleElements(), kElementsStyleS2);
  EXPECT_EQ(liste.Font().Size(), 8);
  TKBTrackBar glissiere(nullptr);
  EXPECT_EQ(glissiere.Width(), 60);
  EXPECT_EQ(glissiere.Height(), 20);
  EXPECT_EQ(glissiere.StyleElements(), kElementsStyleS2);
  EXPECT_FALSE(glissiere.ParentDoubleBuffered());
  EXPECT_EQ(glissiere.Font().Name(), u"Arial");
}

// --- Reference pictures ---

// Three grouped buttons (short and long captions) in a button row.
void DessinerBoutonsGroupe() {
  // An ASSERT leaves only this function, which is why it returns void; the tests that call it have
  // nothing after the call.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 360, 50);
  forme.SetColor(clWhite);
  // The row ends 20 pixels before the right edge; the long caption grows leftward.
  int gauche = 360 - 20 - 3 * 69 - 2 * 6;
  TKBButton* boutons[3];
  for (TKBButton*& b : boutons) {
    b = new TKBButton(&forme);
    b->SetParent(&forme);
    b->SetBounds(gauche, 14, 69, 22);
    gauche += 75;
  }
  // The lefts are 121, 196 and 271, the last button ending at 340. Captions come after the
  // grouping, so the long one on the first button grows to the left and the other two stay.
  for (TKBButton* b : boutons) b->SetGroupeAlignementIndex(2);
  boutons[0]->SetCaption(u"Appliquer les modifications");
  boutons[1]->SetCaption(u"OK");
  boutons[2]->SetCaption(u"&Annuler");
  forme.Show();
  // Under a real X server the window is drawn once the server has shown it.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "boutons-groupe"));
}

TEST(KBStdCtrlsReference, GroupedButtons) { DessinerBoutonsGroupe(); }

// Panel edits: left, centred and right captions, enabled then disabled.
void DessinerPanneauxEdition() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 290, 80);
  forme.SetColor(clWhite);
  const TAlignment alignements[3] = {taLeftJustify, taCenter, taRightJustify};
  for (int actif = 0; actif < 2; ++actif)
    for (int i = 0; i < 3; ++i) {
      auto* e = new TKBPanelEdit(&forme);
      e->SetParent(&forme);
      // The height of 40 is reduced to the standard 20, so the rows run from 10 to 30 and from 44
      // to 64; at 40 they would overlap. Columns start at 8, 102 and 196, 6 pixels apart.
      e->SetBounds(8 + i * 94, 10 + actif * 34, 88, 40);
      e->SetAlignment(alignements[i]);
      e->SetCaption(i == 1 ? u"Salle 12" : u"Lundi 8h");
      e->SetEnabled(actif == 0);
    }
  forme.Show();
  // Under a real X server the window is drawn once the server has shown it.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "panneau-edition"));
}

TEST(KBStdCtrlsReference, PanelEdits) { DessinerPanneauxEdition(); }

// Sizes are compared first, so that no pixel is read outside the smaller picture. The scan stops
// at the first difference.
bool MemesPixels(TBitmap& AUne, TBitmap& AAutre) {
  if (AUne.Width() != AAutre.Width() || AUne.Height() != AAutre.Height()) return false;
  for (int y = 0; y < AUne.Height(); ++y)
    for (int x = 0; x < AUne.Width(); ++x)
      if (AUne.Canvas().Pixels(x, y) != AAutre.Canvas().Pixels(x, y)) return false;
  return true;
}

// The elevation shield: on an enabled and a disabled button, none on the
// third; a shield taken off leaves the button as it was before.
TEST(KBStdCtrlsReference, ElevationShield) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  DeclarerRessourcesDessin();
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 280, 40);
  forme.SetColor(clWhite);
  const char16_t* legendes[3] = {u"Installer", u"Démarrer", u"Administrer"};
  TKBButton* boutons[3];
  for (int i = 0; i < 3; ++i) {
    boutons[i] = new TKBButton(&forme);
    boutons[i]->SetParent(&forme);
    boutons[i]->SetBounds(8 + i * 90, 9, 69, 22);
    boutons[i]->SetCaption(legendes[i]);
  }
  boutons[0]->SetElevationRequired(true);
  boutons[1]->SetElevationRequired(true);
  boutons[1]->SetEnabled(false);
  forme.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "bouton-bouclier"));

  // Taken while the third button has never had a shield; the later pictures of it are compared
  // with this one.
  const std::unique_ptr<TBitmap> sansBouclier = CaptureControle(*boutons[2]);
  boutons[2]->SetElevationRequired(true);
  TraiterEvenements();
  const std::unique_ptr<TBitmap> avecBouclier = CaptureControle(*boutons[2]);
  // The two pictures must differ, or the equalities checked further down would prove nothing about
  // the shield.
  EXPECT_FALSE(MemesPixels(*avecBouclier, *sansBouclier));
  boutons[2]->SetElevationRequired(false);
  TraiterEvenements();
  EXPECT_TRUE(MemesPixels(*CaptureControle(*boutons[2]), *sansBouclier));

  // The same picture from an image list; an index outside it shows none.
  TBitmap bouclier;
  ASSERT_TRUE(ChargerBouclierUAC(bouclier));
  TImageList liste(nullptr);
  liste.SetWidth(16);
  liste.SetHeight(16);
  liste.Add(bouclier, nullptr);
  boutons[2]->SetImages(&liste);
  boutons[2]->SetImageIndex(0);
  TraiterEvenements();
  EXPECT_TRUE(MemesPixels(*CaptureControle(*boutons[2]), *avecBouclier));
  // The list holds a single picture, at index 0, so index 1 is the first one outside it.
  boutons[2]->SetImageIndex(1);
  TraiterEvenements();
  EXPECT_TRUE(MemesPixels(*CaptureControle(*boutons[2]), *sansBouclier));
  // The list is declared after the form and is destroyed before it, while the button lives as long
  // as the form. Detaching it here keeps the button from outliving a list it still refers to.
  boutons[2]->SetImages(nullptr);
}

// A suite name of its own lets the test below select just these drawings with a filter when it
// starts them in the X session.
TEST(KBStdCtrlsReferenceSousXvfb, GroupedButtons) { DessinerBoutonsGroupe(); }
TEST(KBStdCtrlsReferenceSousXvfb, PanelEdits) { DessinerPanneauxEdition(); }

TEST(KBStdCtrlsReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("KBStdCtrlsReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough, as Google Test also returns 0 when a filter matches no test. The
  // count must be raised with any test added to the suite run in the X session.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
