#include "ui/inputs/KBListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/inputs/KBSuggestListBox.h"

namespace orv {
namespace {

// The grid's stand-in: a focusable control that takes the focus when
// clicked, as the grid does.
class GrilleFactice : public TCustomControl {
public:
  explicit GrilleFactice(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }

protected:
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override {
    SetFocus();
    TCustomControl::MouseDown(AButton, AShift, AX, AY);
  }
};

void RemplirSalles(TStrings& AEntrees, int ANombre) {
  for (int i = 0; i < ANombre; ++i) AEntrees.Add(u"Salle " + UTF8ToString(std::to_string(100 + i)));
}

// A form with the grid, a second control elsewhere, one monitor whose work
// area is AZone, and the drop-down list through the grid's linker. The
// combo rectangle is the cell (20, 40, 120, 60) of the grid; the events of
// the list are written down in order.
struct GrilleDeroulante {
  explicit GrilleDeroulante(TRect AZone = Rect(0, 0, 1024, 740), int AHautForme = 40)
      : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), AZone, 96, true}})) {
    forme.SetBounds(40, AHautForme, 420, 300);
    grille.SetParent(&forme);
    grille.SetBounds(10, 10, 300, 200);
    autre.SetParent(&forme);
    autre.SetBounds(10, 230, 300, 40);
    forme.Show();
    TraiterEvenements();
    grille.SetFocus();
    TraiterEvenements();
    lien = TAutoCloseListBoxAbstractLinker::CreateControl(&grille);
    lien->SetOnHide([this](TComponent&) { evenements.push_back("Hide"); });
    lien->SetOnCloseAccept(
        [this](TComponent&) { evenements.push_back("CloseAccept " + std::to_string(lien->GetItemIndex())); });
  }
  TAutoCloseListBox& Liste() const { return lien->ListBox(); }
  void Ouvrir(int AEntrees, int AIndex = 3) {
    TStringList entrees;
    RemplirSalles(entrees, AEntrees);
    lien->SetComboRect(Cellule);
    lien->DropDown(TPoint{Cellule.Left, Cellule.Top}, entrees, Cellule.Width(), Cellule.Height(), AIndex);
    TraiterEvenements();
  }
  TPoint CentreEntree(int AIndex) const {
    const TRect r = Liste().ItemRect(AIndex);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TScrollBar* Barre() const {
    for (int i = 0; i < Liste().ControlCount(); ++i)
      if (auto* b = dynamic_cast<TScrollBar*>(Liste().Controls(i))) return b;
    return nullptr;
  }

  static constexpr TRect Cellule = Rect(20, 40, 60, 60);
  GardeEssai moniteurs;
  TForm forme{nullptr};
  GrilleFactice& grille = *new GrilleFactice(&forme);
  GrilleFactice& autre = *new GrilleFactice(&forme);
  std::unique_ptr<TAutoCloseListBoxAbstractLinker> lien;
  std::vector<std::string> evenements;
};

// d: 4 pixels at 96 DPI; h: the height of "0" in the list's font.
int HauteurZero(TAutoCloseListBox& AListe) { return AListe.Canvas().TextHeight(u"0"); }

int LargeurPlusLongue(TAutoCloseListBox& AListe) {
  int l = 0;
  for (int i = 0; i < AListe.Items().Count(); ++i)
    l = std::max(l, AListe.Canvas().TextWidth(AListe.Items().Strings(i)));
  return l;
}

TEST(TKBListBox, SkinnedInTheBoldStandardFontOnTheInputBackground) {
  TForm forme(nullptr);
  auto& liste = *new TKBListBox(&forme);
  liste.SetParent(&forme);
  EXPECT_EQ(liste.Font().Name(), u"Arial");
  EXPECT_EQ(liste.Font().Size(), 8);
  EXPECT_TRUE(liste.Font().Style().Contient(fsBold));
  EXPECT_EQ(liste.Color(), GetCouleurFondSaisie(false));
  EXPECT_EQ(liste.StyleElements(), TStyleElements{seBorder});
  EXPECT_FALSE(liste.EssayerDonnerFocus()) << "no focus for a control of a hidden form, and no exception";
  forme.Show();
  TraiterEvenements();
  EXPECT_TRUE(liste.EssayerDonnerFocus());
}

