#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/inputs/KBEditEntier.h"
#include "ui/inputs/KBSpinEdit.h"

namespace orv {
namespace {

// A spin edit that records the special keys its edit passes on, and may
// keep Escape for itself.
class TSpinEssai : public TKBSpinEdit {
public:
  using TKBSpinEdit::TKBSpinEdit;
  void ToucheSpeciale(Word& AKey) override {
    Touches.push_back(AKey);
    if (AKey == VK_ESCAPE) AKey = 0;
  }
  std::vector<Word> Touches;
};

// A shown form with the spin edit under test, a second edit that takes the
// focus away, and the senders of the step events.
struct FormeSpinEssai {
  FormeSpinEssai() : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 96, true}})) {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 320, 120);
    spin.SetParent(&forme);
    spin.SetBounds(10, 10, 80, 20);
    spin.SetMinValue(0);
    spin.SetMaxValue(10);
    spin.OnUpButtonClick = [this](TComponent& ASender) { hausses.push_back(&ASender); };
    spin.OnDownButtonClick = [this](TComponent& ASender) { baisses.push_back(&ASender); };
    autre.SetParent(&forme);
    autre.SetBounds(10, 50, 120, 20);
    forme.Show();
    TraiterEvenements();
  }
  TPoint CentreEcran(TControl& ABouton) {
    return ABouton.ClientToScreen(TPoint{ABouton.Width() / 2, ABouton.Height() / 2});
  }
  void Cliquer(TControl& ABouton) {
    const GardeEssai curseur = DefinirPositionCurseurEssai(CentreEcran(ABouton));
    SimulerClic(ABouton, TPoint{ABouton.Width() / 2, ABouton.Height() / 2});
    TraiterEvenements();
  }
  std::string Texte() { return UTF8Encode(spin.Edit().Text()); }

  GardeEssai moniteurs;
  TForm forme{nullptr};
  TSpinEssai& spin = *new TSpinEssai(&forme);
  TKBEdit& autre = *new TKBEdit(&forme);
  std::vector<TComponent*> hausses;
  std::vector<TComponent*> baisses;
};

TEST(TKBSpinEdit, KeepsTheInputHeightAndLaysItsButtonsOutBesideTheEdit) {
  FormeSpinEssai f;
  f.spin.SetBounds(10, 10, 80, 40);
  TraiterEvenements();
  EXPECT_EQ(f.spin.Height(), 20);
  // b = 20 * 3 / 4 = 15: buttons (b - 1) x (h / 2 - 1) at the right.
  const TRect haut = f.spin.BoutonHaut().BoundsRect();
  const TRect bas = f.spin.BoutonBas().BoundsRect();
  EXPECT_EQ(haut, Rect(65, 1, 79, 10));
  EXPECT_EQ(bas, Rect(65, 10, 79, 19));
  EXPECT_EQ(f.spin.Edit().BoundsRect(), Rect(0, 0, 65, 20));
  f.spin.SetWidth(120);
  TraiterEvenements();
  EXPECT_EQ(f.spin.BoutonHaut().Left(), 105);
  EXPECT_EQ(f.spin.Edit().Width(), 105);
  EXPECT_EQ(f.spin.Height(), 20);
}

TEST(TKBSpinEdit, ButtonsStepWithinTheBoundsAndTellOnlyRealSteps) {
  FormeSpinEssai f;
  f.spin.SetValue(10);
  f.Cliquer(f.spin.BoutonHaut());
  EXPECT_EQ(f.Texte(), "10");
  EXPECT_TRUE(f.hausses.empty());
  f.Cliquer(f.spin.BoutonBas());
  EXPECT_EQ(f.Texte(), "9");
  ASSERT_EQ(f.baisses.size(), 1u);
  EXPECT_EQ(f.baisses[0], &f.spin.BoutonBas());
  f.spin.SetIncrement(4);
  f.Cliquer(f.spin.BoutonBas());
  EXPECT_DOUBLE_EQ(f.spin.Value(), 5);
  f.Cliquer(f.spin.BoutonBas());
  f.Cliquer(f.spin.BoutonBas());
  // 5 - 4 = 1, then 1 - 4 clamped to 0: the second is no step.
  EXPECT_DOUBLE_EQ(f.spin.Value(), 0);
  EXPECT_EQ(f.baisses.size(), 3u);
  // A double click steps twice.
  f.spin.SetIncrement(1);
  AvancerTemps(1000);
  {
    const GardeEssai curseur = DefinirPositionCurseurEssai(f.CentreEcran(f.spin.BoutonHaut()));
    SimulerClic(f.spin.BoutonHaut(), TPoint{7, 4});
    SimulerClic(f.spin.BoutonHaut(), TPoint{7, 4});
    TraiterEvenements();
  }
  EXPECT_DOUBLE_EQ(f.spin.Value(), 2);
  EXPECT_EQ(f.hausses.size(), 2u);
}

