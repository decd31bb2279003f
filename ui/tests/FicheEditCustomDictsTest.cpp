/*
 * Drives the custom dictionary editor with simulated keys and clicks over a temporary spelling
 * folder. The fixture lays out the folder and records messages; a test opens the window with
 * Ouvrir, acts on the word list, then checks the list, the recorded messages or the bytes of
 * default.dic. Edits stay in the window until OK is clicked, so the file is compared only after
 * the window has been answered. The picture tests share one drawing function, run once directly
 * and once through an Xvfb session.
 */
#include "ui/spelling/FicheEditCustomDicts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/translation/LanguesPreferees.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBListBox.h"
#include "ui/spelling/I_SpellKerbel.h"
#include "ui/spelling/KBMSKerbelSpellChecker.h"

namespace orv {
namespace {

// A text as the system's dictionaries are written: UTF-16 little endian after its mark.
std::string EnUtf16Le(StringView ATexte) {
  std::string octets = "\xFF\xFE";
  for (char16_t c : ATexte) {
    // Low byte first: u'a' (0x0061) becomes 61 00. Units are written one by one, so a surrogate
    // pair needs no special case.
    octets += static_cast<char>(c & 0xFF);
    octets += static_cast<char>(c >> 8);
  }
  return octets;
}

// Tests address these words by list position, the header not counted: alpha is 0, bonjour 1, echo
// 4. Changing the order or the number of words shifts those indexes.
const String kDicoFrancais = u"#LID 1036\r\nalpha\r\nbonjour\r\ncharlie\r\ndelta\r\necho\r\n";

// A spelling folder with French of France (its header line and five words) and a German folder
// without word file, the engine over it, and a recording message handler.
class EditeurDictionnaires : public testing::Test {
protected:
  EditeurDictionnaires() {
    FixerLanguesThread({1036});
    // Registered before any window exists, because the editor may already report a missing engine
    // while Ouvrir shows it.
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(Messages.get())));
    std::filesystem::create_directories(Dossier / "Spelling" / "fr-FR");
    std::filesystem::create_directories(Dossier / "Spelling" / "de-DE");
    // The unnamed stream closes at the end of this statement, so the file is complete before an
    // engine reads the folder.
    std::ofstream(Dossier / "Spelling" / "fr-FR" / "default.dic", std::ios::binary) << EnUtf16Le(kDicoFrancais);
  }
  ~EditeurDictionnaires() override {
    // Members are destroyed only after this body, so without the reset the window would outlive
    // the engine and the message handler taken away below.
    Fiche.reset();
    TSpellKerbel::SetNil();
    RetirerPileGestionMessageSimple();
    FixerLanguesThread({});
  }
  void Ouvrir(bool AAvecMoteur = true) {
    // The engine is installed before the form is built; with false none is installed, which is the
    // case the last behaviour test needs.
    if (AAvecMoteur) TSpellKerbel::Init(Creer<TMSKerbelSpellChecker>(Dossier.Sous("Spelling/")));
    Fiche = std::make_unique<TFormEditCustomDicts>(nullptr);
    Fiche->Show();
    TraiterEvenements();
    // An empty list is disabled: the keys then go to the buttons.
    if (Fiche->LBWords->Enabled())
      Fiche->LBWords->SetFocus();
    else
      Fiche->BtnCancel->SetFocus();
    TraiterEvenements();
  }
  std::vector<String> Mots() const {
    std::vector<String> mots;
    for (int i = 0; i < Fiche->LBWords->Items().Count(); ++i) mots.push_back(Fiche->LBWords->Items().Strings(i));
    return mots;
  }
  // Answers the input box that the key opens with ATexte and Enter; whether one opened.
  bool Saisir(Word ATouche, StringView ATexte) {
    bool ouverte = false;
    // Posted before the key is sent: the input box runs its own loop inside SimulerTouche, and
    // only a task already queued can answer it there. When no box opens, the task finds the editor
    // still active and types nothing.
    BoucleEssais().Poster([&] {
      TraiterEvenements();
      ouverte = Screen().ActiveForm() && Screen().ActiveForm() != Fiche.get();
      if (!ouverte) return;
      // Selects what the box already holds, so that a rename replaces the old word instead of
      // adding to it.
      SimulerTouche('A', {ssCtrl});
      SimulerCaracteres(ATexte);
      SimulerTouche(VK_RETURN);
    });
    SimulerTouche(ATouche);
    TraiterEvenements();
    return ouverte;
  }
  std::string Fichier() const { return Dossier.Lire("Spelling/fr-FR/default.dic"); }

  test::DossierTemporaire Dossier;
  Ref<test::TGestionMessageSimpleEnregistreur> Messages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  std::unique_ptr<TFormEditCustomDicts> Fiche;
};

TEST_F(EditeurDictionnaires, OnlyLanguagesWithAWordFileAreOfferedAndTheirWordsShown) {
  Ouvrir();
  EXPECT_EQ(Fiche->Caption(), u"Edition des dictionnaires personnalisés du système");
  ASSERT_EQ(Fiche->CBDictNames->Items().Count(), 1) << "de-DE has no default.dic";
  EXPECT_EQ(Fiche->CBDictNames->Items().Strings(0).substr(0, 5), u"fr-FR");
  EXPECT_EQ(Mots(), (std::vector<String>{u"alpha", u"bonjour", u"charlie", u"delta", u"echo"}))
      << "the header line is no word";
  EXPECT_TRUE(Fiche->BtnAdd->Enabled());
  // Opening selects no word, and changing or deleting needs one.
  EXPECT_FALSE(Fiche->BtnMod->Enabled());
  EXPECT_FALSE(Fiche->BtnDel->Enabled());
  EXPECT_TRUE(Messages->Appels().empty());
}

