/*
 * Drives TKBFlatBoutonImage through simulated mouse, keyboard and clock input and checks its
 * clicks, visual states, hints, menus, sizing, content and lifetime. FenetreBoutons supplies a
 * shown row of buttons with a click counter for each, while small descendants record a menu's
 * position, listen to state changes or force a state without a real cursor. Input acts on the
 * simulated target directly, whereas auto-repeat waits for AvancerTemps and deferred freeing for
 * TraiterEvenements. Two drawing functions compare a whole form with stored pictures, and the last
 * test of all runs them again inside an Xvfb session.
 */
#include "ui/controls/KBFlatBoutonImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"

namespace orv {
namespace {

// A menu that records where it was asked to open instead of showing.
class MenuEssai : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  // Nothing is shown, so the test is not held up by an open menu; the screen points are kept in
  // the order of the calls.
  void Popup(int AX, int AY) override { Points.push_back(TPoint{AX, AY}); }
  std::vector<TPoint> Points;
};

// A shown form with a row of 24 x 24 pictogram buttons, their clicks counted.
struct FenetreBoutons {
  // The handlers capture this, so the object has to stay where it was built. The default of three
  // buttons gives left edges at 10, 40 and 70, with 6 pixels between neighbours.
  explicit FenetreBoutons(int ANombre = 3) {
    Forme.SetBounds(40, 40, 240, 80);
    for (int i = 0; i < ANombre; ++i) {
      auto* b = new TKBFlatBoutonImage(&Forme);
      b->SetParent(&Forme);
      // Turned off before the pictogram and the bounds are set; a button that sizes itself would
      // not keep its 24 x 24.
      b->SetAutosize(false);
      b->DefinirPicto(C_icon_question_sign, clNone);
      b->SetBounds(10 + 30 * i, 10, 24, 24);
      // The index is captured by value because the loop variable is gone by the time of a click;
      // this is bound by reference to the shared counters.
      b->OnClick = [this, i](TComponent&) { ++Clics[static_cast<size_t>(i)]; };
      Boutons.push_back(b);
    }
    // The counters get their size before the form is shown and any message runs, so a click finds
    // its slot.
    Clics.assign(static_cast<size_t>(ANombre), 0);
    Forme.Show();
    TraiterEvenements();
  }
  // The centre of button I on the screen.
  TPoint CentreEcran(int AI) const { return Boutons[static_cast<size_t>(AI)]->ClientToScreen(TPoint{12, 12}); }
  // A press and a release at the centre, without placing the cursor; tests that depend on the
  // cursor position set it themselves.
  void Cliquer(int AI) { SimulerClic(*Boutons[static_cast<size_t>(AI)], TPoint{12, 12}); }

