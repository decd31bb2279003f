/*
 * Exercises a tool bar through real forms, simulated mouse input and captured pixels: button
 * layout, custom drawing, clicks, drop-down menus and whole-bar appearance. Most tests build
 * FormeBarres, whose first bar paints each button state in its own background colour, so one pixel
 * near a button's corner tells which state was drawn. The tests then simulate an entry, press,
 * release or exit and capture the bar again. Simulated time is shared between tests, so it is
 * moved on before presses that could pair up as double clicks. The Xvfb test at the end starts a
 * separate run in which the on-screen comparison is made.
 */
#include <gmock/gmock.h>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

constexpr TColor kFondBarre = 0xF8F8F8;
constexpr TColor kRougeChaud = clRed;
// TColor keeps blue in the high byte (0xBBGGRR), so this is red 0x13, green 0x45, blue 0x8B: a
// dark blue, not the brown it would be if read as RGB.
constexpr TColor kBleuEnfonce = 0x8B4513;

// A bar drawn as the console's menu bar is: a hot button in red, a pressed
// one in dark blue with light text, the others on the bar's colour; each
// state it was asked to draw is kept.
class BarreDessinee : public TToolBar {
public:
  using TToolBar::TToolBar;
  // Bouton is a plain pointer to a button owned by the form, so a record is usable only while that
  // form lives.
  struct Dessin {
    TToolButton* Bouton;
    TCustomDrawState Etat;
  };
  std::vector<Dessin> Dessins;

protected:
  bool IsCustomDrawn() override { return true; }
  bool CustomDraw(const TRect&, TCustomDrawStage) override { return true; }
  bool CustomDrawButton(TToolButton& AButton, TCustomDrawState AState, TTBCustomDrawFlags& AFlags) override {
    Dessins.push_back({&AButton, AState});
    AFlags = {tbNoOffset};
    TCanvas& c = Canvas();
    // Spans the bar's height rather than the button's, so the colour also fills the strip below
    // the button; the hot button test samples the bar's last row for this.
    TRect r = Rect(AButton.Left(), 0, AButton.Left() + AButton.Width(), Height());
    TColor fond = kFondBarre, texte = clBlack;
    // The order decides between combined states: a button both pressed and hot must come out blue,
    // so selected and checked are tested before hot.
    if (AState.Contient(cdsSelected) || AState.Contient(cdsChecked))
      fond = kBleuEnfonce, texte = clWhite;
    else if (AState.Contient(cdsHot))
      fond = kRougeChaud;
    else if (AState.Contient(cdsDisabled))
      texte = clGray;
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(fond);
    c.FillRect(r);
    // A clear brush keeps the text from painting its own background over the colour just filled.
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(texte);
    DrawTextW(c, AButton.Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return true;
  }
};

// Bars start with the screen's menu font, which varies between machines; a fixed face and size
// keep caption widths and reference images steady.
void PoliceBarre(TFont& AFont) {
  AFont.SetName(u"Arial");
  AFont.SetSize(8);
}

// A form with a drawn bar of four captioned buttons ("Fichier", "Édition"
// disabled, "Affichage" down, "Aide") and, below it, a bar the tool bar
// draws itself, flat, with a down button.
struct FormeBarres {
  // The form is shown only once both bars are complete, and the events are then handled so that a
  // test's first capture finds the layout and painting settled.
  FormeBarres() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(40, 40, 320, 80);
    Forme->SetColor(clBtnFace);
    Dessinee = &Creer<BarreDessinee>(*Forme);
    Dessinee->SetParent(Forme.get());
    PoliceBarre(Dessinee->Font());
    Dessinee->SetShowCaptions(true);
    Dessinee->SetTransparent(false);
    Dessinee->SetColor(kFondBarre);
    for (const char16_t* titre : {u"Fichier", u"Édition", u"Affichage", u"Aide"}) {
      auto& bouton = Creer<TToolButton>(*Forme);
      bouton.SetParent(Dessinee);
      bouton.SetCaption(titre);
      // Kept in the order of creation, so Boutons[3] and the bar's Buttons(3) are the same button,
      // "Aide"; PresentateurBarre counts on this.
      Boutons.push_back(&bouton);
    }
    Boutons[1]->SetEnabled(false);
    // Down gives "Affichage" the checked state, drawn in the same blue as a pressed button, so
    // tests of pressing look at other buttons.
    Boutons[2]->SetDown(true);
    Simple = &Creer<TToolBar>(*Forme);
    Simple->SetParent(Forme.get());
    // Both bars align to the top; the larger Top places this one after the drawn bar instead of
    // before it.
    Simple->SetTop(40);
    PoliceBarre(Simple->Font());
    Simple->SetShowCaptions(true);
    for (const char16_t* titre : {u"Ouvrir", u"Fermer", u"Imprimer"}) {
      auto& bouton = Creer<TToolButton>(*Forme);
      bouton.SetParent(Simple);
      bouton.SetCaption(titre);
    }
    Simple->Buttons(1)->SetDown(true);
    Simple->Buttons(2)->SetEnabled(false);
    Forme->Show();
    TraiterEvenements();
  }
  // Owns the bars and buttons, which Creer gives to the form; the raw pointers below are valid as
  // long as it is.
  std::unique_ptr<TForm> Forme;
  BarreDessinee* Dessinee = nullptr;
  TToolBar* Simple = nullptr;
  std::vector<TToolButton*> Boutons;
};

