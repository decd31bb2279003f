/*
 * Exercises a page control, a scroll box and a tool bar as live controls in small shown forms.
 * Each fixture builds its form, shows it and processes the pending events, so that a test starts
 * from a settled layout; input is then simulated and the result read from properties or from a
 * capture of the control. The picture tests run the same drawing function under two names: once in
 * the current session, and once in a child run under a real X server, which the last test starts
 * and judges by its output.
 */
#include "ui/inputs/KBComCtrls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/menus/KBToolBar.h"
#include "ui/skin/KBSkinData.h"

namespace orv {
namespace {

// The screen's resolution for one test, 96 again at its end.
struct ResolutionEcran {
  // Changes the global Screen, which later tests in the process also read. Resetting it in the
  // destructor covers a test left early by a failed ASSERT as well.
  explicit ResolutionEcran(int ADpi) { Screen().SetPixelsPerInch(ADpi); }
  ~ResolutionEcran() { Screen().SetPixelsPerInch(96); }
  void Changer(int ADpi) { Screen().SetPixelsPerInch(ADpi); }
};

// --- TKBPageControl ---

// Three pages of a page control in a shown form.
struct PagesOngletsEssai {
  PagesOngletsEssai() {
    forme.SetBounds(30, 30, 320, 140);
    forme.SetColor(clWhite);
    pages.SetParent(&forme);
    pages.SetBounds(10, 10, 300, 120);
    for (const char16_t* titre : {u"Utilisateurs", u"Sécurité", u"Statistiques"}) {
      auto* page = new TTabSheet(&forme);
      page->SetCaption(titre);
      page->SetPageControl(&pages);
    }
    // The second page is the active one, which the stored picture "onglets-page" depends on.
    pages.SetActivePage(pages.Pages(1));
    forme.Show();
    TraiterEvenements();
  }
  // The form is declared first because the control below takes its address as owner while the
  // members are being built. The control is never deleted here: as usual in the VCL, its owner
  // frees it.
  TForm forme{nullptr};
  TKBPageControl& pages = *new TKBPageControl(&forme);
};

TEST(TKBPageControl, TabsOf20PixelsAt96DpiFollowTheScreenResolution) {
  // Without a parent the control has no window yet, so the height it wants can be read from
  // HauteurOnglets while TabHeight is still 0.
  TKBPageControl seule(nullptr);
  EXPECT_EQ(seule.TabHeight(), 0) << "applied with the window, not before";
  EXPECT_EQ(seule.HauteurOnglets(), 20);

  PagesOngletsEssai p;
  EXPECT_EQ(p.pages.TabHeight(), 20);
  ResolutionEcran ecran(144);
  // The height is 20 * DPI / 96: 30 at 144 and 40 at 192. The control is already shown, so it has
  // to react to the change by itself.
  EXPECT_EQ(p.pages.TabHeight(), 30);
  ecran.Changer(192);
  EXPECT_EQ(p.pages.TabHeight(), 40);
  ecran.Changer(120);
  ecran.Changer(96);
  EXPECT_EQ(p.pages.TabHeight(), 20) << "no drift through the roundings of 120 DPI";
}

// Body shared by the two picture tests below. It returns void because the ASSERT macros leave a
// function with a plain return.
void DessinerOnglets() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  PagesOngletsEssai p;
  // Under a real X server the screen is read: the window must be on it.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(p.forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(p.forme), "onglets-page"));
}

TEST(TKBPageControlReference, ThreeTabsTheSecondActive) { DessinerOnglets(); }
TEST(TKBPageControlReferenceSousXvfb, ThreeTabsTheSecondActive) { DessinerOnglets(); }

// --- TKBScrollBox ---

// A shown box 200 x 150 with one child of the given height.
struct BoiteDefilementEssai {
  explicit BoiteDefilementEssai(int AHauteurContenu) {
    forme.SetBounds(30, 30, 260, 220);
    boite.SetParent(&forme);
    boite.SetBounds(10, 10, 200, 150);
    contenu.SetParent(&boite);
    // At 150 wide the content leaves 50 pixels of the box free, so the vertical bar does not force
    // a horizontal one.
    contenu.SetBounds(0, 0, 150, AHauteurContenu);
    forme.Show();
    TraiterEvenements();
  }
  TForm forme{nullptr};
  TKBScrollBox& boite = *new TKBScrollBox(&forme);
  TPanel& contenu = *new TPanel(&forme);
};

TEST(TKBScrollBox, SkinnedWithoutBorderOnTheThemeBackground) {
  TKBScrollBox boite(nullptr);
  EXPECT_EQ(boite.BorderStyle(), bsNone);
  EXPECT_EQ(boite.Color(), GetCouleurFond());
  EXPECT_TRUE(boite.AutoScroll());
  EXPECT_TRUE(boite.DefilerAvecMolette);
  EXPECT_EQ(boite.VertScrollBar().Margin(), 0);
  EXPECT_EQ(boite.Font().Name(), u"Arial");
  EXPECT_FALSE(boite.Font().Style().Contient(fsBold));
}

TEST(TKBScrollBox, ABarOnlyWhenTheContentIsLargerThanTheBox) {
  struct Cas {
    int Hauteur;
    bool Barre;
  };
  // The box is 150 high and has no border, so 150 still fits exactly and 151 is the first height
  // that needs a bar.
  for (const Cas c : {Cas{150, false}, Cas{151, true}, Cas{80, false}}) {
    SCOPED_TRACE(c.Hauteur);
    BoiteDefilementEssai b(c.Hauteur);
    EXPECT_EQ(b.boite.VertScrollBar().IsScrollBarVisible(), c.Barre);
    EXPECT_FALSE(b.boite.HorzScrollBar().IsScrollBarVisible());
  }
  // The content growing past the box later brings the bar.
  BoiteDefilementEssai b(100);
  b.contenu.SetHeight(400);
  TraiterEvenements();
  EXPECT_TRUE(b.boite.VertScrollBar().IsScrollBarVisible());
}

TEST(TKBScrollBox, AWheelNotchScrolls120PixelsAndTheScrollEventsMayChangeThePosition) {
  BoiteDefilementEssai b(1000);
  const TPoint milieu{100, 75};
  // A negative delta scrolls down. The content is moved by the opposite of the position: position
  // 120 puts its top at -120.
  SimulerMolette(b.boite, -120, milieu);
  EXPECT_EQ(b.boite.VertScrollBar().Position(), 120);
  EXPECT_EQ(b.contenu.Top(), -120);
  SimulerMolette(b.boite, -120, milieu);
  EXPECT_EQ(b.boite.VertScrollBar().Position(), 240);
  SimulerMolette(b.boite, 120, milieu);
  EXPECT_EQ(b.boite.VertScrollBar().Position(), 120);

  // Without its own step the platform's goes, through the scroll events,
  // which may change where it goes.
  b.boite.DefilerAvecMolette = false;
  b.boite.VertScrollBar().SetIncrement(8);
  int evenements = 0;
  b.boite.OnVScroll = [&](TComponent&, TScrollCode ACode, int& APosition) {
    // The closing scEndScroll is neither counted nor changed; the other events all have their
    // target replaced by 40, through the reference. The bar thus ends at 40 however many steps the
    // platform sends, and not one increment further than 120.
    if (ACode == scEndScroll) return;
    ++evenements;
    APosition = 40;
  };
  SimulerMolette(b.boite, -120, milieu);
  EXPECT_GE(evenements, 1);
  EXPECT_EQ(b.boite.VertScrollBar().Position(), 40);
}

TEST(TKBScrollBox, QuickResizesGiveOnePostResizeAndShowingAHiddenBoxGivesItAtOnce) {
  BoiteDefilementEssai b(100);
  AvancerTemps(0);
  int fins = 0;
  // Attached after the fixture has shown the form and processed its events, so the count starts
  // with the resizes made below.
  b.boite.OnPostResize = [&](TComponent&) { ++fins; };
  // Five widths, 210 to 250, with no event processed in between: the notification waits for the
  // loop and comes once for all of them.
  for (int i = 1; i <= 5; ++i) b.boite.SetWidth(200 + 10 * i);
  EXPECT_EQ(fins, 0);
  AvancerTemps(1);
  EXPECT_EQ(fins, 1);
  AvancerTemps(50);
  EXPECT_EQ(fins, 1);

  b.boite.Hide();
  // A resize while hidden only leaves the notification owed; Show pays it, and the last advance
  // checks that the loop does not deliver it again.
  b.boite.SetHeight(90);
  EXPECT_EQ(fins, 1);
  b.boite.Show();
  EXPECT_EQ(fins, 2) << "at once, without waiting for the loop";
  AvancerTemps(50);
  EXPECT_EQ(fins, 2);
}

// --- TKBToolBar ---

// A menu tool bar of four buttons in a colour set, the third down, the
// fourth disabled.
struct BarreOutilsEssai {
  BarreOutilsEssai() {
    forme.SetBounds(30, 30, 360, 60);
    barre.SetParent(&forme);
    barre.SetShowCaptions(true);
    barre.JeuCouleursBarre = GetJeuxCouleursPredefinis()[4];
    barre.CouleurFondBoutons = clWhite;
    barre.SetCouleur(clWhite);
    for (const char16_t* titre : {u"Fichier", u"Édition", u"Affichage", u"Aide"}) {
      auto* b = new TToolButton(&forme);
      b->SetCaption(titre);
      b->SetParent(&barre);
      boutons.push_back(b);
    }
    boutons[2]->SetDown(true);
    boutons[3]->SetEnabled(false);
    forme.Show();
    TraiterEvenements();
  }
  TPoint Centre(int AIndex) const {
    // BoundsRect is relative to the parent, so the point is in the bar's coordinates and the mouse
    // has to be simulated on the bar, not on the button.
    const TRect r = boutons[static_cast<size_t>(AIndex)]->BoundsRect();
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TForm forme{nullptr};
  TKBToolBar& barre = *new TKBToolBar(&forme);
  std::vector<TToolButton*> boutons;
};

// The pixels of a button's column of the bar in that colour, each channel
// within AEcart of it (the caption's edges are smoothed).
int PixelsBouton(TKBToolBar& ABarre, const TToolButton& ABouton, TColor ACouleur, int AEcart = 0) {
  // Takes a new capture at each call, so the count reflects the bar's state at that moment.
  const std::unique_ptr<TBitmap> image = CaptureControle(ABarre);
  auto proche = [AEcart](TColor AA, TColor AB) {
    // Compares the three colour bytes separately. With AEcart at 0 only the exact colour counts.
    for (int decalage : {0, 8, 16})
      if (std::abs(static_cast<int>((AA >> decalage) & 0xFF) - static_cast<int>((AB >> decalage) & 0xFF)) > AEcart)
        return false;
    return true;
  };
  int n = 0;
  for (int y = 0; y < ABarre.Height(); ++y)
    for (int x = ABouton.Left(); x < ABouton.Left() + ABouton.Width(); ++x)
      if (proche(image->Canvas().Pixels(x, y), ACouleur)) ++n;
  return n;
}

TEST(TKBToolBar, ButtonsInTheColourSetByState) {
  BarreOutilsEssai b;
  const TJeuxCouleurs& jeu = b.barre.JeuCouleursBarre;
  const int aire = b.barre.Height() * b.boutons[1]->Width();
  // Button 1 becomes hot only through this move, and the events must be processed before the
  // captures. The pointer then stays there for all four cases.
  SimulerSouris(b.barre, ActionSouris::Deplacement, mbLeft, b.Centre(1));
  TraiterEvenements();
  struct Cas {
    int Bouton;
    // Fond must match exactly over more than half the area, Texte within 48 in more than 5 pixels
    // because of the smoothing, and Absent must not occur even within 24.
    TColor Fond, Texte, Absent;
  };
  const Cas cas[] = {
      {0, clWhite, TColor(0), jeu.CouleurFoncee},            // neither
      {1, jeu.CouleurFoncee, TColor(0), jeu.CouleurClaire},  // hot
      {2, jeu.CouleurFoncee, jeu.CouleurClaire, TColor(0)},  // down
      {3, clWhite, jeu.CouleurMoyen, TColor(0)},             // disabled
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Bouton);
    const TToolButton& bouton = *b.boutons[static_cast<size_t>(c.Bouton)];
    // The button's whole column from the top of the bar to its bottom.
    EXPECT_GT(PixelsBouton(b.barre, bouton, c.Fond), aire / 2);
    EXPECT_GT(PixelsBouton(b.barre, bouton, c.Texte, 48), 5) << "the caption in its colour";
    EXPECT_EQ(PixelsBouton(b.barre, bouton, c.Absent, 24), 0);
  }
  EXPECT_EQ(b.barre.JeuCouleursBarre.Nom, GetJeuxCouleursPredefinis()[4].Nom);
  // A bar without parent or settings shows the defaults that the fixture overrides.
  TKBToolBar neuve(nullptr);
  EXPECT_EQ(neuve.JeuCouleursBarre.Nom, JeuCouleursNeutre().Nom);
  EXPECT_EQ(neuve.CouleurFondBoutons, GetCouleurFond());
  EXPECT_EQ(neuve.CouleurTexteBoutons, TColor(0));
  EXPECT_EQ(neuve.Font().Name(), Screen().MenuFont().Name());
}

void DessinerBarreOutils() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  BarreOutilsEssai b;
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(b.forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  // The picture includes a hot button, so the pointer has to be over button 1 before the capture.
  SimulerSouris(b.barre, ActionSouris::Deplacement, mbLeft, b.Centre(1));
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(b.barre), "barre-outils-jeu"));
}

TEST(TKBToolBarReference, NormalHotDownAndDisabledButtons) { DessinerBarreOutils(); }
TEST(TKBToolBarReferenceSousXvfb, NormalHotDownAndDisabledButtons) { DessinerBarreOutils(); }

TEST(TKBToolBarReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r =
      session.ExecuterEssai("TKBToolBarReferenceSousXvfb.*:TKBPageControlReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