  TForm Forme{nullptr};
  // Plain pointers for access by index; the form owns the buttons and frees them.
  std::vector<TKBFlatBoutonImage*> Boutons;
  std::vector<int> Clics;
};

TEST(TKBFlatBoutonImage, CreatedWithItsDefaults) {
  TForm forme(nullptr);
  auto* b = new TKBFlatBoutonImage(&forme);
  EXPECT_EQ(b->Width(), 20);
  EXPECT_EQ(b->Height(), 20);
  EXPECT_EQ(b->Cursor(), 25);
  EXPECT_TRUE(b->TabStop());
  // Two properties that differ only in the case of one letter: the button's own Autosize starts
  // on, while the AutoSize checked next stays off.
  EXPECT_TRUE(b->Autosize());
  EXPECT_FALSE(b->AutoSize());
  EXPECT_EQ(b->Etats(), TKBFlatBoutonImage::kEtatActif);
  EXPECT_EQ(b->Contenu(), TKBFlatBoutonImage::tcPng);
  EXPECT_EQ(b->CaptionLayout(), ftlBottom);
  EXPECT_EQ(b->CaptionLineCount(), 2);
  EXPECT_EQ(b->ButtonStates(), bs6Etats);
  EXPECT_EQ(b->FaceStyle(), TKBFlatBoutonImage::fsRect);
  EXPECT_EQ(b->PiktFontRatio(), rNormal);
  EXPECT_EQ(b->FaceColor(), clNone);
  EXPECT_TRUE(b->DrawButtonFace());
  EXPECT_FALSE(b->ParentDoubleBuffered());
  EXPECT_EQ(b->Font().Name(), u"Arial");
  EXPECT_EQ(b->Font().Size(), 8);
  void* action = nullptr;
  // The interface pointer is compared with a cast to IActionCmd and not with the button, as a base
  // class part may have a different address from the whole object.
  EXPECT_EQ(static_cast<IActionCmd*>(b)->QueryInterface(IActionCmd::IID, &action), S_OK);
  EXPECT_EQ(action, static_cast<IActionCmd*>(b));
}

// Hovering, pressing and toggling give the visual states in order.
TEST(TKBFlatBoutonImage, TheVisualStateFollowsTheMouse) {
  FenetreBoutons f(1);
  TKBFlatBoutonImage& b = *f.Boutons[0];
  // A group is what lets the button stay down after the release; without one the later states with
  // Down could not be reached.
  b.SetGroupIndex(1);
  SimulerEntree(b);
  EXPECT_EQ(b.EtatVisuel(), FBITI_MouseOn);
  SimulerSouris(b, ActionSouris::Appui, mbLeft, TPoint{12, 12});
  EXPECT_EQ(b.EtatVisuel(), FBITI_Click);
  SimulerSouris(b, ActionSouris::Relache, mbLeft, TPoint{12, 12});
  // The release has toggled the button and the mouse is still over it, so both facts show in one
  // state; leaving it then takes the hover part away.
  EXPECT_EQ(b.EtatVisuel(), FBITI_DownMouseOn);
  SimulerSortie(b);
  EXPECT_EQ(b.EtatVisuel(), FBITI_Down);
  b.SetEnabled(false);
  // Disabled takes precedence over whatever the button showed before, and Etats follows.
  EXPECT_EQ(b.EtatVisuel(), FBITI_Disabled);
  EXPECT_EQ(b.Etats(), TKBFlatBoutonImage::kEtatInactif);
}

TEST(TKBFlatBoutonImage, AutoRepeatClicksFromTheThirdTickWhileHeldInside) {
  FenetreBoutons f(1);
  TKBFlatBoutonImage& b = *f.Boutons[0];
  b.SetAutoRepeat(true);
  // Puts the injected clock in place before the press, so that the ticks counted below start from
  // a known time.
  AvancerTemps(0);
  // Held in an optional so that one cursor position can be ended before the next is set.
  auto curseur = std::make_optional(DefinirPositionCurseurEssai(f.CentreEcran(0)));
  SimulerSouris(b, ActionSouris::Appui, mbLeft, TPoint{12, 12});
  // Ticks come every 150 ms: those at 150 and 300 click nothing, the one at 450 gives the first
  // click and the one at 600 the second.
  AvancerTemps(150);
  EXPECT_EQ(f.Clics[0], 0);
  AvancerTemps(150);
  EXPECT_EQ(f.Clics[0], 0);
  AvancerTemps(150);
  EXPECT_EQ(f.Clics[0], 1);
  AvancerTemps(150);
  EXPECT_EQ(f.Clics[0], 2);
  // Half a tick adds nothing, so the third click below can only come from the release.
  AvancerTemps(75);
  EXPECT_EQ(f.Clics[0], 2);
  // The release clicks once, as any release on the button, and stops the repeat.
  SimulerSouris(b, ActionSouris::Relache, mbLeft, TPoint{12, 12});
  EXPECT_EQ(f.Clics[0], 3);
  // Four more periods, enough for a repeat still running to click again.
  for (int i = 0; i < 4; ++i) AvancerTemps(150);
  EXPECT_EQ(f.Clics[0], 3);

  // Held with the cursor gone out of the button: the ticks click nothing.
  SimulerSouris(b, ActionSouris::Appui, mbLeft, TPoint{12, 12});
  // Ended explicitly first: emplace evaluates its argument before it destroys the old value, so
  // the old position would otherwise end after the new one had been set.
  curseur.reset();
  // x = 60 is well outside a button 24 pixels wide, while the mouse button remains held.
  curseur.emplace(DefinirPositionCurseurEssai(b.ClientToScreen(TPoint{60, 12})));
  for (int i = 0; i < 6; ++i) AvancerTemps(150);
  EXPECT_EQ(f.Clics[0], 3);
  // Back in: the count starts from where it stood, the third tick clicks.
  curseur.reset();
  curseur.emplace(DefinirPositionCurseurEssai(f.CentreEcran(0)));
  // The six ticks spent outside were not counted, so the button needs three full ticks inside
  // again: 150 and 300 are silent and 450 clicks.
  AvancerTemps(150);
  AvancerTemps(150);
  EXPECT_EQ(f.Clics[0], 3);
  AvancerTemps(150);
  EXPECT_EQ(f.Clics[0], 4);
  // Ends the press, and with it the repeat, before the test's objects go away.
  SimulerSouris(b, ActionSouris::Relache, mbLeft, TPoint{12, 12});
}

TEST(TKBFlatBoutonImage, GroupsThroughClicks) {
  FenetreBoutons f(3);
  // One shared non-zero index makes the three buttons exclusive; the group tests below all depend
  // on it.
  for (TKBFlatBoutonImage* b : f.Boutons) b->SetGroupIndex(1);
  TKBFlatBoutonImage &a = *f.Boutons[0], &b = *f.Boutons[1], &c = *f.Boutons[2];
  // Without AllowAllUp a down button stays down when clicked.
  f.Cliquer(0);
  EXPECT_TRUE(a.EstEnfonce());
  f.Cliquer(0);
  EXPECT_TRUE(a.EstEnfonce());
  // Both clicks are reported even though the second left the state as it was.
  EXPECT_EQ(f.Clics[0], 2);
  // Clicking another button of the group releases the first.
  f.Cliquer(1);
  EXPECT_TRUE(b.EstEnfonce());
  EXPECT_FALSE(a.EstEnfonce());
  EXPECT_FALSE(c.EstEnfonce());
  // AllowAllUp set on one button reaches the group: a down button goes up.
  a.SetAllowAllUp(true);
  // The property is read from another button than the one it was set on, which shows that the
  // setting is shared by the group.
  EXPECT_TRUE(b.AllowAllUp());
  f.Cliquer(1);
  EXPECT_FALSE(b.EstEnfonce());
  // SetEnfonce follows the same rule, without click.
  c.SetEnfonce(true);
  EXPECT_TRUE(c.EstEnfonce());
  // Setting one button down from code releases the other, just as a click would, but no click
  // handler runs: the third counter stays at 0.
  a.SetEnfonce(true);
  EXPECT_FALSE(c.EstEnfonce());
  EXPECT_EQ(f.Clics[2], 0);
  // Disabling a down button releases it.
  a.SetEnabled(false);
  EXPECT_FALSE(a.EstEnfonce());
  // Enabling the button again does not bring its down state back.
  a.SetEnabled(true);
  EXPECT_FALSE(a.EstEnfonce());
}

TEST(TKBFlatBoutonImage, OutsideAGroupAButtonIsNeverDown) {
  FenetreBoutons f(1);
  TKBFlatBoutonImage& b = *f.Boutons[0];
  // No group index has been set here, so the request to go down is ignored instead of raising an
  // error.
  b.SetEnfonce(true);
  EXPECT_FALSE(b.EstEnfonce());
  f.Cliquer(0);
  EXPECT_FALSE(b.EstEnfonce());
  EXPECT_EQ(f.Clics[0], 1);
}

TEST(TKBFlatBoutonImage, EnterAndSpaceClickTheFocusedButton) {
  FenetreBoutons f(2);
  f.Boutons[1]->SetFocus();
  TraiterEvenements();
  // Each key gives one click, so the two keys give two, and only on the button that has the focus.
  SimulerTouche(VK_RETURN);
  SimulerTouche(VK_SPACE);
  EXPECT_EQ(f.Clics[1], 2);
  EXPECT_EQ(f.Clics[0], 0);
  // The button that had the focus is disabled before the other takes it; the next Space must reach
  // the newly focused one and leave the old count at 2.
  f.Boutons[1]->SetEnabled(false);
  f.Boutons[0]->SetFocus();
  SimulerTouche(VK_SPACE);
  EXPECT_EQ(f.Clics[0], 1);
  EXPECT_EQ(f.Clics[1], 2);
}

// A descendant that records the state each paint shows and may fail when
// its state changes.
class BoutonSonde : public TKBFlatBoutonImage {
public:
  using TKBFlatBoutonImage::TKBFlatBoutonImage;
  // One entry per state change: whether OnClick was attached at that very moment.
  std::vector<bool> OnClickPresent;
  // When set, the next state change throws after it has been recorded.
  bool Echouer = false;

protected:
  void EtatModifie() override {
    // Recorded before the throw, so a failing change leaves its entry too.
    OnClickPresent.push_back(static_cast<bool>(OnClick));
    if (Echouer) throw std::runtime_error("état refusé");
  }
};

TEST(TKBFlatBoutonImage, SetEnfonceSansEvenementDetachesOnClickForTheCallOnly) {
  TForm forme(nullptr);
  auto* b = new BoutonSonde(&forme);
  b->SetParent(&forme);
  // Any non-zero group will do; without one the button would refuse to go down.
  b->SetGroupIndex(3);
  int clics = 0;
  b->OnClick = [&](TComponent&) { ++clics; };
  b->SetEnfonceSansEvenement(true);
  EXPECT_TRUE(b->EstEnfonce());
  // The state hook, a second listener, still heard the change; OnClick was away.
  ASSERT_FALSE(b->OnClickPresent.empty());
  // The hook ran during the call and found OnClick empty, so the handler is really detached and
  // not merely skipped.
  EXPECT_FALSE(b->OnClickPresent.back());
  ASSERT_TRUE(b->OnClick);
  b->Echouer = true;
  // The change fails halfway, yet OnClick must be attached again: restoring it cannot depend on a
  // normal return.
  EXPECT_THROW(b->SetEnfonceSansEvenement(false), std::runtime_error);
  b->Echouer = false;
  ASSERT_TRUE(b->OnClick);
  // Calling the handler directly proves that the original one came back. The total of 1 also shows
  // that neither of the two state changes called it.
  b->OnClick(*b);
  EXPECT_EQ(clics, 1);
}

TEST(TKBFlatBoutonImage, ARunningCommandLooksDownKeepsItsHintAndSwallowsOneClick) {
  FenetreBoutons f(1);
  TKBFlatBoutonImage& b = *f.Boutons[0];
  std::vector<EnumFBITypeImage> peints;
  // Collects the state that each paint uses, so the test sees what was drawn and not just what
  // EtatVisuel would say.
  b.OnCustomBkg = [&](TComponent&, TCanvas&, EnumFBITypeImage AEtat) { peints.push_back(AEtat); };
  b.SetHint(u"Imprimer");
  b.SetShowHint(true);
  b.SetHintNonEnfonce(u"Imprimer la liste");
  int onHint = 0;
  b.OnHint = [&](TComponent&, THintInfo& AInfo) {
    ++onHint;
    AInfo.HintStr += u" (Ctrl+P)";
  };
  // The command side of the button is used through its interface, the way a caller that knows only
  // IActionCmd would.
  IActionCmd& action = b;
  action.DebuterExecution();
  // Painting at once makes the new state arrive in peints without waiting for messages.
  b.Repaint();
  ASSERT_FALSE(peints.empty());
  EXPECT_EQ(peints.back(), FBITI_Down);
  std::optional<InfoBulleEssai> bulle = SimulerInfoBulle(b, TPoint{12, 12});
  ASSERT_TRUE(bulle);
  // While the command runs the plain hint is shown: neither the text for the button when up nor
  // the addition made by OnHint.
  EXPECT_EQ(bulle->Texte, u"Imprimer");
  EXPECT_EQ(onHint, 0);

  // The press that closes the command's menu ends the command before its
  // release: that click is swallowed, the next one is a click.
  SimulerSouris(b, ActionSouris::Appui, mbLeft, TPoint{12, 12});
  // The order matters: the command has to end between the press and the release for that click to
  // be swallowed.
  action.TerminerExecution();
  SimulerSouris(b, ActionSouris::Relache, mbLeft, TPoint{12, 12});
  EXPECT_EQ(f.Clics[0], 0);
  b.Repaint();
  EXPECT_NE(peints.back(), FBITI_Down);
  // Two further clicks, both counted, show that exactly one was swallowed.
  f.Cliquer(0);
  EXPECT_EQ(f.Clics[0], 1);
  f.Cliquer(0);
  EXPECT_EQ(f.Clics[0], 2);
  // Leaving the button first makes the next hover a new request for a hint instead of a
  // continuation of the first.
  SimulerSortie(b);
  bulle = SimulerInfoBulle(b, TPoint{12, 12});
  ASSERT_TRUE(bulle);
  // The text for the button when up is the starting point, and OnHint then adds to it, called once
  // in the whole test.
  EXPECT_EQ(bulle->Texte, u"Imprimer la liste (Ctrl+P)");
  EXPECT_EQ(onHint, 1);
}

TEST(TKBFlatBoutonImage, ACustomBackgroundStaysUnderThePictogram) {
  FenetreBoutons f(1);
  TKBFlatBoutonImage& b = *f.Boutons[0];
  b.OnCustomBkg = [](TComponent&, TCanvas& ACanvas, EnumFBITypeImage) {
    // The brush style is set as well as the colour, because the canvas may arrive with a brush
    // that does not fill.
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(clLime);
    ACanvas.FillRect(Rect(0, 0, 24, 24));
  };
  b.Repaint();
  TraiterEvenements();
  const std::unique_ptr<TBitmap> image = CaptureControle(b);
  // Both points lie outside the middle area from 4 to 19 examined below, so they show the
  // background alone.
  EXPECT_EQ(image->Canvas().Pixels(1, 12), clLime);
  EXPECT_EQ(image->Canvas().Pixels(12, 22), clLime);
  // The pictogram is drawn over it.
  int autres = 0;
  for (int y = 4; y < 20; ++y)
    for (int x = 4; x < 20; ++x) autres += image->Canvas().Pixels(x, y) != clLime;
  EXPECT_GT(autres, 20);
}

TEST(TKBFlatBoutonImage, TheDownHintShowsWhileDown) {
  FenetreBoutons f(1);
  TKBFlatBoutonImage& b = *f.Boutons[0];
  b.SetGroupIndex(1);
  // The button is alone in its group, so without this it could not be brought up again for the
  // second half.
  b.SetAllowAllUp(true);
  b.SetShowHint(true);
  b.SetHint(u"Filtre");
  b.SetHintEnfonce(u"Enlever le filtre");
  b.SetEnfonce(true);
  std::optional<InfoBulleEssai> bulle = SimulerInfoBulle(b, TPoint{12, 12});
  ASSERT_TRUE(bulle);
  EXPECT_EQ(bulle->Texte, u"Enlever le filtre");
  b.SetEnfonce(false);
  // Ends the first hover, so that the hint is chosen again from the new state.
  SimulerSortie(b);
  bulle = SimulerInfoBulle(b, TPoint{12, 12});
  ASSERT_TRUE(bulle);
  EXPECT_EQ(bulle->Texte, u"Filtre");
}

TEST(TKBFlatBoutonImage, TheDropDownMenuOpensUnderTheButtonAndImageClicksNeedTheContent) {
  FenetreBoutons f(1);
  TKBFlatBoutonImage& b = *f.Boutons[0];
  // Wider than high, so that the face extends beyond the content and offers a place to click
  // beside it.
  b.SetBounds(10, 10, 60, 24);
  MenuEssai menu(&f.Forme);
  b.SetMenuDeroulant(&menu);
  int imageClics = 0;
  b.OnImageClick = [&](TComponent&) { ++imageClics; };
  const TRect contenu = b.RectContenu();
  // An empty content rectangle would have no inside point, and the first half of the test would
  // then prove nothing.
  ASSERT_GT(contenu.Width(), 0);
  const TPoint dedans{(contenu.Left + contenu.Right) / 2, (contenu.Top + contenu.Bottom) / 2};
  SimulerSouris(b, ActionSouris::Deplacement, mbLeft, dedans);
  SimulerClic(b, dedans);
  EXPECT_EQ(f.Clics[0], 1);
  EXPECT_EQ(imageClics, 1);
  ASSERT_EQ(menu.Points.size(), 1u);
  // The menu opens at the button's lower left corner in screen coordinates: x = 0 and y = 24, the
  // height of the button.
  EXPECT_EQ(menu.Points[0], b.ClientToScreen(TPoint{0, 24}));
  EXPECT_EQ(menu.Points[0], b.GetPointSousBouton());

  // On the face beside the content: the click and the menu, no image click.
  const TPoint aCote{1, 1};
  // Makes sure that the chosen point is really outside the content; right and bottom edges count
  // as outside, as usual for a TRect.
  ASSERT_FALSE(aCote.X >= contenu.Left && aCote.X < contenu.Right && aCote.Y >= contenu.Top &&
               aCote.Y < contenu.Bottom);
  SimulerSouris(b, ActionSouris::Deplacement, mbLeft, aCote);
  SimulerClic(b, aCote);
  EXPECT_EQ(f.Clics[0], 2);
  EXPECT_EQ(imageClics, 1);
  EXPECT_EQ(menu.Points.size(), 2u);
}

TEST(TKBFlatBoutonImage, AMenuGivesTheArrowOnlyToAButtonWithoutPictogram) {
  TForm forme(nullptr);
  MenuEssai menu(&forme);
  auto* sans = new TKBFlatBoutonImage(&forme);
  // The menu comes when the button has no pictogram, so it supplies the arrow; the second button
  // gets its pictogram first and keeps it.
  sans->SetMenuDeroulant(&menu);
  EXPECT_EQ(sans->PictoPrincipal().CodeChar(), C_icon_angle_down);
  EXPECT_EQ(sans->PictoPrincipal().FontColor, clNone);
  auto* avec = new TKBFlatBoutonImage(&forme);
  avec->DefinirPicto(C_icon_question_sign, clRed);
  avec->SetMenuDeroulant(&menu);
  EXPECT_EQ(avec->PictoPrincipal().CodeChar(), C_icon_question_sign);
}

TEST(TKBFlatBoutonImage, SizingItself) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 300, 100);
  auto* b = new TKBFlatBoutonImage(&forme);
  b->SetParent(&forme);
  b->SetName(u"BoutonFiltre");
  b->DefinirPicto(C_icon_question_sign, clNone);
  EXPECT_EQ(b->Width(), 20);
  EXPECT_EQ(b->Height(), 20);
  // The own name is no caption: still a square.
  b->SetCaptionLayout(ftlRight);
  b->SetCaptionLineCount(1);
  b->SetCaption(u"BoutonFiltre");
  EXPECT_EQ(b->Width(), 20);
  // A one-line caption beside: the width grows by margins and caption.
  b->SetCaption(u"Filtrer");
  // The margin is a tenth of the digit height with the fraction cut off: a height of 13 gives 1.
  const int marge = static_cast<int>(0.1 * b->HauteurChiffre());
  // The caption adds its own width and three margins to a base of 40; the text is measured on the
  // button's canvas so that the test follows the font.
  EXPECT_EQ(b->Width(), 40 + marge + marge + b->Canvas().TextWidth(u"Filtrer") + marge);
  EXPECT_EQ(b->Height(), 20);
  // Aligned at the top only the height changes.
  b->SetAlign(alTop);
  // A longer caption would normally widen the button, but the alignment now fixes the width to
  // that of the form's client area.
  b->SetCaption(u"Filtrer encore");
  EXPECT_EQ(b->Height(), 20);
  EXPECT_EQ(b->Width(), forme.ClientWidth());
}