TEST(TToolBar, ButtonsSitSideBySideAsWideAsTheWidestCaptionInTheMenuFont) {
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 300, 100);
  auto& barre = Creer<TToolBar>(forme);
  EXPECT_EQ(barre.Font().Name(), Screen().MenuFont().Name());
  EXPECT_EQ(barre.Font().Height(), Screen().MenuFont().Height());
  barre.SetParent(&forme);
  EXPECT_EQ(barre.Align(), alTop);
  // Aligned to the top, the bar takes the whole client width, with a default height of 29.
  EXPECT_EQ(barre.BoundsRect(), Rect(0, 0, forme.ClientWidth(), 29));
  PoliceBarre(barre.Font());
  std::vector<TToolButton*> boutons;
  for (const char16_t* titre : {u"A", u"Un titre long"}) {
    auto& bouton = Creer<TToolButton>(forme);
    bouton.SetParent(&barre);
    bouton.SetCaption(titre);
    boutons.push_back(&bouton);
  }
  EXPECT_EQ(barre.ButtonCount(), 2);
  EXPECT_EQ(barre.Buttons(1), boutons[1]);
  // The index equal to the count is already out of range and raises.
  EXPECT_THROW(barre.Buttons(2), EListError);
  // While captions are hidden their length has no effect: both buttons keep the default 23 by 22,
  // the second starting where the first ends.
  EXPECT_EQ(boutons[0]->BoundsRect(), Rect(0, 0, 23, 22));
  EXPECT_EQ(boutons[1]->BoundsRect(), Rect(23, 0, 46, 22));
  barre.SetButtonHeight(26);
  barre.SetButtonWidth(30);
  EXPECT_EQ(boutons[1]->BoundsRect(), Rect(30, 0, 60, 26));

  // Captions shown: every button as wide as the widest caption and its margins.
  barre.SetShowCaptions(true);
  // The expected width is measured in the same font instead of written as a number, so it follows
  // the fonts installed.
  TBitmap mesure;
  PoliceBarre(mesure.Canvas().Font());
  const int legende = mesure.Canvas().TextWidth(u"Un titre long");
  // The short "A" also gets the long title's width, plus 14 pixels of margins.
  EXPECT_EQ(boutons[0]->Width(), legende + 14);
  EXPECT_EQ(boutons[1]->Left(), legende + 14);
  boutons[1]->SetCaption(u"B");
  // With only "A" and "B" left, caption and margins need less than the ButtonWidth of 30 set
  // earlier, which acts as a minimum.
  EXPECT_EQ(boutons[0]->Width(), 30);
}

