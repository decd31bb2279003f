/*
 * Checks the input frame for a value of varying kind, first directly, then inside its dialog. A
 * table of cases sets up one reused frame, changes a control the way a user would, and reads the
 * value back, comparing both the answer and the value left behind. Later tests cover the check
 * boxes of a named set, the frame's height, and the two dialog functions. For the dialogs, the
 * actions are handed to DansFenetreModale before the call that opens the window, because that call
 * comes back only once the window is closed.
 */
#include "debug/options/FrameSaisieDiverse.h"

#include <gtest/gtest.h>

#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/inputs/KBCalendar.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"
#include "ui/messages/KBBoiteDeDialogue.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// Starts with every bit on, so that a byte the frame writes outside the set's size, or on a
// refused input, shows as a change from 0xFF.
TypeSetOfByte EnsemblePlein() {
  TypeSetOfByte e;
  e.Octets.fill(0xFF);
  return e;
}

// Names are numbered from 0 whatever the lowest value of the type: Noms(3) gives "Valeur 0" to
// "Valeur 2". A test with a lowest value of 3 therefore finds "Valeur 0" on member 3.
std::vector<String> Noms(int ANombre) {
  std::vector<String> noms;
  for (int i = 0; i < ANombre; ++i) noms.push_back(u"Valeur " + IntToStr(i));
  return noms;
}