TEST(TKBFlatBoutonImage, ThePictogramSizeFollowsTheRatio) {
  TForm forme(nullptr);
  auto* b = new TKBFlatBoutonImage(&forme);
  b->DefinirPicto(C_icon_question_sign, clNone);
  // The sizes are derived from the button's own digit height, so the test holds for whatever font
  // is in use.
  const int h = b->HauteurChiffre();
  const struct {
    TypePiktFontRatio Ratio;
    int Taille;
  } cas[] = {{rGrand, 2 * h}, {rNormal, h}, {rMoyen, static_cast<int>(h * 1.5)}, {rPetit, static_cast<int>(h * 0.8)}};
  for (const auto& c : cas) {
    b->SetPiktFontRatio(c.Ratio);
    EXPECT_EQ(b->TaillePicto(), c.Taille) << int(c.Ratio);
  }
  // The last ratio set was rPetit, yet the size is the plain digit height again: the ratio applies
  // to pictograms and not to a PNG.
  b->SetImagePng(u"BandeSixEtats");
  EXPECT_EQ(b->TaillePicto(), h);
}

TEST(TKBFlatBoutonImage, AContentClickBesideTheCaptionIsAnImageClick) {
  FenetreBoutons f(1);
  TKBFlatBoutonImage& b = *f.Boutons[0];
  b.SetCaptionLayout(ftlRight);
  b.SetCaptionLineCount(1);
  b.SetCaption(u"Exporter");
  // Set after the caption, so the width of 100 replaces whatever the button had worked out for
  // itself and leaves x = 90 beyond the content.
  b.SetBounds(10, 10, 100, 24);
  int imageClics = 0;
  b.OnImageClick = [&](TComponent&) { ++imageClics; };
  const TRect contenu = b.RectContenu();
  // The content is the pictogram alone; the caption beside it is not part of the rectangle.
  EXPECT_EQ(contenu.Width(), b.TaillePicto());
  SimulerClic(b, TPoint{contenu.Left + 2, 12});
  // Counted as an ordinary click but not as an image click, hence 2 and 1.
  SimulerClic(b, TPoint{90, 12});
  EXPECT_EQ(f.Clics[0], 2);
  EXPECT_EQ(imageClics, 1);
}