TEST(TAutoCloseListBox, RowsOfDPlusHUnderTheCellWiderByTheBarWhenTheEntriesOverflow) {
  struct Cas {
    int Entrees;
    bool Barre;
  };
  for (const Cas c : {Cas{20, true}, Cas{5, false}, Cas{8, false}}) {
    SCOPED_TRACE(c.Entrees);
    GrilleDeroulante g;
    g.Ouvrir(c.Entrees);
    TAutoCloseListBox& liste = g.Liste();
    ASSERT_TRUE(g.lien->DroppedDown());
    const int h = HauteurZero(liste);
    const int n = std::min(c.Entrees, 8);
    EXPECT_EQ(liste.ItemHeight(), 4 + h);
    EXPECT_EQ(liste.Height(), 4 + (4 + h) * n);
    EXPECT_EQ(liste.LignesVisibles(), n);
    ASSERT_NE(g.Barre(), nullptr);
    EXPECT_EQ(g.Barre()->Visible(), c.Barre);
    EXPECT_EQ(liste.Width(), LargeurPlusLongue(liste) + (c.Barre ? GetSystemMetrics(SM_CXVSCROLL) : 0) + h);
    const TPoint cellule = g.grille.ClientToScreen(TPoint{20, 40});
    EXPECT_EQ(liste.ClientToScreen(TPoint{0, 0}).X, cellule.X);
    EXPECT_EQ(liste.ClientToScreen(TPoint{0, 0}).Y, cellule.Y + 20 + 1);
    EXPECT_EQ(g.lien->GetItemIndex(), 3);
    EXPECT_TRUE(liste.Focused());
    // Its bounds stay while it is open.
    liste.SetBounds(0, 0, 50, 50);
    EXPECT_EQ(liste.Height(), 4 + (4 + h) * n);
    EXPECT_TRUE(g.evenements.empty());
  }
}

TEST(TAutoCloseListBox, NearTheBottomOfTheWorkAreaItOpensUpwardsCutToTheLargerRoom) {
  // Work area 200..500; the cell's bottom near 460: 40 pixels below, 260 above.
  GrilleDeroulante g(Rect(0, 200, 1024, 500), 380);
  g.lien->SetDropDownCount(30);
  g.Ouvrir(30);
  TAutoCloseListBox& liste = g.Liste();
  const int h = HauteurZero(liste);
  const TPoint cellule = g.grille.ClientToScreen(TPoint{20, 40});
  const int dessous = cellule.Y + 20 + 1;
  ASSERT_LT(500 - dessous, dessous - 200);
  ASSERT_GT(4 + (4 + h) * 30, dessous - 200) << "the whole list would not fit above either";
  EXPECT_EQ(liste.Height(), dessous - 200);
  EXPECT_EQ(liste.ClientToScreen(TPoint{0, 0}).Y, cellule.Y - (dessous - 200));

  // Enough room below: under the cell, whole.
  GrilleDeroulante bas(Rect(0, 0, 1024, 740), 40);
  bas.Ouvrir(20);
  EXPECT_EQ(bas.Liste().ClientToScreen(TPoint{0, 0}).Y, bas.grille.ClientToScreen(TPoint{20, 40}).Y + 21);
}