TEST(TKBSpinEdit, AHeldButtonRepeatsEvery150MsFromTheThirdTick) {
  FormeSpinEssai f;
  f.spin.SetValue(8);
  TFlatHelper& bas = f.spin.BoutonBas();
  const GardeEssai curseur = DefinirPositionCurseurEssai(f.CentreEcran(bas));
  SimulerSouris(bas, ActionSouris::Appui, mbLeft, TPoint{7, 4});
  AvancerTemps(150);
  AvancerTemps(150);
  EXPECT_EQ(f.Texte(), "8");
  AvancerTemps(150);
  EXPECT_EQ(f.Texte(), "7");
  AvancerTemps(150);
  EXPECT_EQ(f.Texte(), "6");
  AvancerTemps(75);
  EXPECT_EQ(f.Texte(), "6");
  SimulerSouris(bas, ActionSouris::Relache, mbLeft, TPoint{7, 4});
  TraiterEvenements();
  EXPECT_EQ(f.Texte(), "5");
  for (int i = 0; i < 4; ++i) AvancerTemps(150);
  EXPECT_EQ(f.Texte(), "5");
  EXPECT_EQ(f.baisses.size(), 3u);
}

TEST(TKBSpinEdit, TheInnerEditTakesTheFocusTheKeysAndTheEnabledState) {
  FormeSpinEssai f;
  f.spin.SetValue(3);
  std::vector<TComponent*> changements;
  f.spin.OnChange = [&changements](TComponent& ASender) { changements.push_back(&ASender); };
  int touchesBas = 0;
  f.spin.OnEditKeyDown = [&touchesBas](TComponent&, Word&, TShiftState) { ++touchesBas; };
  f.spin.SetFocus();
  TraiterEvenements();
  EXPECT_TRUE(f.spin.Edit().Focused());
  // The arrow keys step through the edit; the spin edit is the sender.
  f.spin.Edit().SetSelStart(1);
  SimulerTouche(VK_UP);
  TraiterEvenements();
  EXPECT_EQ(f.Texte(), "4");
  ASSERT_EQ(f.hausses.size(), 1u);
  EXPECT_EQ(f.hausses[0], &f.spin);
  ASSERT_FALSE(changements.empty());
  EXPECT_EQ(changements.back(), &f.spin.Edit());
  EXPECT_GE(touchesBas, 1);
  // Escape, Enter and Tab go to the spin edit first: Escape kept, Tab
  // then moves on.
  SimulerTouche(VK_ESCAPE);
  SimulerTouche(VK_TAB);
  TraiterEvenements();
  EXPECT_EQ(f.spin.Touches, (std::vector<Word>{VK_ESCAPE, VK_TAB}));
  EXPECT_TRUE(f.autre.Focused());
  f.spin.SetEnabled(false);
  EXPECT_FALSE(f.spin.Edit().Enabled());
  EXPECT_FALSE(f.spin.BoutonHaut().Enabled());
  EXPECT_FALSE(f.spin.BoutonBas().Enabled());
  f.spin.SetEnabled(true);
  EXPECT_TRUE(f.spin.BoutonBas().Enabled());
}

// --- The integer edit ---

struct FormeEntierEssai {
  FormeEntierEssai() : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 96, true}})) {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 320, 120);
    edit.SetParent(&forme);
    edit.SetBounds(10, 10, 80, 20);
    autre.SetParent(&forme);
    autre.SetBounds(10, 50, 80, 20);
    forme.Show();
    TraiterEvenements();
    edit.SetFocus();
    TraiterEvenements();
  }
  void Taper(StringView ATexte) {
    SimulerCaracteres(ATexte);
    TraiterEvenements();
  }
  void Quitter() {
    autre.SetFocus();
    TraiterEvenements();
  }
  std::string Texte() { return UTF8Encode(edit.Text()); }

  GardeEssai moniteurs;
  TForm forme{nullptr};
  TKBEditEntier& edit = *new TKBEditEntier(&forme);
  TEdit& autre = *new TEdit(&forme);
};