TEST(TKBFlatBoutonImage, SetImagePngWithTheSameNameDoesNotReload) {
  // The picture is looked up by name, so the drawing resources have to be declared before
  // SetImagePng.
  DeclarerRessourcesDessin();
  TForm forme(nullptr);
  auto* b = new TKBFlatBoutonImage(&forme);
  b->SetParent(&forme);
  b->SetDrawButtonFace(false);
  b->SetImagePng(u"BandeSixEtats");
  // The strip is read as six states side by side, so this is the width of one of them.
  const int largeur = b->Width();
  ASSERT_GT(largeur, 0);
  b->SetButtonStates(bs1Etat);
  // Runs the sizing again. Now that the strip counts as a single state, the button takes its full
  // width, six times the first.
  b->SetAutosize(true);
  const int largeurUnEtat = b->Width();
  EXPECT_EQ(largeurUnEtat, 6 * largeur);
  // The same name keeps the picture as it is (the sizing does not run again).
  b->SetButtonStates(bs6Etats);
  b->SetImagePng(u"BandeSixEtats");
  EXPECT_EQ(b->Width(), largeurUnEtat);
  EXPECT_EQ(b->Contenu(), TKBFlatBoutonImage::tcPng);
  // A pictogram, then the same name again: loaded and sized anew.
  b->DefinirPicto(C_icon_question_sign, clNone);
  b->SetImagePng(u"BandeSixEtats");
  EXPECT_EQ(b->Width(), largeur);
}