TEST(TAutoCloseListBox, PickingClosingAndKeepingByMouseAndKeyboard) {
  // A press and release on the scroll bar picks nothing.
  {
    GrilleDeroulante g;
    g.Ouvrir(20, 0);
    TScrollBar* barre = g.Barre();
    ASSERT_TRUE(barre && barre->Visible());
    // The bar's lower arrow, through the list's window.
    SimulerClic(g.Liste(), TPoint{barre->Left() + barre->Width() / 2, barre->Top() + barre->Height() - 5});
    TraiterEvenements();
    EXPECT_TRUE(g.evenements.empty());
    EXPECT_TRUE(g.lien->DroppedDown());
    EXPECT_GT(g.Liste().TopIndex(), 0) << "the bar did scroll";
    // Then a release on an entry picks it: hidden, picked, hidden again.
    const int entree = g.Liste().TopIndex() + 2;
    SimulerClic(g.Liste(), g.CentreEntree(entree));
    TraiterEvenements();
    EXPECT_EQ(g.evenements, (std::vector<std::string>{"Hide", "CloseAccept " + std::to_string(entree), "Hide"}));
    EXPECT_FALSE(g.lien->DroppedDown());
    EXPECT_TRUE(g.grille.Focused());
  }
  // Enter picks the current entry, Escape only closes; the arrows move it.
  struct Cas {
    Word Touche;
    std::vector<std::string> Attendu;
  };
  for (const Cas& c : {Cas{VK_RETURN, {"Hide", "CloseAccept 4"}}, Cas{VK_ESCAPE, {"Hide"}}}) {
    GrilleDeroulante g;
    g.Ouvrir(20, 3);
    g.Liste().DeplacerSelection(true);
    g.Liste().DeplacerSelection(true);
    g.Liste().DeplacerSelection(false);
    SimulerTouche(c.Touche);
    TraiterEvenements();
    EXPECT_EQ(g.evenements, c.Attendu);
    EXPECT_FALSE(g.lien->DroppedDown());
    EXPECT_TRUE(g.grille.Focused());
  }
}

TEST(TAutoCloseListBox, AClickOnItsCellKeepsItOpenAClickElsewhereClosesItWithoutAPick) {
  GrilleDeroulante g;
  g.Ouvrir(20);
  const TPoint dansCellule{40, 50};
  {
    auto curseur = DefinirPositionCurseurEssai(g.grille.ClientToScreen(dansCellule));
    SimulerClic(g.grille, dansCellule);
    TraiterEvenements();
  }
  EXPECT_TRUE(g.lien->DroppedDown());
  EXPECT_TRUE(g.grille.Focused()) << "the focus back to the grid";
  EXPECT_TRUE(g.evenements.empty());

  // The grid's own click reopens it; a click outside the cell closes it once
  // the focus change is over.
  g.Ouvrir(20);
  ASSERT_TRUE(g.Liste().Focused());
  const TPoint ailleurs{150, 20};
  {
    auto curseur = DefinirPositionCurseurEssai(g.autre.ClientToScreen(ailleurs));
    SimulerClic(g.autre, ailleurs);
    TraiterEvenements();
  }
  EXPECT_FALSE(g.lien->DroppedDown());
  EXPECT_EQ(g.evenements, (std::vector<std::string>{"Hide"}));
}

TEST(TAutoCloseListBox, AnotherApplicationTakingTheActivationClosesItWithoutAPick) {
  GrilleDeroulante g;
  g.Ouvrir(20);
  SimulerDesactivationApplication();
  EXPECT_FALSE(g.lien->DroppedDown());
  EXPECT_EQ(g.evenements, (std::vector<std::string>{"Hide"}));
  // Reopened, it works as before.
  g.Ouvrir(5, 1);
  EXPECT_TRUE(g.lien->DroppedDown());
  EXPECT_EQ(g.lien->GetItemIndex(), 1);
}

// The colour of a pixel of the list as painted.
TColor PixelListe(TAutoCloseListBox& AListe, TPoint APoint) {
  return CaptureControle(AListe)->Canvas().Pixels(APoint.X, APoint.Y);
}

TEST(TAutoCloseListBox, TheEntryUnderTheMouseIsFramedAndTheFrameFollowsIt) {
  GrilleDeroulante g;
  g.Ouvrir(20, 0);
  TAutoCloseListBox& liste = g.Liste();
  const TColor fond = GetCouleurFondSaisie(false);
  auto bordGauche = [&](int AIndex) {
    const TRect r = liste.ItemRect(AIndex);
    return TPoint{r.Left, (r.Top + r.Bottom) / 2};
  };
  EXPECT_EQ(PixelListe(liste, bordGauche(4)), fond);
  SimulerSouris(liste, ActionSouris::Deplacement, mbLeft, g.CentreEntree(4));
  EXPECT_EQ(PixelListe(liste, bordGauche(4)), TColor(0xE47501));
  TraiterEvenements();
  EXPECT_EQ(PixelListe(liste, bordGauche(4)), TColor(0xE47501)) << "kept by the paint that follows";
  SimulerSouris(liste, ActionSouris::Deplacement, mbLeft, g.CentreEntree(6));
  TraiterEvenements();
  EXPECT_EQ(PixelListe(liste, bordGauche(4)), fond);
  EXPECT_EQ(PixelListe(liste, bordGauche(6)), TColor(0xE47501));
  EXPECT_TRUE(g.evenements.empty()) << "moving picks nothing";
}

