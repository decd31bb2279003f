/*
 * Builds a small borderless main screen, runs the tuning call on it, and checks the resulting
 * colours, sizes, caption painting, activation colours and dragging. The fixture window tunes
 * itself at the end of its constructor, so a test starts from a finished screen. What is really
 * painted is checked by capturing a control into a bitmap and counting the pixels near a colour.
 * Showing, activating and hovering take effect through window events, so the tests drain the event
 * queue before they read a state or take a capture.
 */
#include "app/fenetres/TuningEcranPrincipaux2022.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/fenetres/KBFenetrePrincipaleCommune.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/menus/KBToolBar.h"

namespace orv {
namespace {

// TColor keeps red in the low byte and blue in the third: this is red 0x00, green 0x40, blue 0x80.
constexpr TColor kTexteBoutonActif = 0x00804000;  // dark blue
constexpr TColor kTexteBouton = 0x00404040;

// The pixels of a control's picture in that colour, each channel within AEcart of it.
int PixelsCouleur(const TBitmap& AImage, TColor ACouleur, int AEcart = 0) {
  int n = 0;
  for (int y = 0; y < AImage.Height(); ++y)
    for (int x = 0; x < AImage.Width(); ++x) {
      const TColor p = const_cast<TBitmap&>(AImage).Canvas().Pixels(x, y);
      bool proche = true;
      // The shifts pick red, green and blue in turn; the top byte is ignored. With a tolerance of
      // 24, 0x404040 accepts 40 to 88 in each channel, while the active caption colour has a red
      // of 0 to 24, so no pixel counts for both.
      for (int decalage : {0, 8, 16})
        proche &= std::abs(int((p >> decalage) & 0xFF) - int((ACouleur >> decalage) & 0xFF)) <= AEcart;
      if (proche) ++n;
    }
  return n;
}

// The top of a main screen: a border panel holding the menu tool bar on the left and a title
// panel with a text-only button on the right, in a borderless window, tuned to a colour set.
class TFenetreTuningEssai : public TKBFenetrePrincipaleCommune {
public:
  // The three panels already exist here, since their member initialisers run before this body.
  // Tuning comes last because it takes its colours from the bar's JeuCouleursBarre and needs the
  // finished lists of controls. The border panel gets no parent here, yet the first test expects
  // the window as its parent after tuning.
  explicit TFenetreTuningEssai() : TKBFenetrePrincipaleCommune(nullptr) {
    SetBorderStyle(bsNone);
    SetBounds(60, 60, 420, 120);
    barre.SetParent(&bordure);
    barre.SetAlign(alLeft);
    barre.SetWidth(220);
    barre.SetShowCaptions(true);
    // The first test reads its expected colour from this same entry, so both indexes must change
    // together.
    barre.JeuCouleursBarre = GetJeuxCouleursPredefinis()[4];
    barre.CouleurTexteBoutons = kCouleurTexteBarreActive;
    for (const char16_t* titre : {u"Fichier", u"Configuration"}) {
      // The window owns the buttons and frees them; the bar is only their parent.
      auto* b = new TToolButton(this);
      b->SetCaption(titre);
      b->SetParent(&barre);
    }
    titre.SetParent(&bordure);
    titre.SetAlign(alRight);
    titre.SetWidth(120);
    bouton = new TBoutonSansImageEcranPrincipaux(&titre, u"Assistance", clRed, kTexteBoutonActif, kTexteBouton);
    bouton->SetParent(&titre);
    bouton->SetLeft(4);
    bouton->SetTop(2);
    TBorderPanel* bordures[] = {&bordure};
    TKBPanelTitre* titres[] = {&titre};
    TKBFlatBoutonImage* boutons[] = {bouton};
    AppliquerTuningEcranPrincipal(barre, bordures, titres, boutons);
  }