TEST_F(EditeurDictionnaires, AddingIgnoresAWordPresentInAnotherCaseAndSelectsTheNewOne) {
  Ouvrir();
  // The assertion only proves that the box opened; the unchanged count of 5 shows that the word
  // was refused.
  ASSERT_TRUE(Saisir(VK_INSERT, u"Bonjour"));
  EXPECT_EQ(Mots().size(), 5u);
  // The surrounding spaces are dropped, and the sixth word lands at index 5.
  ASSERT_TRUE(Saisir(VK_INSERT, u"  zoulou "));
  EXPECT_EQ(Mots().back(), u"zoulou");
  EXPECT_EQ(Fiche->LBWords->SelCount(), 1);
  EXPECT_TRUE(Fiche->LBWords->Selected(5));
  EXPECT_TRUE(Fiche->BtnMod->Enabled());
  // F2 renames it; a name already there is ignored.
  ASSERT_TRUE(Saisir(VK_F1 + 1, u"DELTA"));
  EXPECT_EQ(Mots().back(), u"zoulou");
  ASSERT_TRUE(Saisir(VK_F1 + 1, u"yankee"));
  EXPECT_EQ(Mots().back(), u"yankee");
  EXPECT_TRUE(Fiche->LBWords->Selected(5));
}

TEST_F(EditeurDictionnaires, DeletingSelectsTheWordNowAtTheLowestIndexAndOkWritesTheHeaderFirst) {
  Ouvrir();
  // Removing 1 (bonjour) and 3 (delta) leaves three words; the lowest removed index, 1, now holds
  // charlie, which becomes the selection.
  Fiche->LBWords->SetSelected(1, true);
  Fiche->LBWords->SetSelected(3, true);
  SimulerTouche(VK_DELETE);
  EXPECT_EQ(Mots(), (std::vector<String>{u"alpha", u"charlie", u"echo"}));
  EXPECT_EQ(Fiche->LBWords->SelCount(), 1);
  EXPECT_TRUE(Fiche->LBWords->Selected(1));
  // Ctrl+A selects every word.
  SimulerTouche('A', {ssCtrl});
  EXPECT_EQ(Fiche->LBWords->SelCount(), 3);

  SimulerClic(*Fiche->BtnOK, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_EQ(Fiche->ModalResult(), mrOk);
  EXPECT_EQ(Fichier(), EnUtf16Le(u"#LID 1036\r\nalpha\r\ncharlie\r\necho\r\n"));
}

TEST_F(EditeurDictionnaires, CancelWritesNothing) {
  Ouvrir();
  Fiche->LBWords->SetSelected(0, true);
  SimulerTouche(VK_DELETE);
  // Proves that the deletion did happen in the window, so an intact file below is the doing of
  // Cancel.
  ASSERT_EQ(Mots().size(), 4u);
  SimulerClic(*Fiche->BtnCancel, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_EQ(Fiche->ModalResult(), mrCancel);
  EXPECT_EQ(Fichier(), EnUtf16Le(kDicoFrancais));
}

TEST_F(EditeurDictionnaires, WithoutEngineItSaysSoAndInsertDoesNothing) {
  Ouvrir(false);
  // The message was recorded during Ouvrir, before any key was sent.
  ASSERT_EQ(Messages->Appels().size(), 1u);
  EXPECT_EQ(Messages->Appels()[0].Texte, u"Il n'y a pas de correcteur orthographique chargé");
  EXPECT_EQ(Fiche->CBDictNames->Items().Count(), 0);
  EXPECT_FALSE(Fiche->BtnAdd->Enabled());
  EXPECT_FALSE(Saisir(VK_INSERT, u"mot"));
  EXPECT_TRUE(Mots().empty());
}

// --- Pictures ---

void DessinerEditeurDictionnaires(TFormEditCustomDicts& AFiche) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const TRect mot = AFiche.LBWords->ItemRect(2);
  // Clicks the third word, charlie, halfway down its row; the selection enables BtnMod, so the
  // picture shows the buttons in their active state.
  SimulerClic(*AFiche.LBWords, TPoint{mot.Left + 5, (mot.Top + mot.Bottom) / 2});
  ASSERT_TRUE(AFiche.BtnMod->Enabled());
  // A real X server exposes and activates windows asynchronously, so a capture taken at once could
  // miss the final state.
  if (SessionXvfb::EstSousXvfb()) {
    ASSERT_TRUE(AttendreFenetreActive(AFiche)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  }
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche), "dictionnaires"));
}

TEST_F(EditeurDictionnaires, TheEditorWithADictionaryMatchesTheReference) {
  Ouvrir();
  DessinerEditeurDictionnaires(*Fiche);
}

// The empty subclass gives this test a suite name of its own, which lets the filter below pick it
// alone.
class EditeurDictionnairesSousXvfb : public EditeurDictionnaires {};
TEST_F(EditeurDictionnairesSousXvfb, TheEditorWithADictionary) {
  Ouvrir();
  DessinerEditeurDictionnaires(*Fiche);
}

TEST_F(EditeurDictionnaires, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("EditeurDictionnairesSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough: a filter that matches nothing can also end with 0. The count
  // proves that the test ran.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