TEST(TToolBar, TheCustomDrawnHotButtonIsRedAndTheOthersNot) {
  FormeBarres f;
  std::unique_ptr<TBitmap> avant = CaptureControle(*f.Dessinee);
  // Four pixels in from the corner, the sample meets the background and misses the centred
  // caption. The point named second lies on the fourth button.
  const TPoint premier{f.Boutons[0]->Left() + 4, 4}, second{f.Boutons[3]->Left() + 4, 4};
  EXPECT_EQ(avant->Canvas().Pixels(second.X, second.Y), kFondBarre);

  // Drops the records of the first painting, so that only states drawn after the mouse entered are
  // checked.
  f.Dessinee->Dessins.clear();
  SimulerEntree(*f.Boutons[3]);
  std::unique_ptr<TBitmap> chaud = CaptureControle(*f.Dessinee);
  EXPECT_EQ(chaud->Canvas().Pixels(second.X, second.Y), kRougeChaud);
  EXPECT_EQ(chaud->Canvas().Pixels(premier.X, premier.Y), kFondBarre);
  // The drawing covers the bar's height, under the button's own.
  EXPECT_EQ(chaud->Canvas().Pixels(second.X, f.Dessinee->Height() - 1), kRougeChaud);
  ASSERT_FALSE(f.Dessinee->Dessins.empty());
  // Checks both directions: each drawing of the fourth button is hot, and no drawing of another
  // button is.
  for (const auto& d : f.Dessinee->Dessins)
    EXPECT_EQ(d.Etat.Contient(cdsHot), d.Bouton == f.Boutons[3]) << d.Bouton->Caption().size();
  // The disabled button is not hot under the mouse; the pressed one is selected.
  SimulerEntree(*f.Boutons[1]);
  EXPECT_EQ(CaptureControle(*f.Dessinee)->Canvas().Pixels(f.Boutons[1]->Left() + 4, 4), kFondBarre);
  f.Dessinee->Dessins.clear();
  // Moves past the double-click delay, so the press below counts as a single one.
  AvancerTemps(1000);
  SimulerSouris(*f.Boutons[0], ActionSouris::Appui, mbLeft, TPoint{4, 4});
  TraiterEvenements();
  ASSERT_FALSE(f.Dessinee->Dessins.empty());
  // The press may repaint one button or several, so the selected state is accepted in the first or
  // the last record; the pixel below then ties it to the first button.
  EXPECT_TRUE(f.Dessinee->Dessins.back().Etat.Contient(cdsSelected) ||
              f.Dessinee->Dessins.front().Etat.Contient(cdsSelected));
  EXPECT_EQ(CaptureControle(*f.Dessinee)->Canvas().Pixels(premier.X, premier.Y), kBleuEnfonce);
  SimulerSouris(*f.Boutons[0], ActionSouris::Relache, mbLeft, TPoint{4, 4});
  // After the release the mouse is still over the button, which could be drawn hot; the exit
  // brings back the plain background.
  SimulerSortie(*f.Boutons[0]);
  EXPECT_EQ(CaptureControle(*f.Dessinee)->Canvas().Pixels(premier.X, premier.Y), kFondBarre);
}

// Shows no menu: records where it was asked to, and whether the drawn bar
// showed its fourth button pressed meanwhile.
class PresentateurBarre : public IPresentateurMenus {
public:
  // Installs itself for its own lifetime and puts the former presenter back when destroyed, so
  // later tests don't find a dangling one.
  PresentateurBarre() : FAvant(PresentateurMenus()) { DefinirPresentateurMenus(this); }
  ~PresentateurBarre() override { DefinirPresentateurMenus(FAvant); }
  // Runs inside the simulated press, so the capture shows the bar as it stands while the menu
  // would be open. Barre must be set before the first call.
  void Popup(TPopupMenu&, int AX, int AY) override {
    Ouvertures.push_back(TPoint{AX, AY});
    TToolButton& bouton = *Barre->Buttons(3);
    EnfonceDurantMenu = CaptureControle(*Barre)->Canvas().Pixels(bouton.Left() + 4, 4) == kBleuEnfonce;
  }
  // Popup returns at once without opening anything, so no menu is ever reported open.
  bool MenuOuvert() const override { return false; }
  void FermerMenus() override {}
  void MenuModifie(TMenu&) override {}
  void MenuLibere(TMenu&) override {}
  TToolBar* Barre = nullptr;
  std::vector<TPoint> Ouvertures;
  bool EnfonceDurantMenu = false;

private:
  // The presenter found at construction, not owned, only put back.
  IPresentateurMenus* FAvant;
};