TEST(TKBEditEntier, TypedKeysKeepToTheBoundsLengthAndBeepWhenRefused) {
  FormeEntierEssai f;
  f.edit.SetBornes(true, -50, 100);
  EXPECT_TRUE(f.edit.NegatifsAutorises());
  f.edit.SetText(u"");
  CompteurBips bips;
  f.Taper(u"-50");
  EXPECT_EQ(f.Texte(), "-50");
  EXPECT_EQ(f.edit.Valeur(), -50);
  EXPECT_EQ(bips.Nombre(), 0);
  // A third digit, a second minus, a letter and Ctrl+V typed each beep.
  f.Taper(u"0");
  f.Taper(u"-");
  f.Taper(u"a");
  SimulerTouche('V', TShiftState{ssCtrl});
  TraiterEvenements();
  EXPECT_EQ(f.Texte(), "-50");
  EXPECT_EQ(bips.Nombre(), 4);
  // A positive number may be as long as the maximum.
  f.edit.SelectAll();
  f.Taper(u"100");
  EXPECT_EQ(f.edit.Valeur(), 100);
  EXPECT_TRUE(f.edit.ValeurDansBornes());
  EXPECT_EQ(bips.Nombre(), 4);

  // Bounds from 0: no negatives, whatever was asked.
  f.edit.SetBornes(true, 0, 100);
  EXPECT_FALSE(f.edit.NegatifsAutorises());
  f.edit.SetSelStart(0);
  f.Taper(u"-");
  EXPECT_EQ(f.Texte(), "100");
  EXPECT_EQ(bips.Nombre(), 5);
  // Without bounds any length goes.
  f.edit.SetBornes(false, 0, 0);
  f.edit.SelectAll();
  f.Taper(u"123456");
  EXPECT_EQ(f.edit.Valeur(), 123456);
  EXPECT_EQ(bips.Nombre(), 5);
}

TEST(TKBEditEntier, LeavingShowsTheLastValidNumberOrTheSpecialText) {
  FormeEntierEssai f;
  f.edit.SetBornes(true, -50, 100);
  f.edit.SetValeur(42);
  EXPECT_EQ(f.Texte(), "42");
  // A lone minus is kept while typing, the last number comes back on leaving.
  f.edit.SelectAll();
  f.Taper(u"-");
  EXPECT_EQ(f.Texte(), "-");
  EXPECT_EQ(f.edit.Valeur(), 42);
  f.Quitter();
  EXPECT_EQ(f.Texte(), "42");
  // Emptied: the number stays, and shows again once left.
  f.edit.SetFocus();
  f.edit.SelectAll();
  SimulerTouche(VK_BACK);
  TraiterEvenements();
  EXPECT_TRUE(f.edit.EstVide());
  EXPECT_EQ(f.edit.Valeur(), 42);
  f.Quitter();
  EXPECT_EQ(f.Texte(), "42");
  // Emptied with the reset: 0.
  f.edit.RemiseAZeroSiVide = true;
  f.edit.SetFocus();
  f.edit.SelectAll();
  SimulerTouche(VK_BACK);
  f.Quitter();
  EXPECT_EQ(f.Texte(), "0");
  // Pasted text that is no number goes back to the number.
  f.edit.SetValeur(7);
  f.edit.SetFocus();
  f.edit.SelectAll();
  Clipboard().SetAsText(u"1a");
  f.edit.PasteFromClipboard();
  EXPECT_EQ(f.Texte(), "7");
  // The special text stays when left, in any case.
  f.edit.SetTexteSpecial(u"");
  EXPECT_EQ(f.Texte(), "XXX");
  EXPECT_EQ(f.edit.Valeur(), 0);
  f.Quitter();
  EXPECT_EQ(f.Texte(), "XXX");
  f.edit.SetTexteSpecial(u"Auto");
  f.edit.SetText(u"auto");
  f.Quitter();
  EXPECT_EQ(f.Texte(), "0");
  f.edit.SetTexteSpecial(u"Auto");
  f.edit.SetFocus();
  TraiterEvenements();
  f.Quitter();
  EXPECT_EQ(f.Texte(), "Auto");
}

// --- Pictures ---

void DessinerSpinEdits() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme{nullptr};
  forme.SetColor(clWhite);
  forme.SetBounds(40, 40, 120, 90);
  auto& actif = *new TKBSpinEdit(&forme);
  actif.SetParent(&forme);
  actif.SetBounds(10, 10, 80, 20);
  actif.SetMaxValue(99);
  actif.SetValue(12);
  auto& inactif = *new TKBSpinEdit(&forme);
  inactif.SetParent(&forme);
  inactif.SetBounds(10, 36, 80, 20);
  inactif.SetValue(3);
  inactif.SetEnabled(false);
  // The focus goes to a field of its own: no blinking caret in the picture.
  auto& ailleurs = *new TKBEditEntier(&forme);
  ailleurs.SetParent(&forme);
  ailleurs.SetBounds(10, 62, 80, 20);
  ailleurs.SetReadOnly(true);
  ailleurs.SetTexteSpecial(u"");
  ailleurs.SetTabOrder(0);
  forme.Show();
  TraiterEvenements();
  // Bounded in real time: under load the X server activates the form late,
  // and its activation gives the focus to its first field.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  ailleurs.SetFocus();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(ailleurs)) << "le focus n'a pas été donné en 10 s";
  ASSERT_TRUE(ailleurs.Focused());
  ailleurs.SetSelStart(0);
  ailleurs.SetSelLength(0);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "edit-spin"));
}

TEST(TKBSpinEditReference, EnabledAndDisabled) { DessinerSpinEdits(); }
TEST(TKBSpinEditReferenceSousXvfb, EnabledAndDisabled) { DessinerSpinEdits(); }

TEST(TKBSpinEditReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBSpinEditReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