// Each case gives a starting value, the names, the lowest value and the set size, then an action
// on a control. Refused inputs expect the starting value back, so a partial write fails the test
// as surely as a wrong answer.
TEST(FrameSaisieDiverse, ATypedValueIsReadBackOrRefusedLeavingTheValueAsItWas) {
  TForm hote(nullptr);
  TFrameDeSaisieDiverse& frame = Creer<TFrameDeSaisieDiverse>(hote);
  frame.SetParent(&hote);
  struct Cas {
    const char* Nom;
    TValeurDiverse Depart;
    std::vector<String> Noms;
    int32_t Basse;
    int32_t TailleSet;
    std::function<void(TFrameDeSaisieDiverse&)> Saisir;
    bool Lu;
    TValeurDiverse Attendu;
  };
  TypeSetOfByte ensemble = EnsemblePlein();
  // Bits 1, 3, 4 and 5 make 0x02 + 0x08 + 0x10 + 0x20 = 0x3A. The text also holds 9, which lies in
  // the second byte: with a set of one byte it is dropped, and the other bytes keep their 0xFF.
  ensemble.Octets[0] = 0x3A;  // 1, 3, 4, 5
  // A named value is the lowest value plus the chosen index: lowest 1 and index 2 give 3. The case
  // starting at -5 expects a refusal although index 0 would give -5 again, and index -1 stands for
  // no choice. A set of size 0 is refused even when its text is readable.
  const std::vector<Cas> cas = {
      {"int64 en lettres",
       TValeurDiverse(std::in_place_index<gvInt64>, 7),
       {},
       0,
       0,
       [](auto& AFrame) { AFrame.EditChaine->SetText(u"12abc"); },
       false,
       TValeurDiverse(std::in_place_index<gvInt64>, 7)},
      {"int64",
       TValeurDiverse(std::in_place_index<gvInt64>, 7),
       {},
       0,
       0,
       [](auto& AFrame) { AFrame.EditChaine->SetText(u"-9000000000"); },
       true,
       TValeurDiverse(std::in_place_index<gvInt64>, -9000000000)},
      {"ensemble en texte, un octet",
       TValeurDiverse(std::in_place_index<gvSet>, EnsemblePlein()),
       {},
       0,
       1,
       [](auto& AFrame) { AFrame.EditChaine->SetText(u"[1,3..5,9]"); },
       true,
       TValeurDiverse(std::in_place_index<gvSet>, ensemble)},
      {"ensemble illisible",
       TValeurDiverse(std::in_place_index<gvSet>, EnsemblePlein()),
       {},
       0,
       1,
       [](auto& AFrame) { AFrame.EditChaine->SetText(u"[1,x]"); },
       false,
       TValeurDiverse(std::in_place_index<gvSet>, EnsemblePlein())},
      {"ensemble sans taille",
       TValeurDiverse(std::in_place_index<gvSet>, EnsemblePlein()),
       {},
       0,
       0,
       [](auto& AFrame) { AFrame.EditChaine->SetText(u"[1]"); },
       false,
       TValeurDiverse(std::in_place_index<gvSet>, EnsemblePlein())},
      {"entier nommé", TValeurDiverse(std::in_place_index<gvInteger>, 1), Noms(3), 1, 0,
       [](auto& AFrame) { AFrame.ComboSaisie->SetItemIndex(2); }, true,
       TValeurDiverse(std::in_place_index<gvInteger>, 3)},
      {"entier nommé négatif", TValeurDiverse(std::in_place_index<gvInteger>, -5), Noms(3), -5, 0,
       [](auto& AFrame) { AFrame.ComboSaisie->SetItemIndex(0); }, false,
       TValeurDiverse(std::in_place_index<gvInteger>, -5)},
      {"cardinal nommé sans choix", TValeurDiverse(std::in_place_index<gvCardinal>, 1u), Noms(3), 0, 0,
       [](auto& AFrame) { AFrame.ComboSaisie->SetItemIndex(-1); }, false,
       TValeurDiverse(std::in_place_index<gvCardinal>, 1u)},
      {"réel",
       TValeurDiverse(std::in_place_index<gvDouble>, 0.0),
       {},
       0,
       0,
       [](auto& AFrame) { AFrame.EditNumerique->SetValue(2.5); },
       true,
       TValeurDiverse(std::in_place_index<gvDouble>, 2.5)},
      {"date",
       TValeurDiverse(std::in_place_index<gvDate>, 46005.0),
       {},
       0,
       0,
       [](auto& AFrame) { AFrame.EditDate->SetDate(46010); },
       true,
       TValeurDiverse(std::in_place_index<gvDate>, 46010.0)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TValeurDiverse valeur = c.Depart;
    // The same frame serves for every case, so Initialiser must also replace the controls and
    // limits left by the kind before.
    frame.Initialiser(valeur, c.Noms, c.Basse, c.TailleSet);
    c.Saisir(frame);
    // The value passed in still holds the starting value, which also tells LireValeur the kind
    // expected.
    EXPECT_EQ(frame.LireValeur(valeur), c.Lu);
    EXPECT_EQ(valeur, c.Attendu);
  }
  // Names of a set: a check box each, ticked by their members from the lowest value.
  TypeSetOfByte membres;
  // With a lowest value of 3, the three boxes stand for members 3, 4 and 5, so member 4 ticks the
  // box at index 1.
  membres.Inclure(4);
  frame.Initialiser(TValeurDiverse(std::in_place_index<gvSet>, membres), Noms(3), 3, 1);
  // Fatal on purpose: the lines below index the boxes.
  ASSERT_EQ(frame.Coches().size(), 3u);
  EXPECT_EQ(frame.Coches()[0]->Caption(), u"Valeur 0");
  EXPECT_FALSE(frame.Coches()[0]->Checked());
  EXPECT_TRUE(frame.Coches()[1]->Checked());
  frame.Coches()[2]->SetChecked(true);
  // Read into a full set rather than an empty one, to show which bytes are rewritten.
  TValeurDiverse lu(std::in_place_index<gvSet>, EnsemblePlein());
  ASSERT_TRUE(frame.LireValeur(lu));
  // Members 4 and 5 give 0x10 + 0x20 = 0x30; the bits that were on beforehand in this byte are
  // cleared.
  EXPECT_EQ(std::get<gvSet>(lu).Octets[0], 0x30);
  // The set takes one byte, so the second is left as the caller had it.
  EXPECT_EQ(std::get<gvSet>(lu).Octets[1], 0xFF);
}

TEST(FrameSaisieDiverse, FiftyNamesGiveFiftyCheckBoxesInAFrameNeverTallerThan800) {
  TForm hote(nullptr);
  TFrameDeSaisieDiverse& frame = Creer<TFrameDeSaisieDiverse>(hote);
  frame.SetParent(&hote);
  frame.Initialiser(TValeurDiverse(std::in_place_index<gvSet>, TypeSetOfByte{}), Noms(50), 0, 32);
  EXPECT_EQ(frame.Coches().size(), 50u);
  // Fifty boxes must reach the limit exactly, not merely stay below it.
  EXPECT_EQ(frame.Height(), kHauteurMaxSaisieDiverse);
  // Going back to three names checks that neither the old boxes nor the old height survive a new
  // Initialiser.
  frame.Initialiser(TValeurDiverse(std::in_place_index<gvSet>, TypeSetOfByte{}), Noms(3), 0, 32);
  EXPECT_EQ(frame.Coches().size(), 3u) << "the previous boxes are freed";
  EXPECT_LT(frame.Height(), 200);
}

// Two passes on one variable: the first accepts by the Enter key, the second cancels after typing.
// The second starts from the text the first one wrote.
TEST(FrameSaisieDiverse, TheDialogWritesTheValueOnOkAndEnterPressesOk) {
  TValeurDiverse valeur(std::in_place_index<gvString>, String(u"avant"));
  test::DansFenetreModale<TKBBoiteDeDialogueGenerale>([](TKBBoiteDeDialogueGenerale& ABoite) {
    auto* frame = dynamic_cast<TFrameDeSaisieDiverse*>(ABoite.Controle());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ABoite.Caption(), u"Modification de Nom (string)");
    frame->EditChaine->SetText(u"après");
    Word touche = VK_RETURN;
    // Nothing else closes the window in this pass, so the True expected below can only come from
    // Enter acting as OK.
    frame->EditKeyDown(touche);
  });
  EXPECT_TRUE(SaisirValeurDiverse(valeur, u"Modification de Nom (string)", nullptr, {}, 0, 0));
  EXPECT_EQ(std::get<gvString>(valeur), u"après");

  test::DansFenetreModale<TKBBoiteDeDialogueGenerale>([](TKBBoiteDeDialogueGenerale& ABoite) {
    // Typed before Cancel, so that the test proves the edit is dropped and not simply absent.
    dynamic_cast<TFrameDeSaisieDiverse*>(ABoite.Controle())->EditChaine->SetText(u"annulé");
    ABoite.Bouton(KBBCancel)->Click();
  });
  EXPECT_FALSE(SaisirValeurDiverse(valeur, u"Titre", nullptr, {}, 0, 0));
  EXPECT_EQ(std::get<gvString>(valeur), u"après");
}