TEST(TKBFlatBoutonImage, TheFreeingMessageFreesTheButtonAfterTheCurrentMessage) {
  TForm forme(nullptr);
  auto* b = new TKBFlatBoutonImage(&forme);
  b->SetParent(&forme);
  int notifications = 0;
  b->SetSurDestruction([&](IActionCmd&) { ++notifications; });
  // A weak token tells whether the button is alive without touching it, which is what the test
  // needs once the pointer is stale.
  const std::weak_ptr<const bool> vivant = b->JetonVie();
  b->LibererApresMessage();
  // Still alive after the call: freeing at once would pull the button from under a handler that is
  // running on it.
  EXPECT_FALSE(vivant.expired());
  // This run of messages destroys the button, so b must not be used below.
  TraiterEvenements();
  EXPECT_TRUE(vivant.expired());
  EXPECT_EQ(notifications, 1);
  // The button has also left its parent's list, so the form will not free it a second time.
  EXPECT_EQ(forme.ControlCount(), 0);
}

TEST(TKBFlatBoutonImage, PlacerADroite) {
  TForm forme(nullptr);
  auto* champ = new TKBFlatBoutonImage(&forme);
  // Keeps the width of 150 that the expected position is computed from.
  champ->SetAutosize(false);
  champ->SetBounds(12, 30, 150, 22);
  auto* b = new TKBFlatBoutonImage(&forme);
  PlacerADroite(*champ, *b);
  // 12 + 150 = 162: the button begins where the field ends, at the same top, and keeps its own
  // width of 20.
  EXPECT_EQ(b->Left(), 162);
  EXPECT_EQ(b->Top(), 30);
  EXPECT_EQ(b->Width(), 20);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A button put in a state as the mouse would, several at once (a real
// cursor is over one button at a time).
class BoutonEtatForce : public TKBFlatBoutonImage {
public:
  using TKBFlatBoutonImage::TKBFlatBoutonImage;
  // Calls the button's own handler directly, so the hover state needs no cursor and several
  // buttons can show it together.
  void Survoler() { MouseEnter(); }
  // The point is the centre of a 30 x 30 button, the size used in the picture of the states.
  void Appuyer() { MouseDown(mbLeft, TShiftState{ssLeft}, 15, 15); }
};

// Faces are kept from one paint to the next: after a change of theme the
// hot face shows the dark theme's grey, not the light one kept before.
TEST(TKBFlatBoutonImage, AKeptFaceFollowsTheTheme) {
  struct Remise {
    // Read when the object is created, so it must be declared before the option is changed. The
    // destructor restores the value even when an ASSERT leaves the test early.
    bool Avant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
    ~Remise() { OptionsLibrairies().GestionThemesVCL.ModeSombre = Avant; }
  } remise;
  OptionsLibrairies().GestionThemesVCL.ModeSombre = false;
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 100, 60);
  auto* b = new BoutonEtatForce(&forme);
  b->SetParent(&forme);
  b->SetAutosize(false);
  b->DefinirPicto(C_icon_question_sign, clNone);
  b->SetBounds(10, 10, 24, 24);
  forme.Show();
  TraiterEvenements();
  b->Survoler();
  ASSERT_EQ(b->EtatVisuel(), FBITI_MouseOn);
  // The pixel at (3, 3) is on the face, clear of the pictogram in the middle; each call captures
  // the button anew.
  const auto fond = [&] { return ColorToRGB(CaptureControle(*b)->Canvas().Pixels(3, 3)); };
  EXPECT_EQ(fond(), RGB(226, 226, 226));
  OptionsLibrairies().GestionThemesVCL.ModeSombre = true;
  // Changing the option touches no control, so the button is invalidated to have it painted again.
  b->Invalidate();
  EXPECT_EQ(fond(), RGB(107, 110, 119));
  // Going back to the light theme checks the other direction: the dark face must not be kept
  // either.
  OptionsLibrairies().GestionThemesVCL.ModeSombre = false;
  b->Invalidate();
  EXPECT_EQ(fond(), RGB(226, 226, 226));
}

// A button filling its colour covers its window, so its parent is not
// painted beneath it; without a colour, the parent shows again at the face's
// cut corners.
TEST(TKBFlatBoutonImage, WithoutAColourTheParentShowsAtTheCorners) {
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 100, 60);
  // Red for the parent and white for the button, so one corner pixel tells which of the two
  // painted it.
  forme.SetColor(clRed);
  auto* b = new TKBFlatBoutonImage(&forme);
  b->SetParent(&forme);
  b->SetAutosize(false);
  b->DefinirPicto(C_icon_question_sign, clNone);
  b->SetBounds(10, 10, 24, 24);
  b->SetColor(clWhite);
  forme.Show();
  TraiterEvenements();
  // The form is captured and not the button alone, since what shows at the corner may come from
  // the parent.
  const auto coin = [&] { return ColorToRGB(CaptureControle(forme)->Canvas().Pixels(b->Left(), b->Top())); };
  EXPECT_EQ(coin(), clWhite);
  b->SetColor(clNone);
  EXPECT_EQ(coin(), clRed);
  // Setting the colour again must cover the corner again, so the change is checked in both
  // directions.
  b->SetColor(clWhite);
  EXPECT_EQ(coin(), clWhite);
}