  // References to heap objects owned by the window, which frees them as their owner: nothing here
  // may delete them.
  TBorderPanel& bordure = *new TBorderPanel(this);
  TKBToolBar& barre = *new TKBToolBar(this);
  TKBPanelTitre& titre = *new TKBPanelTitre(this);
  TBoutonSansImageEcranPrincipaux* bouton = nullptr;

protected:
  void ExecuterTachePeriodique() override {}
  // As the console's main window does on each change of its activation.
  void Activate() override {
    TKBFenetrePrincipaleCommune::Activate();
    ActivationFenetreEcranPrincipal(&barre, true);
  }
  // The inactive call is what turns the bar's captions to kCouleurTexteBarreInactive, which the
  // activation test counts in the painted bar.
  void Deactivate() override {
    TKBFenetrePrincipaleCommune::Deactivate();
    ActivationFenetreEcranPrincipal(&barre, false);
  }
};

TEST(TuningEcranPrincipal, TheDarkColourOfTheBarsSetGoesToEveryPanelAndFace) {
  TFenetreTuningEssai f;
  const TColor sombre = GetJeuxCouleursPredefinis()[4].CouleurSombre;
  EXPECT_EQ(f.barre.Color(), sombre);
  EXPECT_EQ(f.barre.CouleurFondBoutons, sombre);
  EXPECT_EQ(f.bordure.Color(), sombre);
  EXPECT_EQ(f.titre.Color(), sombre);
  EXPECT_EQ(f.bouton->FaceColor(), sombre);
  // The fixture sets neither a height, an alignment nor a parent on the border panel.
  EXPECT_EQ(f.bordure.Height(), 24);
  EXPECT_EQ(f.bordure.Align(), alTop);
  EXPECT_EQ(f.bordure.Parent(), &f);
  // Nothing to tune but the bar.
  TKBToolBar seule(nullptr);
  // A different set from the fixture's, with three empty lists: the bar must take its own colour
  // even when no panel or button comes with it.
  seule.JeuCouleursBarre = GetJeuxCouleursPredefinis()[2];
  AppliquerTuningEcranPrincipal(seule, {}, {}, {});
  EXPECT_EQ(seule.Color(), GetJeuxCouleursPredefinis()[2].CouleurSombre);
}

TEST(TuningEcranPrincipal, TheTextOnlyButtonTakesItsParentsHeightAndABoldTahoma) {
  TFenetreTuningEssai f;
  TBoutonSansImageEcranPrincipaux& b = *f.bouton;
  // With its top at 2, a height of four less than the panel's leaves two pixels free above and
  // below.
  EXPECT_EQ(b.Height(), f.titre.Height() - 4);
  EXPECT_EQ(b.Font().Name(), u"Tahoma");
  EXPECT_EQ(b.Font().Size(), 9);
  EXPECT_TRUE(b.Font().Style().Contient(fsBold));
  EXPECT_EQ(b.Caption(), u"Assistance");
  EXPECT_FALSE(b.TabStop());
  EXPECT_FALSE(b.Autosize());
  EXPECT_EQ(b.FaceStyle(), TKBFlatBoutonImage::fsRounded);
  EXPECT_GT(b.Width(), b.Canvas().TextWidth(u"Assistance")) << "sized to its caption";
}

TEST(TuningEcranPrincipal, TheButtonsCaptionTakesTheActiveColourWhileHot) {
  TFenetreTuningEssai f;
  f.Show();
  TraiterEvenements();
  TBoutonSansImageEcranPrincipaux& b = *f.bouton;
  std::unique_ptr<TBitmap> image = CaptureControle(b);
  EXPECT_GT(PixelsCouleur(*image, kTexteBouton, 24), 10);
  EXPECT_EQ(PixelsCouleur(*image, kTexteBoutonActif, 24), 0);
  EXPECT_GT(PixelsCouleur(*image, clWhite), b.Width() * b.Height() / 2) << "the white face";
  SimulerEntree(b);
  TraiterEvenements();
  EXPECT_EQ(b.CouleurTexteCourante(), kTexteBoutonActif);
  // A capture is a snapshot, so the hot state needs a new one.
  image = CaptureControle(b);
  EXPECT_GT(PixelsCouleur(*image, kTexteBoutonActif, 24), 10);
  EXPECT_EQ(PixelsCouleur(*image, kTexteBouton, 24), 0);
  SimulerSortie(b);
  TraiterEvenements();
  EXPECT_EQ(b.CouleurTexteCourante(), kTexteBouton);
}

TEST(TuningEcranPrincipalReference, TheTextOnlyButtonAndTheToolBar) {
  // The reference pictures depend on the fonts, so a wrong font stops the test here instead of
  // showing up as a picture difference.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TFenetreTuningEssai f;
  f.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.bouton), "bouton-sans-image-ecran-principal"));
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f.bordure), "bordure-ecran-principal"));
}