// An open list of 20 entries on entry 1, the mouse over entry 4.
void DessinerListeOuverte() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  GrilleDeroulante g;
  // Under a real X server the screen is read: the windows must be on it.
  // The form asked for the activation when shown: given later, it would take it back from the list.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(g.forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  g.Ouvrir(20, 1);
  // The list is a window of its own, shown after the form, that takes the focus.
  if (SessionXvfb::EstSousXvfb()) {
    ASSERT_TRUE(AttendreFenetreExposee(g.Liste())) << "la liste n'a pas été exposée en 10 s";
    ASSERT_TRUE(AttendreFocus(g.Liste())) << "la liste n'a pas reçu le focus en 10 s";
  }
  SimulerSouris(g.Liste(), ActionSouris::Deplacement, mbLeft, g.CentreEntree(4));
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(g.Liste()), "liste-auto-fermante"));
}

TEST(TAutoCloseListBoxReference, AnOpenListWithItsHotFrameAndItsBar) { DessinerListeOuverte(); }
TEST(TAutoCloseListBoxReferenceSousXvfb, AnOpenListWithItsHotFrameAndItsBar) { DessinerListeOuverte(); }

TEST(TAutoCloseListBoxReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TAutoCloseListBoxReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

// --- TSuggestListBox ---

class SuggestionsComptees : public TSuggestListBox {
public:
  using TSuggestListBox::TSuggestListBox;
  int Validations = 0;
  int Choix = -1;

protected:
  void ValiderChoix() override {
    ++Validations;
    Choix = ItemIndex();
  }
};

TEST(TSuggestListBox, ClicksLeaveTheCaretInTheEditorAndADoubleClickValidatesOnce) {
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 300, 200);
  auto& edition = *new TEdit(&forme);
  edition.SetParent(&forme);
  edition.SetBounds(10, 10, 200, 22);
  forme.Show();
  TraiterEvenements();
  edition.SetFocus();
  edition.SetText(u"<table cla");
  edition.SetSelStart(4);
  TraiterEvenements();

  auto& liste = *new SuggestionsComptees(&edition);
  liste.SetItemHeight(18);
  liste.Items().SetText(u"class\ncellpadding\ncellspacing");
  liste.AfficherSansActiver();
  EXPECT_FALSE(liste.Visible()) << "no window yet: nothing shown";
  liste.HandleNeeded();
  const TPoint sous = edition.ClientToScreen(TPoint{0, edition.Height()});
  liste.SetBoundsEcran(sous.X, sous.Y, 160, 60);
  liste.AfficherSansActiver();
  TraiterEvenements();
  ASSERT_TRUE(liste.Visible());

  SimulerClic(liste, TPoint{30, 27});
  TraiterEvenements();
  EXPECT_EQ(liste.ItemIndex(), 1);
  EXPECT_TRUE(edition.Focused());
  EXPECT_EQ(edition.SelStart(), 4);
  EXPECT_EQ(liste.Validations, 0);

  AvancerTemps(2000);  // the earlier click is no half of a double click
  SimulerClic(liste, TPoint{30, 45});
  SimulerClic(liste, TPoint{30, 45});
  TraiterEvenements();
  EXPECT_EQ(liste.Validations, 1);
  EXPECT_EQ(liste.Choix, 2);
  EXPECT_TRUE(edition.Focused());

  // Another application taking the activation hides it.
  SimulerDesactivationApplication();
  EXPECT_FALSE(liste.Visible());
  TSuggestListBox::MasquerFenetre(&liste);  // hidden already: nothing
  EXPECT_FALSE(liste.Visible());
}

}  // namespace
}  // namespace orv