// Six visual states (columns) by the three face styles (rows), pictogram content.
void DessinerEtatsBoutons() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  // Each cell is 34 pixels, a button of 30 and a gap of 4, which makes the form 6 x 34 + 8 = 212
  // by 3 x 34 + 8 = 110.
  forme.SetBounds(30, 30, 6 * 34 + 8, 3 * 34 + 8);
  forme.SetColor(clWhite);
  const TKBFlatBoutonImage::TypeFaceStyle styles[3] = {TKBFlatBoutonImage::fsRect, TKBFlatBoutonImage::fsRoundRect,
                                                       TKBFlatBoutonImage::fsRounded};
  std::vector<BoutonEtatForce*> boutons;
  for (int ligne = 0; ligne < 3; ++ligne)
    for (int etat = 0; etat < 6; ++etat) {
      auto* b = new BoutonEtatForce(&forme);
      b->SetParent(&forme);
      b->SetAutosize(false);
      // No button may take the focus, whose mark would otherwise appear in the picture.
      b->SetTabStop(false);
      b->SetFaceStyle(styles[ligne]);
      // The first row keeps the default face; the other two use a strong colour, on which a white
      // pictogram is readable.
      b->SetFaceColor(ligne == 0 ? clNone : RGB(40, 110, 200));
      b->DefinirPicto(C_icon_question_sign, ligne == 0 ? clNone : clWhite);
      // Rounded faces draw the pictogram in the font's colour.
      if (ligne > 0) b->Font().SetColor(clWhite);
      b->SetBounds(4 + 34 * etat, 4 + 34 * ligne, 30, 30);
      b->SetGroupIndex(100 + etat);
      boutons.push_back(b);
    }
  forme.Show();
  ActiverFenetre(forme);
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  for (size_t i = 0; i < boutons.size(); ++i) {
    BoutonEtatForce* b = boutons[i];
    // The buttons were stored row by row, so the remainder is the column and serves as the state:
    // index 8 is row 1, state 2. This relies on the six enumerators having the values 0 to 5.
    const auto etat = static_cast<EnumFBITypeImage>(i % 6);
    switch (etat) {
      case FBITI_Disabled: b->SetEnabled(false); break;
      case FBITI_Click: b->Appuyer(); break;
      case FBITI_Down: b->SetEnfonce(true); break;
      case FBITI_MouseOn: b->Survoler(); break;
      case FBITI_DownMouseOn:
        // Two steps, because this state combines being down with being hovered.
        b->SetEnfonce(true);
        b->Survoler();
        break;
      // The remaining state is the button at rest, which needs no action.
      default: break;
    }
    EXPECT_EQ(b->EtatVisuel(), etat) << i;
  }
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "bouton-plat-etats"));
}