TEST(FrameSaisieDiverse, APropertyIsEditedByItsKindAndABooleanIsRefused) {
  TypeValeurProp booleen(true);
  // No window action is prepared here: the refusal has to come before a dialog opens, and the
  // value must stay True.
  EXPECT_FALSE(SaisirValeurProp(nullptr, booleen, u"Titre", nullptr, {}, 0)) << "no dialog for a Boolean";
  EXPECT_TRUE(booleen.EnBoolean());

  // The byte 0x02 has bit 1 on, so the set holds member 1 alone, in a single byte.
  TypeValeurProp ensemble = TypeValeurProp::CreateSet(1, "\x02");
  test::DansFenetreModale<TKBBoiteDeDialogueGenerale>([](TKBBoiteDeDialogueGenerale& ABoite) {
    auto* frame = dynamic_cast<TFrameDeSaisieDiverse*>(ABoite.Controle());
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Coches().size(), 20u);
    EXPECT_TRUE(frame->Coches()[1]->Checked());
    // Member 19 is bit 3 of the third byte, while the set came in with one: the size has to follow
    // the twenty names and not the incoming value.
    frame->Coches()[19]->SetChecked(true);
    // Pending events are handled before the capture, so that it shows the box just ticked.
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(ABoite), "saisie-diverse-ensemble"));
    ABoite.Bouton(KBBOK)->Click();
  });
  EXPECT_TRUE(SaisirValeurProp(nullptr, ensemble, u"Modification de Jours (TypeJours)", nullptr, Noms(20), 0));
  ASSERT_EQ(ensemble.TypeProp(), tvSet);
  EXPECT_TRUE(ensemble.EnByteSet().Contient(1));
  EXPECT_TRUE(ensemble.EnByteSet().Contient(19));
  // A member never ticked must stay out, which a set filled too widely would fail.
  EXPECT_FALSE(ensemble.EnByteSet().Contient(2));
}

}  // namespace
}  // namespace orv