TEST(TToolBar, AClickRaisesOnClickAndAMenuTitleShowsItsMenuUnderIt) {
  FormeBarres f;
  // Clicks of the tests before, at the same places, must not make double clicks.
  AvancerTemps(1000);
  int clics = 0;
  f.Boutons[0]->OnClick = [&](TComponent&) { ++clics; };
  SimulerClic(*f.Boutons[0], TPoint{4, 4});
  EXPECT_EQ(clics, 1);
  // Disabled: nothing.
  f.Boutons[1]->OnClick = [&](TComponent&) { ++clics; };
  AvancerTemps(1000);
  SimulerClic(*f.Boutons[1], TPoint{4, 4});
  EXPECT_EQ(clics, 1);
  AvancerTemps(1000);

  auto& menu = Creer<TPopupMenu>(*f.Forme);
  // Declared after the form's fixture, so it is destroyed first and the former presenter is back
  // before the bar goes.
  PresentateurBarre presentateur;
  presentateur.Barre = f.Dessinee;
  f.Boutons[3]->SetDropdownMenu(&menu);
  SimulerSouris(*f.Boutons[3], ActionSouris::Appui, mbLeft, TPoint{4, 4});
  // Checked before the release: the press alone opens the menu, and only once.
  ASSERT_EQ(presentateur.Ouvertures.size(), 1u);
  // Under the button, which shows pressed while its menu is open.
  EXPECT_EQ(presentateur.Ouvertures[0], f.Boutons[3]->ClientToScreen(TPoint{0, f.Boutons[3]->Height()}));
  EXPECT_EQ(menu.PopupComponent(), f.Boutons[3]);
  EXPECT_TRUE(presentateur.EnfonceDurantMenu);
  SimulerSouris(*f.Boutons[3], ActionSouris::Relache, mbLeft, TPoint{4, 4});
  // Only the pressed colour is excluded, since the mouse may still be over the button and leave it
  // hot.
  EXPECT_NE(CaptureControle(*f.Dessinee)->Canvas().Pixels(f.Boutons[3]->Left() + 4, 4), kBleuEnfonce);
}

TEST(TToolBar, DrawnAndPlainBarsMatchTheReference) {
  // The images depend on the fonts, so a mismatch there stops the test before it can look like a
  // drawing error.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  FormeBarres f;
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "barre-outils-dessinee"));
  // When the variable is set, even to nothing, the altered bar below is not compared with the
  // reference.
  if (std::getenv("ORV_MAJ_REFERENCES")) return;
  // One letter less in one caption must be enough to fail, which shows that the comparison isn't
  // too tolerant.
  f.Boutons[3]->SetCaption(u"Aid");
  TraiterEvenements();
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*f.Forme), "barre-outils-dessinee"));
}

TEST(TToolBarSousXvfb, TheScreenShowsTheBarsAsTheReference) {
  // Fails on any other Qt platform; TToolBarXvfb below selects this suite by name for its run
  // under Xvfb.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FormeBarres f;
  ASSERT_TRUE(AttendreFenetreActive(*f.Forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "barre-outils-dessinee"));
}

// Runs the tests named ...SousXvfb of the page control and the tool bar, in a program of its own under Xvfb.
TEST(TToolBarXvfb, TabsAndBarsOnTheScreenMatchTheReferences) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("TPageControlSousXvfb.*:TToolBarSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // A filter that matches nothing can still end with code 0, so the count is checked too. It must
  // change whenever a test is added to either suite.
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 2 tests")) << r.Sortie;
}

}  // namespace
}  // namespace orv
