/*
 * Types into a numeric edit on a shown form and checks its text, caret, value and the notice it
 * raises. The fixture holds the form, the edit under test and a second edit; a test sets the value
 * type and bounds, gives the edit the focus, sends keys and reads the result as UTF-8. Several
 * cases show text that the field tolerates while it has the focus and corrects when it is left, so
 * the moment at which the focus leaves matters. The last tests compare the four value types with a
 * reference picture, here and under Xvfb.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBInfoTypeWindow.h"
#include "ui/inputs/KBNumericEdit.h"

namespace orv {
namespace {

// A shown form with the numeric edit under test and a second edit that takes
// the focus away.
struct FormeNumeriqueEssai {
  // One 1024 by 768 monitor at 96 DPI, its work area 28 pixels shorter, so the layout does not
  // depend on the machine that runs the test.
  FormeNumeriqueEssai() : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 96, true}})) {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 320, 120);
    edit.SetParent(&forme);
    edit.SetBounds(10, 10, 120, 20);
    autre.SetParent(&forme);
    autre.SetBounds(10, 50, 120, 20);
    forme.Show();
    TraiterEvenements();
  }
  void Focaliser() {
    edit.SetFocus();
    TraiterEvenements();
  }
  void Quitter() {
    autre.SetFocus();
    TraiterEvenements();
  }
  void Taper(StringView ATexte) {
    // No target is named: the characters go to the control with the focus, so Focaliser() has to
    // come first.
    SimulerCaracteres(ATexte);
    TraiterEvenements();
  }
  void Touche(Word AVk, TShiftState AShift = {}) {
    SimulerTouche(AVk, AShift);
    TraiterEvenements();
  }
  std::string Texte() const { return UTF8Encode(edit.Text()); }
  // Without a notice window the answer is an empty string, so a missing notice shows up as a
  // failed comparison and not as a null access.
  std::string Info() const { return edit.FenetreInfo() ? UTF8Encode(edit.FenetreInfo()->Caption()) : std::string(); }

  // Declared first on purpose: members are built in order and destroyed in reverse, so the
  // simulated monitor is there before the form and outlasts it.
  GardeEssai moniteurs;
  TForm forme{nullptr};
  // Both edits are owned and freed by forme; the references are good for as long as the fixture
  // lives.
  TKBNumericEdit& edit = *new TKBNumericEdit(&forme);
  TKBEdit& autre = *new TKBEdit(&forme);
};

TEST(TKBNumericEdit, PortNumbersTypedKeepWithinTheirBounds) {
  FormeNumeriqueEssai f;
  f.edit.SetMinValue(1);
  f.edit.SetMaxValue(65535);
  f.Focaliser();
  f.edit.SelectAll();
  f.Taper(u"0");
  // The lone zero gives way to the next digit: 0 then 7 reads 7, not 07.
  f.Taper(u"7");
  EXPECT_EQ(f.Texte(), "7");
  f.Taper(u"12345");
  // After 7, the digits 1234 fill the five places that 65535 has; the final 5 would be a sixth and
  // is dropped.
  EXPECT_EQ(f.Texte(), "71234");
  EXPECT_EQ(f.Info(), "Les valeurs saisies doivent être comprises entre 1 et 65535");
  // The text may pass the maximum during typing, the value may not: 71234 is above 65535, so the
  // expression comes to 65535.
  EXPECT_DOUBLE_EQ(f.edit.Value(), 71234 > 65535 ? 65535 : 71234);
  // Ctrl+V typed as a character is no digit.
  f.Touche('V', TShiftState{ssCtrl});
  EXPECT_EQ(f.Info(), "Seuls les chiffres sont autorisés");
  EXPECT_EQ(f.Texte(), "71234");
}

TEST(TKBNumericEdit, DecimalSeparatorTypedInFrench) {
  FormeNumeriqueEssai f;
  f.edit.SetValueType(vtFloat);
  f.Focaliser();
  f.edit.SetText(u"");
  f.Taper(u",");
  // A separator typed into the empty field is completed on both sides, and the zero behind it is
  // left selected (start 2, length 1) so that the next digit replaces it: 5 gives 0,5.
  EXPECT_EQ(f.Texte(), "0,0");
  EXPECT_EQ(f.edit.SelStart(), 2);
  EXPECT_EQ(f.edit.SelLength(), 1);
  f.Taper(u"5");
  EXPECT_EQ(f.Texte(), "0,5");
  f.edit.SetText(u"1,2");
  f.edit.SetSelStart(3);
  f.Taper(u"34");
  // The 3 takes the second decimal place; the 4 would be a third and is refused with the notice
  // below.
  EXPECT_EQ(f.Texte(), "1,23");
  EXPECT_EQ(f.Info(), "La partie fractionnaire est limitée à 2 chiffres");
  // A full stop where the comma stands moves the caret behind it.
  f.edit.SetSelStart(0);
  f.Taper(u".");
  EXPECT_EQ(f.Texte(), "1,23");
  // The caret started at 0 and now stands just behind the comma, which is at index 1; no character
  // was added.
  EXPECT_EQ(f.edit.SelStart(), 2);
  EXPECT_DOUBLE_EQ(f.edit.Value(), 1.23);
}

TEST(TKBNumericEdit, MinusTogglesTheSignOnlyWhereNegativesAreAllowed) {
  FormeNumeriqueEssai f;
  f.edit.SetValueType(vtFloat);
  f.edit.SetValue(12);
  f.Focaliser();
  f.Taper(u"-");
  EXPECT_EQ(f.Texte(), "-12");
  EXPECT_DOUBLE_EQ(f.edit.Value(), -12);
  f.Taper(u"-");
  EXPECT_EQ(f.Texte(), "12");
  // With this maximum the range runs from 0 to 100, as the notice says, so the minus no longer
  // applies and 12 stays positive.
  f.edit.SetMaxValue(100);
  f.Taper(u"-");
  EXPECT_EQ(f.Texte(), "12");
  EXPECT_EQ(f.Info(), "Les valeurs saisies doivent être comprises entre 0 et 100");
  f.Taper(u"x");
  EXPECT_EQ(f.Info(), "Seuls les chiffres et les caractères \", ; . \" sont autorisés");
}

TEST(TKBNumericEdit, DurationsStepWithTheKeysAndShowZeroOnceLeft) {
  FormeNumeriqueEssai f;
  f.edit.SetValueType(vtHours);
  // The two decimals are minutes, not a fraction of an hour: 1.50 is 1 hour 50.
  f.edit.SetValue(1.50);
  EXPECT_EQ(f.Texte(), "1:50");
  int hausses = 0;
  f.edit.OnValueUp = [&hausses](TComponent&) { ++hausses; };
  f.Focaliser();
  f.edit.SetSelStart(3);
  f.edit.SetSelLength(0);
  f.Touche(VK_UP);
  EXPECT_EQ(f.Texte(), "1:51");
  EXPECT_EQ(f.edit.SelStart(), 3);
  EXPECT_EQ(hausses, 1);
  f.edit.SetValue(1.55);
  f.edit.Increment = 10;
  f.edit.SetSelStart(3);
  f.Touche(VK_UP);
  // The minutes go to the next multiple of the increment, not up by the full increment: from 1:55
  // with 10 the result is 2:00, not 2:05.
  EXPECT_EQ(f.Texte(), "2:00");
  // Before the separator the step is the whole increment.
  f.edit.SetSelStart(0);
  f.Touche(VK_DOWN);
  // The caret stands in the hours, so 10 hours come off: 2 - 10 = -8.
  EXPECT_EQ(f.Texte(), "-8:00");
  // Emptied: empty while focused, the zero duration once left.
  f.edit.SelectAll();
  f.Touche(VK_BACK);
  EXPECT_EQ(f.Texte(), "");
  EXPECT_DOUBLE_EQ(f.edit.Value(), 0);
  f.Quitter();
  EXPECT_EQ(f.Texte(), "0:00");
}

TEST(TKBNumericEdit, TimeOfDayKeepsItsMinutesAndHoursInRange) {
  FormeNumeriqueEssai f;
  f.edit.SetValueType(vtTime);
  EXPECT_EQ(f.Texte(), "00:00");
  f.Focaliser();
  // The text is set one digit short, so that the digit typed next is the one that goes through the
  // check.
  f.edit.SetText(u"24:1");
  f.edit.SetSelStart(4);
  f.Taper(u"0");
  EXPECT_EQ(f.Texte(), "24:10");
  EXPECT_EQ(f.Info(), "Les valeurs saisies ne doivent pas dépasser 23:59");
  f.edit.SetText(u"12:7");
  f.edit.SetSelStart(4);
  f.Taper(u"5");
  EXPECT_EQ(f.Info(), "Le nombre de minutes est limité à 59");
  f.edit.SetText(u"24:10");
  f.Quitter();
  // Leaving the field lowers the hours to 23 and keeps the minutes: 24:10 becomes 23:10, not
  // 23:59.
  EXPECT_EQ(f.Texte(), "23:10");
  EXPECT_EQ(f.edit.Hours(), 23);
  EXPECT_EQ(f.edit.Minutes(), 10);
}

TEST(TKBNumericEdit, WheelStepsAndOnInputErrorsRewritesTheNotice) {
  FormeNumeriqueEssai f;
  f.edit.SetMinValue(0);
  f.edit.SetMaxValue(10);
  f.edit.SetValue(9);
  // The errors come as a set of bits, hence the mask. The text is passed by reference: rewriting
  // it changes the notice, leaving it alone keeps the standard wording.
  f.edit.OnInputErrors = [](TKBNumericEdit&, TInputErrors AErreurs, String& ATexte) {
    if (AErreurs & ieBadChar) ATexte = u"Chiffres seulement";
  };
  f.Focaliser();
  // 120 is one wheel notch upwards. The first takes 9 to 10; the second finds the maximum and
  // changes nothing.
  SimulerMolette(f.edit, 120, TPoint{20, 10});
  TraiterEvenements();
  EXPECT_EQ(f.Texte(), "10");
  SimulerMolette(f.edit, 120, TPoint{20, 10});
  TraiterEvenements();
  EXPECT_EQ(f.Texte(), "10");
  f.Touche(VK_NEXT);
  EXPECT_EQ(f.Texte(), "0");
  f.Taper(u"a");
  EXPECT_EQ(f.Info(), "Chiffres seulement");
  // The value set without OnChange.
  int changements = 0;
  f.edit.OnChange = [&changements](TComponent&) { ++changements; };
  f.edit.SetValueSansEvenement(4);
  EXPECT_EQ(changements, 0);
  EXPECT_EQ(f.Texte(), "4");
  f.edit.SetValue(5);
  // Asks for at least one call, not an exact number. The handler must have survived the silent
  // change made before.
  EXPECT_GT(changements, 0);
  EXPECT_TRUE(f.edit.OnChange != nullptr);
}

// --- Pictures ---

void DessinerEditsNumeriques() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme{nullptr};
  forme.SetColor(clWhite);
  forme.SetBounds(40, 40, 170, 140);
  const auto ajouter = [&forme](int ATop, TypeValueType AType) -> TKBNumericEdit& {
    auto& e = *new TKBNumericEdit(&forme);
    e.SetParent(&forme);
    e.SetBounds(10, ATop, 150, 20);
    e.SetValueType(AType);
    return e;
  };
  ajouter(10, vtInteger).SetValue(8080);
  TKBNumericEdit& unite = ajouter(36, vtFloat);
  unite.SetValue(12.5);
  unite.SetUnitText(u"mm");
  ajouter(62, vtHours).SetValue(1.30);
  ajouter(88, vtTime).SetValue(23.05);
  // The focus goes to a read-only field: no blinking caret in the picture.
  TKBNumericEdit& lecture = ajouter(114, vtFloat);
  lecture.SetValue(-3.25);
  lecture.SetReadOnly(true);
  // First in the tab order, so that the form's activation also lands on this read-only field.
  lecture.SetTabOrder(0);
  forme.Show();
  TraiterEvenements();
  // Bounded in real time: under load the X server activates the form late,
  // and its activation gives the focus to its first field.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  lecture.SetFocus();
  lecture.SetSelStart(0);
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(lecture)) << "le focus n'a pas été donné en 10 s";
  ASSERT_TRUE(lecture.Focused());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "edit-numerique"));
}

TEST(TKBNumericEditReference, IntegerDecimalWithUnitDurationAndTime) { DessinerEditsNumeriques(); }
TEST(TKBNumericEditReferenceSousXvfb, IntegerDecimalWithUnitDurationAndTime) { DessinerEditsNumeriques(); }

TEST(TKBNumericEditReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBNumericEditReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The count in the output proves that the filter matched a test; the exit code alone would not.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