TEST(TuningEcranPrincipal, TheToolBarsTextFollowsTheWindowsActivation) {
  TFenetreTuningEssai f;
  f.Show();
  ActiverFenetre(f);
  TraiterEvenements();
  const int hauteur = f.barre.Height();
  ASSERT_GT(hauteur, 0);
  // Captures the bar again at each call, so every count reflects the present painting and not the
  // one before the activation changed.
  auto textes = [&](TColor ACouleur) { return PixelsCouleur(*CaptureControle(f.barre), ACouleur, 16); };
  EXPECT_GT(textes(clWhite), 10);
  EXPECT_EQ(textes(kCouleurTexteBarreInactive), 0);

  // Another window takes the activation.
  TForm autre(nullptr);
  autre.SetBounds(100, 100, 100, 60);
  autre.Show();
  ActiverFenetre(autre);
  TraiterEvenements();
  EXPECT_EQ(f.barre.CouleurTexteBoutons, kCouleurTexteBarreInactive);
  EXPECT_GT(textes(kCouleurTexteBarreInactive), 10);
  EXPECT_EQ(textes(clWhite), 0);

  ActiverFenetre(f);
  TraiterEvenements();
  EXPECT_EQ(f.barre.CouleurTexteBoutons, kCouleurTexteBarreActive);
  EXPECT_GT(textes(clWhite), 10);
  EXPECT_EQ(textes(kCouleurTexteBarreInactive), 0);
  ActivationFenetreEcranPrincipal(nullptr, false);  // a window without tool bar
}

TEST(TuningEcranPrincipal, ABorderlessWindowIsDraggedByItsBorderPanel) {
  TFenetreTuningEssai f;
  f.Show();
  TraiterEvenements();
  // A press at APoint of the control, the cursor then moved by 30 and 10 pixels (the window
  // follows it, and hears it, while it moves), then released.
  auto glisser = [&](TControl& AControle, TMouseButton ABouton, TPoint APoint) {
    // Each drag starts again from 60, 60, so the value returned is the displacement of that drag
    // alone.
    f.SetBounds(60, 60, 420, 120);
    TraiterEvenements();
    const TPoint depart = AControle.ClientToScreen(APoint);
    const TPoint dansFenetre{depart.X - f.Left(), depart.Y - f.Top()};
    SimulerSouris(AControle, ActionSouris::Appui, ABouton, APoint);
    SimulerSouris(f, ActionSouris::Deplacement, ABouton, TPoint{dansFenetre.X + 30, dansFenetre.Y + 10});
    // The release uses the starting point because coordinates are relative to the window: once it
    // has followed the cursor by 30 and 10, the cursor is back over the same spot of it.
    SimulerSouris(f, ActionSouris::Relache, ABouton, dansFenetre);
    return TPoint{f.Left() - 60, f.Top() - 60};
  };
  // The bare part of the border panel, between the tool bar and the title panel.
  const TPoint nu{f.titre.Left() - 20, 5};
  ASSERT_GT(nu.X, f.barre.Left() + f.barre.Width());
  EXPECT_EQ(glisser(f.bordure, mbRight, nu), (TPoint{0, 0})) << "the right button moves nothing";
  EXPECT_EQ(glisser(f.bordure, mbLeft, nu), (TPoint{30, 10}));

  // A panel's drag through the window: only without border, only the left button.
  f.titre.OnMouseDown = [&](TComponent&, TMouseButton AButton, TShiftState, int, int) { f.DeplacerFenetre(AButton); };
  // Right of the button, so that the press reaches the panel itself and its OnMouseDown.
  const TPoint horsBouton{f.titre.Width() - 6, 5};
  ASSERT_GT(horsBouton.X, f.bouton->Left() + f.bouton->Width());
  struct Cas {
    TFormBorderStyle Bordure;
    TMouseButton Bouton;
    TPoint Deplacement;
  };
  // Only the first case changes nothing in the required conditions; the second has the wrong
  // button and the third a window with a border, and both must leave the window in place.
  const Cas cas[] = {{bsNone, mbLeft, {30, 10}}, {bsNone, mbRight, {0, 0}}, {bsSizeable, mbLeft, {0, 0}}};
  for (const Cas& c : cas) {
    f.SetBorderStyle(c.Bordure);
    EXPECT_EQ(glisser(f.titre, c.Bouton, horsBouton), c.Deplacement) << int(c.Bordure) << " " << int(c.Bouton);
  }
}

}  // namespace
}  // namespace orv