TEST(KBFlatBoutonImageReference, SixStatesByThreeFaceStyles) { DessinerEtatsBoutons(); }

// The four caption layouts, a six-state PNG button, three dots, the focus octagon.
void DessinerLegendesBoutons() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // Needed before the PNG button below asks for its picture by name.
  DeclarerRessourcesDessin();
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 330, 100);
  forme.SetColor(clWhite);
  const TypeFlatTextLayout dispositions[4] = {ftlBottom, ftlRight, ftlLeft, ftlCenter};
  for (int i = 0; i < 4; ++i) {
    auto* b = new TKBFlatBoutonImage(&forme);
    b->SetParent(&forme);
    b->SetAutosize(false);
    b->SetTabStop(false);
    b->DefinirPicto(C_icon_question_sign, clNone);
    b->SetCaptionLayout(dispositions[i]);
    // Only the caption under the pictogram gets two lines, and with them a height of 50 instead of
    // 26.
    b->SetCaptionLineCount(dispositions[i] == ftlBottom ? 2 : 1);
    b->SetCaption(u"Aide");
    // Left edges at 4, 84, 164 and 244; a width of 76 leaves 4 pixels between neighbours.
    b->SetBounds(4 + 80 * i, 4, 76, dispositions[i] == ftlBottom ? 50 : 26);
  }
  auto* png = new TKBFlatBoutonImage(&forme);
  png->SetParent(&forme);
  png->SetTabStop(false);
  png->SetDrawButtonFace(false);
  png->SetImagePng(u"BandeSixEtats");
  // Only the position is set: Autosize is still on, so the button takes its size from one state of
  // the strip.
  png->SetLeft(4);
  png->SetTop(64);
  auto* points = new TKBFlatBoutonImage(&forme);
  points->SetParent(&forme);
  points->SetTabStop(false);
  points->SetAutosize(false);
  // No pictogram or caption is given to this button; the simple style alone supplies the three
  // dots.
  points->AppliquerStyleSimple();
  points->SetBounds(40, 62, 30, 22);
  // The one button that keeps its tab stop, so the focus has nowhere else to go.
  auto* focalise = new TKBFlatBoutonImage(&forme);
  focalise->SetParent(&forme);
  focalise->SetAutosize(false);
  focalise->DefinirPicto(C_icon_angle_down, clNone);
  focalise->SetBounds(84, 62, 24, 24);
  forme.Show();
  // A real X server activates the window once it is mapped and exposed.
  ActiverFenetre(forme);
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  // Focused after the window is active, since a window that is not active cannot hold the keyboard
  // focus; the octagon then appears in the capture.
  focalise->SetFocus();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(*focalise)) << "le focus n'a pas été donné en 10 s";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "bouton-plat-legendes"));
}

TEST(KBFlatBoutonImageReference, CaptionLayoutsPngDotsAndFocus) { DessinerLegendesBoutons(); }
// The same two bodies under a suite name of their own, for the Xvfb session to select; they use
// the same reference names as the direct run.
TEST(KBFlatBoutonImageReferenceSousXvfb, SixStatesByThreeFaceStyles) { DessinerEtatsBoutons(); }
TEST(KBFlatBoutonImageReferenceSousXvfb, CaptionLayoutsPngDotsAndFocus) { DessinerLegendesBoutons(); }

TEST(KBFlatBoutonImageReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  // The filter ends in the suite's full name, so this test, which belongs to the other suite, is
  // not started again from within.
  const SessionXvfb::Resultat r = session.ExecuterEssai("KBFlatBoutonImageReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The output must name the 2 tests, as a filter without a match would also end with code 0; a
  // test added to that suite changes this number.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
