/*
 * Checks how TKBEditPassword hides its text, when its icon appears, and what pressing and
 * releasing that icon does. FormeMotDePasse shows the field beside a second one; tests drive it
 * with simulated keys, mouse, cursor and time, and let TraiterEvenements deliver the effects
 * before reading them. PasswordChar tells the state: 0 in clear, the mask character otherwise. The
 * last tests compare three states with one reference picture, in the current session and under an
 * X server.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// A shown form on one 96 DPI monitor with the password field and a second
// field to take the focus away.
struct FormeMotDePasse {
  FormeMotDePasse() : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 96, true}})) {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 320, 120);
    forme.SetColor(clWhite);
    mdp.SetParent(&forme);
    mdp.SetBounds(10, 10, 160, 20);
    autre.SetParent(&forme);
    autre.SetBounds(10, 50, 160, 20);
    forme.Show();
    TraiterEvenements();
  }
  void Focaliser() {
    mdp.SetFocus();
    TraiterEvenements();
  }
  // The centre of the icon, in the field's coordinates.
  TPoint CentreIcone() const {
    const TRect zone = mdp.RectZoneIcone();
    return TPoint{(zone.Left + zone.Right) / 2, (zone.Top + zone.Bottom) / 2};
  }
  // How many pixels of the icon zone are drawn in the theme's text colour:
  // the glyph's ink.
  int EncreIcone() {
    // Captured anew at each call. Only exact colour matches count, so blended edge pixels are left
    // out, and 0 means that no glyph is visible.
    auto image = CaptureControle(mdp);
    const TRect zone = mdp.RectZoneIcone();
    const TColor encre = ColorToRGB(GetCouleurTexte(true));
    int n = 0;
    for (int x = zone.Left; x < zone.Right; ++x)
      for (int y = zone.Top; y < zone.Bottom; ++y)
        if (ColorToRGB(image->Canvas().Pixels(x, y)) == encre) ++n;
    return n;
  }

  // Declared first, so that the simulated monitor is in place before the form is made and lasts
  // until after it is gone. The form owns both fields and must be declared before them.
  GardeEssai moniteurs;
  TForm forme{nullptr};
  TKBEditPassword& mdp = *new TKBEditPassword(&forme);
  TKBEdit& autre = *new TKBEdit(&forme);
};

TEST(TKBEditPassword, MaskedByAStarWithAnEyeOrACross) {
  TKBEditPassword e(nullptr);
  EXPECT_EQ(e.PasswordChar(), u'*');
  EXPECT_EQ(e.CaractereMasque(), u'*');
  EXPECT_EQ(e.ModeIcone(), 0);
  EXPECT_EQ(e.GlyphePicto(), String(1, static_cast<char16_t>(C_icon_eye_open)));
  EXPECT_EQ(e.CouleurGlyphe(), clNone);
  e.SetModeIcone(1);
  EXPECT_EQ(e.GlyphePicto(), String(1, static_cast<char16_t>(C_icon_remove)));
  EXPECT_FALSE(e.CopieAutorisee());
}

// Two values are kept apart: PasswordChar is what the field uses now, CaractereMasque what Masquer
// puts back. A second Reveler must not store the 0 left by the first as the mask.
TEST(TKBEditPassword, TheMaskCharacterChangesAtOnceAndANoneMasksWithAStar) {
  TKBEditPassword e(nullptr);
  e.SetText(u"secret");
  e.SetCaractereMasque(u'#');
  EXPECT_EQ(e.PasswordChar(), u'#');
  e.Reveler();
  EXPECT_EQ(e.PasswordChar(), 0);
  EXPECT_EQ(e.CaractereMasque(), u'#');
  e.Reveler();
  EXPECT_EQ(e.CaractereMasque(), u'#') << "revealing twice keeps the character";
  e.Masquer();
  EXPECT_EQ(e.PasswordChar(), u'#');
  e.SetCaractereMasque(0);
  EXPECT_EQ(e.PasswordChar(), u'*') << "a field is never left in clear by its mask character";
  e.Masquer();
  EXPECT_EQ(e.PasswordChar(), u'*');
}

// The icon needs both conditions, so each is tried alone before the first typed character brings
// them together. The other field takes the focus first, so that the password field starts out not
// entered.
TEST(TKBEditPassword, TheEyeShowsOnceTheFieldIsEnteredAndHoldsText) {
  FormeMotDePasse f;
  f.autre.SetFocus();
  TraiterEvenements();
  ASSERT_FALSE(f.mdp.Entre());
  EXPECT_EQ(f.EncreIcone(), 0) << "empty, not entered";
  f.mdp.SetText(u"x");
  TraiterEvenements();
  EXPECT_EQ(f.EncreIcone(), 0) << "text, not entered";
  f.mdp.SetText(u"");
  f.Focaliser();
  EXPECT_EQ(f.EncreIcone(), 0) << "entered, empty";
  SimulerCaracteres(u"a");
  TraiterEvenements();
  EXPECT_EQ(f.mdp.Text(), u"a");
  EXPECT_GT(f.EncreIcone(), 5) << "the first character brings the eye";
  SimulerTouche(VK_BACK);
  TraiterEvenements();
  EXPECT_EQ(f.EncreIcone(), 0) << "the last one erased takes it away";
}

TEST(TKBEditPassword, HoldingTheEyeShowsThePasswordUntilTheCursorLeavesTheDoubleClickBox) {
  FormeMotDePasse f;
  f.Focaliser();
  SimulerCaracteres(u"motdepasse");
  // Placed at 2, so that finding it at 10, the length of the text, shows that the press moves the
  // caret to the end.
  f.mdp.SetSelStart(2);
  TraiterEvenements();
  const TPoint p = f.CentreIcone();
  const TPoint ecran = f.mdp.ClientToScreen(p);
  auto curseur = DefinirPositionCurseurEssai(ecran);
  SimulerSouris(f.mdp, ActionSouris::Appui, mbLeft, p);
  TraiterEvenements();
  EXPECT_EQ(f.mdp.PasswordChar(), 0) << "in clear while held";
  EXPECT_EQ(f.mdp.SelStart(), 10);
  AvancerTemps(300);
  EXPECT_EQ(f.mdp.PasswordChar(), 0);
  // No mouse message is sent: the field notices the new cursor position by itself as time
  // advances. The release that comes later must leave it masked.
  auto loin = DefinirPositionCurseurEssai(TPoint{ecran.X + 10, ecran.Y});
  AvancerTemps(100);
  EXPECT_EQ(f.mdp.PasswordChar(), u'*') << "masked once the cursor is 10 pixels away";
  EXPECT_EQ(f.mdp.SelStart(), 10);
  SimulerSouris(f.mdp, ActionSouris::Relache, mbLeft, p);
  TraiterEvenements();
  EXPECT_EQ(f.mdp.PasswordChar(), u'*');
  EXPECT_EQ(f.mdp.Text(), u"motdepasse");

  // A plain click reveals and masks again; leaving the field while held masks.
  {
    // The cursor was still 10 pixels off the centre of the icon. It goes back there, so that the
    // distance does not end the next press.
    auto ici = DefinirPositionCurseurEssai(ecran);
    SimulerClic(f.mdp, p);
    TraiterEvenements();
    EXPECT_EQ(f.mdp.PasswordChar(), u'*');
    SimulerSouris(f.mdp, ActionSouris::Appui, mbLeft, p);
    TraiterEvenements();
    ASSERT_EQ(f.mdp.PasswordChar(), 0);
    f.autre.SetFocus();
    TraiterEvenements();
    EXPECT_EQ(f.mdp.PasswordChar(), u'*') << "leaving the field ends the press";
    SimulerSouris(f.mdp, ActionSouris::Relache, mbLeft, p);
    TraiterEvenements();
  }
}

// The cross acts on the release, not on the press: the text is whole while the button is down, and
// the emptied field then loses its icon.
TEST(TKBEditPassword, ReleasingTheCrossEmptiesTheField) {
  FormeMotDePasse f;
  f.mdp.SetModeIcone(1);
  f.Focaliser();
  SimulerCaracteres(u"abc");
  TraiterEvenements();
  const TPoint p = f.CentreIcone();
  auto curseur = DefinirPositionCurseurEssai(f.mdp.ClientToScreen(p));
  SimulerSouris(f.mdp, ActionSouris::Appui, mbLeft, p);
  TraiterEvenements();
  EXPECT_EQ(f.mdp.PasswordChar(), u'*') << "the cross reveals nothing";
  EXPECT_EQ(f.mdp.Text(), u"abc");
  SimulerSouris(f.mdp, ActionSouris::Relache, mbLeft, p);
  TraiterEvenements();
  EXPECT_EQ(f.mdp.Text(), u"");
  EXPECT_EQ(f.EncreIcone(), 0);
}

TEST(TKBEditPassword, ThePasswordNeverReachesTheClipboardRevealedOrNot) {
  FormeMotDePasse f;
  f.Focaliser();
  SimulerCaracteres(u"secret");
  TraiterEvenements();
  const TPoint p = f.CentreIcone();
  auto curseur = DefinirPositionCurseurEssai(f.mdp.ClientToScreen(p));
  // The masked pass comes first, because the second presses the eye without releasing it, so that
  // the same attempts are made while the text is in clear.
  for (bool revele : {false, true}) {
    SCOPED_TRACE(revele ? "revealed" : "masked");
    if (revele) {
      SimulerSouris(f.mdp, ActionSouris::Appui, mbLeft, p);
      TraiterEvenements();
      ASSERT_EQ(f.mdp.PasswordChar(), 0);
    }
    // A known text shows whether anything replaced the clipboard, and the unchanged field shows
    // that Ctrl+X cut nothing. Selecting everything gives both keys something to take.
    Clipboard().SetAsText(u"avant");
    f.mdp.SelectAll();
    SimulerTouche('C', TShiftState{ssCtrl});
    SimulerTouche('X', TShiftState{ssCtrl});
    TraiterEvenements();
    EXPECT_EQ(Clipboard().AsText(), u"avant");
    EXPECT_EQ(f.mdp.Text(), u"secret");
    // No menu: one would wait here for the user.
    SimulerClic(f.mdp, TPoint{10, 10}, mbRight);
    TraiterEvenements();
    EXPECT_TRUE(EntreesMenuOuvert().empty());
    EXPECT_EQ(Clipboard().AsText(), u"avant");
    EXPECT_EQ(f.mdp.Text(), u"secret");
  }
}

// --- Pictures ---

// Each field in a form of its own, so that each is the entered control of
// its form; the focus is then given to a form without fields, so that no
// caret blinks in the picture.
void DessinerMotsDePasse() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  auto moniteurs = DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 96, true}});
  AvancerTemps(0);
  std::vector<std::unique_ptr<TForm>> formes;
  // Plain pointers to fields owned by their forms. Moving a unique_ptr does not move the form it
  // holds, so they stay valid as long as formes does.
  std::vector<TKBEditPassword*> champs;
  for (int i = 0; i < 3; ++i) {
    auto forme = std::make_unique<TForm>(nullptr);
    // Forms 170 wide, placed every 200 pixels, do not cover each other. The first field stays
    // masked, the second is revealed later and the third gets the cross.
    forme->SetBounds(40 + 200 * i, 40, 170, 40);
    forme->SetColor(clWhite);
    auto& e = *new TKBEditPassword(forme.get());
    e.SetParent(forme.get());
    e.SetBounds(10, 10, 150, 20);
    e.SetText(u"Secret1");
    if (i == 2) e.SetModeIcone(1);
    forme->Show();
    TraiterEvenements();
    // Each form asks for the activation when shown; the server gives it later.
    if (SessionXvfb::EstSousXvfb())
      ASSERT_TRUE(AttendreFenetreActive(*forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    e.SetFocus();
    e.SetSelStart(0);
    TraiterEvenements();
    if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(e)) << "le focus n'a pas été donné en 10 s";
    ASSERT_TRUE(e.Entre());
    champs.push_back(&e);
    formes.push_back(std::move(forme));
  }
  // Revealed by the method, not by holding the eye, so that no button is down during the capture.
  champs[1]->Reveler();
  TForm vide(nullptr);
  vide.SetBounds(700, 300, 50, 50);
  vide.Show();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(vide)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TBitmap image;
  // The three captures are stacked in strips of 40 rows: the second field's form starts at row 40,
  // the third's at row 80.
  image.SetSize(170, 3 * 40);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(champs[i]->Entre());
    ASSERT_FALSE(champs[i]->Focused()) << "no caret in the picture";
    auto capture = CaptureControle(*formes[i]);
    image.Canvas().Draw(0, 40 * i, *capture);
  }
  EXPECT_TRUE(ComparerAvecReference(image, "mot-de-passe"));
}

TEST(TKBEditPasswordReference, MaskedRevealedAndCross) { DessinerMotsDePasse(); }
// The same drawing under a suite name of its own, which the next test selects by a filter.
TEST(TKBEditPasswordReferenceSousXvfb, MaskedRevealedAndCross) { DessinerMotsDePasse(); }

TEST(TKBEditPasswordReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBEditPasswordReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // A filter that matches nothing can also end with code 0, so the output must show that one test
  // really passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
