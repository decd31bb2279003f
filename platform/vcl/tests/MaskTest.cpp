/*
 * Types, pastes and assigns text in a masked edit and compares its two faces: EditText, what the
 * field shows with literals and blank characters, and Text, the value with spaces in the empty
 * slots. FormeMasque gives each test a fresh shown form with the caret in the first position, so
 * simulated keys land in the mask edit. The later tests follow validation, which runs on
 * ValidateEdit, on leaving and on Enter, and the restoring of a value by Escape.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

#include "platform/rtl/MaskUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A mask has three parts split by semicolons: the slots, whether Text keeps the literals (1) or
// drops them (0), and the character shown in an empty slot. A backslash makes the next character a
// literal. "9" is an optional digit and "0" a required one, so here the day and month may stay
// empty but not the year.
constexpr StringView kMasqueDate = u"!90\\/90\\/0000;1;0";
constexpr StringView kMasqueIndicatif = u"!\\+\\ 999;0;–";
constexpr StringView kMasqueTelephone = u"!99 99 99 99 99 99;0;–";
constexpr StringView kMasqueCouleur = u"!aaaaaa;1;0";

// A form with a mask edit and a second edit to leave it for, shown, the
// mask edit focused.
struct FormeMasque {
  // The mask is set before the form is shown, and the plain edit is created second so that Tab
  // leads to it. The caret is placed last, once the focus events are handled, because the tests
  // count positions from 0.
  explicit FormeMasque(StringView AMasque) : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(30, 30, 260, 70);
    Masque = &Creer<TMaskEdit>(*Forme);
    Masque->SetParent(Forme.get());
    Masque->SetBounds(10, 10, 200, 22);
    Masque->SetEditMask(AMasque);
    Autre = &Creer<TEdit>(*Forme);
    Autre->SetParent(Forme.get());
    Autre->SetBounds(10, 36, 200, 22);
    Forme->Show();
    TraiterEvenements();
    Masque->SetFocus();
    TraiterEvenements();
    Masque->SetSelStart(0);
  }
  std::unique_ptr<TForm> Forme;
  TMaskEdit* Masque;
  TEdit* Autre;
};

TEST(MaskEdit, TypingFillsTheSlotsAndTheDisplayIsTheFormattedValue) {
  // Affiche is expected from EditText and Texte from Text. For "33" in the second mask they are "+
  // 33–" and "33 ": the literals are dropped and the blank turns into a space.
  struct Cas {
    StringView Masque;
    StringView Tape;
    StringView Affiche;
    StringView Texte;
  };
  const Cas cas[] = {
      {kMasqueDate, u"12032024", u"12/03/2024", u"12/03/2024"},
      {kMasqueDate, u"12/03/2024", u"12/03/2024", u"12/03/2024"},
      {kMasqueDate, u"1203", u"12/03/0000", u"12/03/    "},
      {kMasqueIndicatif, u"33", u"+ 33–", u"33 "},
      {kMasqueIndicatif, u"262", u"+ 262", u"262"},
      {kMasqueTelephone, u"0612345678", u"06 12 34 56 78 ––", u"0612345678  "},
      {kMasqueTelephone, u"061234567890", u"06 12 34 56 78 90", u"061234567890"},
      {kMasqueCouleur, u"ff8800", u"ff8800", u"ff8800"},
      {kMasqueCouleur, u"Ab", u"Ab0000", u"Ab    "},
  };
  for (const Cas& c : cas) {
    // Narrowing unit by unit is enough for a trace label, as the typed texts in the table are
    // ASCII.
    const std::string nom(c.Tape.begin(), c.Tape.end());
    FormeMasque f(c.Masque);
    SimulerCaracteres(c.Tape);
    EXPECT_EQ(f.Masque->EditText(), c.Affiche) << nom;
    EXPECT_EQ(f.Masque->Text(), c.Texte) << nom;
    // The formatting function lays the value out as the field shows it, an
    // empty slot being a space there.
    String affiche(c.Affiche);
    // For "1203" the field shows "12/03/0000" and the function gives "12/03/    "; the loop below
    // blanks the four zeros before the two are compared. The equal sizes are asserted first
    // because both strings share one index.
    const String formate = FormatMaskText(c.Masque, f.Masque->Text());
    ASSERT_EQ(formate.size(), affiche.size()) << nom;
    for (size_t i = 0; i < affiche.size(); ++i)
      if (formate[i] == u' ') affiche[i] = u' ';
    EXPECT_EQ(formate, affiche) << nom;
    EXPECT_TRUE(f.Masque->Modified());
  }
}

TEST(MaskEdit, ARefusedCharacterLeavesTheCaretAndTheValue) {
  FormeMasque f(kMasqueDate);
  SimulerCaracteres(u"1");
  EXPECT_EQ(f.Masque->SelStart(), 1);
  SimulerCaracteres(u"a");
  EXPECT_EQ(f.Masque->SelStart(), 1);
  EXPECT_EQ(f.Masque->EditText(), u"10/00/0000");
  // The second digit fills position 1; position 2 is the slash, so the caret goes on to 3.
  SimulerCaracteres(u"2");
  EXPECT_EQ(f.Masque->SelStart(), 3) << "le séparateur est sauté";
  // Backspace empties the slot before the caret, over the separator.
  SimulerTouche(VK_BACK);
  EXPECT_EQ(f.Masque->SelStart(), 1);
  // The emptied slot reads as a space in Text, while the slashes stay because this mask keeps its
  // literals.
  EXPECT_EQ(f.Masque->Text(), u"1 /  /    ");

  FormeMasque g(kMasqueCouleur);
  // "#" and "-" are refused without using up a slot, so "é" lands in the first one.
  SimulerCaracteres(u"#-é");
  EXPECT_EQ(g.Masque->EditText(), u"é00000") << "a : une lettre ou un chiffre";
}

TEST(MaskEdit, TextSetByCodeIsLaidOutAlongTheMask) {
  FormeMasque f(kMasqueTelephone);
  // Without literals, a short value is aligned right ("!").
  f.Masque->SetText(u"0612345678");
  // Ten digits for twelve slots leave two blanks, put in front here; the same number typed fills
  // from the left and leaves them at the end.
  EXPECT_EQ(f.Masque->EditText(), u"–– 06 12 34 56 78");
  EXPECT_FALSE(f.Masque->Modified());
  // SetEditText takes the text as displayed, literals and blanks included, so the blanks keep
  // their place at the end.
  f.Masque->SetEditText(u"01 02 03 04 05 ––");
  EXPECT_EQ(f.Masque->Text(), u"0102030405  ");
  // The mask dropped: a plain edit again, its value kept.
  f.Masque->SetEditMask(u"");
  EXPECT_FALSE(f.Masque->IsMasked());
  EXPECT_EQ(f.Masque->Text(), u"0102030405  ");

  FormeMasque d(kMasqueDate);
  d.Masque->SetText(u"01/02/2024");
  EXPECT_EQ(d.Masque->EditText(), u"01/02/2024");
  d.Masque->SetText(u"");
  // The zeros are this mask's blank character, not digits: Text holds spaces in those places.
  EXPECT_EQ(d.Masque->EditText(), u"00/00/0000");
  EXPECT_EQ(d.Masque->Text(), u"  /  /    ");
}

TEST(MaskEdit, PasteTypesTheClipboardIntoTheSlots) {
  FormeMasque f(kMasqueTelephone);
  // The dots fit no digit slot and are passed over, so the ten digits fill the slots as if typed.
  Clipboard().SetAsText(u"06.12.34.56.78");
  SimulerTouche('V', {ssCtrl});
  EXPECT_EQ(f.Masque->EditText(), u"06 12 34 56 78 ––");
  f.Masque->SelectAll();
  SimulerTouche('X', {ssCtrl});
  // Cutting copies the displayed text, with its literals and blanks, then empties the slots; the
  // spaces between the pairs remain.
  EXPECT_EQ(Clipboard().AsText(), u"06 12 34 56 78 ––");
  EXPECT_EQ(f.Masque->EditText(), u"–– –– –– –– –– ––");
}

TEST(MaskEdit, AnIncompleteRequiredSlotRaisesOnLeavingAndOnEnter) {
  FormeMasque f(kMasqueDate);
  std::vector<String> erreurs;
  // Collects the errors that reach the application while this object lives. The catch takes
  // EDBEditError alone, so another type of error would leave the handler.
  TPorteeGestionnaireException portee([&](std::exception_ptr AErreur) {
    try {
      std::rethrow_exception(AErreur);
    } catch (const EDBEditError& e) {
      erreurs.push_back(e.Message());
    }
  });
  CompteurBips bips;
  SimulerCaracteres(u"1203");
  EXPECT_THROW(f.Masque->ValidateEdit(), EDBEditError);
  // "12/03/" takes positions 0 to 5, so the first empty year slot is at 6.
  EXPECT_EQ(f.Masque->SelStart(), 6) << "sur la première case requise vide";
  EXPECT_EQ(bips.Nombre(), 1);

  // Leaving the field: the error goes to the application, the focus comes back.
  int sorties = 0;
  f.Masque->OnExit = [&](TComponent&) { ++sorties; };
  SimulerTouche(VK_TAB);
  TraiterEvenements();
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_EQ(erreurs[0], RS_SaisieMasqueIncorrecte);
  // Validation comes before the exit event: a refused value keeps the focus and OnExit is not
  // raised.
  EXPECT_EQ(sorties, 0);
  EXPECT_TRUE(f.Masque->Focused());

  SimulerTouche(VK_RETURN);
  EXPECT_EQ(erreurs.size(), 2u);

  f.Masque->SetSelStart(6);
  SimulerCaracteres(u"2024");
  EXPECT_EQ(f.Masque->Text(), u"12/03/2024");
  EXPECT_NO_THROW(f.Masque->ValidateEdit());
  SimulerTouche(VK_TAB);
  TraiterEvenements();
  // The count stays at the two earlier errors, one from Tab and one from Enter: the completed date
  // leaves without a third.
  EXPECT_EQ(erreurs.size(), 2u);
  EXPECT_EQ(sorties, 1);
  EXPECT_TRUE(f.Autre->Focused());
}

TEST(MaskEdit, AnUntouchedFieldPassesAndEscapeBringsBackTheValue) {
  FormeMasque f(kMasqueDate);
  // The four year slots are required and empty, yet validation lets the field pass until something
  // is typed.
  EXPECT_NO_THROW(f.Masque->ValidateEdit()) << "rien n'a été saisi";
  f.Masque->SetText(u"01/01/2020");
  // Leaving and coming back makes the field start its editing from "01/01/2020", the value Escape
  // then restores.
  f.Autre->SetFocus();
  f.Masque->SetFocus();
  TraiterEvenements();
  f.Masque->SetSelStart(0);
  // Typing replaces the slot at the caret instead of inserting: "01" becomes "31" and the rest
  // does not shift.
  SimulerCaracteres(u"3");
  EXPECT_EQ(f.Masque->Text(), u"31/01/2020");
  SimulerTouche(VK_ESCAPE);
  EXPECT_EQ(f.Masque->Text(), u"01/01/2020");
  EXPECT_FALSE(f.Masque->Modified());
}

}  // namespace
}  // namespace orv
