/*
 * Drives the advanced spelling dialog through its factory, as a caller would, and checks both the
 * text handed back and the state of the window meanwhile. Lancer posts an action, then opens the
 * dialog modally; the action clicks, moves the test clock and looks at the controls from inside
 * the modal loop. The spelling engine and the message handler are process-wide, so the fixture
 * installs them before a test and withdraws them after it. The last tests compare a picture of the
 * dialog with a stored reference, once directly and once under an X server.
 */
#include "ui/spelling/FicheCP_SpellRichEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/translation/LanguesPreferees.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBListBox.h"
#include "ui/spelling/InstanciateurSpellRichEditDialog.h"
#include "ui/spelling/KBMSKerbelSpellChecker.h"
#include "ui/spelling/KBSpellRichEdit.h"
#include "ui/tests/FenetreModaleEssai.h"
#include "ui/tests/MoteurOrthographeEssai.h"

namespace orv {
namespace {

// The French engine over a spelling folder of the test, a recording message handler, the factory.
class CorrecteurAvance : public testing::Test {
protected:
  // Language 1036 is French, which the expected texts rely on. The spelling folder is made before
  // the engine receives its path, and the engine has its language before it becomes the shared
  // one.
  CorrecteurAvance() {
    FixerLanguesThread({1036});
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(Messages.get())));
    std::filesystem::create_directories(Dossier / "Spelling" / "fr-FR");
    auto moteur = Creer<TMSKerbelSpellChecker>(Dossier.Sous("Spelling/"));
    moteur->SetLanguage(u"fr-FR");
    TSpellKerbel::Init(moteur);
    AvancerTemps(0);
  }
  // Engine, handler and thread languages live outside the fixture; left in place, they would reach
  // the next test.
  ~CorrecteurAvance() override {
    TSpellKerbel::SetNil();
    RetirerPileGestionMessageSimple();
    FixerLanguesThread({});
  }

public:
  // Runs the dialog over ATexte; AAction acts in it once it is up (after its activation message).
  bool Lancer(StringView ATexte, String& ACorrige, std::function<void(TFormSpellRichEdit&)> AAction, uint8_t AMode = 1,
              int AMaxLength = 0) {
    // Posted first, because Executer returns only once the dialog has closed. For the same reason
    // the lambda may hold AAction by reference: Lancer is still on the stack when it runs.
    test::DansFenetreModale<TFormSpellRichEdit>([&](TFormSpellRichEdit& AFiche) {
      TraiterEvenements();
      AAction(AFiche);
    });
    return Fabrique->Executer(nullptr, AMaxLength, Rect(100, 100, 400, 200), 0, 2, ATexte, ACorrige, nullptr, nullptr,
                              nullptr, AMode);
  }

protected:
  static std::vector<String> Suggestions(TFormSpellRichEdit& AFiche) {
    std::vector<String> s;
    for (int i = 0; i < AFiche.ListboxSuggestions->Items().Count(); ++i)
      s.push_back(AFiche.ListboxSuggestions->Items().Strings(i));
    return s;
  }
  // Clicks inside row AIndex, 10 pixels from its left edge and at mid-height, then sends the
  // double click at the same point, as a mouse would. The suggestion is applied by the time this
  // returns.
  static void DoubleCliquer(TFormSpellRichEdit& AFiche, int AIndex) {
    const TRect r = AFiche.ListboxSuggestions->ItemRect(AIndex);
    const TPoint p{r.Left + 10, (r.Top + r.Bottom) / 2};
    SimulerClic(*AFiche.ListboxSuggestions, p);
    SimulerSouris(*AFiche.ListboxSuggestions, ActionSouris::DoubleClic, mbLeft, p);
    TraiterEvenements();
  }

  test::DossierTemporaire Dossier;
  Ref<test::TGestionMessageSimpleEnregistreur> Messages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  Ref<TInstanciateurRichEditDialog> Fabrique = Creer<TInstanciateurRichEditDialog>();
};

TEST_F(CorrecteurAvance, ATextWithoutErrorsWaitsForCloseInMode1AndEndsAloneInMode0) {
  String corrige;
  // Starts true so that the last check also fails if the action never runs.
  bool vu = true;
  EXPECT_TRUE(Lancer(u"le chat dort", corrige, [&](TFormSpellRichEdit& AFiche) {
    AvancerTemps(10);
    EXPECT_EQ(AFiche.ModalResult(), mrNone) << "it waits for Fermer";
    EXPECT_EQ(AFiche.RichEditCorrecteurSaisie->SelLength(), 0);
    SimulerClic(*AFiche.BtnFermer, TPoint{10, 10});
  }));
  EXPECT_EQ(corrige, u"le chat dort");

  EXPECT_TRUE(Lancer(
      u"le chat dort", corrige,
      [&](TFormSpellRichEdit& AFiche) {
        // The form counts as visible, which is how the helper finds it, yet it sits out of view.
        // The 1 ms tick then lets it close by itself, with no click.
        vu = !AFiche.HorsDeVue();
        AvancerTemps(1);
      },
      0));
  EXPECT_FALSE(vu) << "mode 0 never shows a text without errors";
  EXPECT_EQ(corrige, u"le chat dort");
}

TEST_F(CorrecteurAvance, ErrorsAreWalkedThroughAndTheLastOneClosesTheDialog) {
  String corrige;
  EXPECT_TRUE(Lancer(u"la fenêtte et la meson", corrige, [&](TFormSpellRichEdit& AFiche) {
    AvancerTemps(1);
    TKBSpellRichEdit& e = *AFiche.RichEditCorrecteurSaisie;
    EXPECT_EQ(e.SelText(), u"fenêtte");
    const std::vector<String> s = Suggestions(AFiche);
    const auto it = std::find(s.begin(), s.end(), u"fenêtre");
    // A fatal assertion leaves this lambda alone; the helper then cancels the dialog, so the test
    // fails instead of hanging.
    ASSERT_NE(it, s.end());
    DoubleCliquer(AFiche, static_cast<int>(it - s.begin()));
    EXPECT_EQ(e.Text(), u"la fenêtre et la meson");
    AvancerTemps(1);
    EXPECT_EQ(e.SelText(), u"meson");
    // Added: the next step comes 300 ms later, not before.
    SimulerClic(*AFiche.BtnAdd, TPoint{10, 10});
    AvancerTemps(299);
    EXPECT_EQ(AFiche.ModalResult(), mrNone);
    AvancerTemps(1);
    EXPECT_EQ(AFiche.ModalResult(), mrOk) << "no error left: closed with OK";
  }));
  EXPECT_EQ(corrige, u"la fenêtre et la meson");
}

TEST_F(CorrecteurAvance, ARepeatedWordOffersItsDeletionAboveALine) {
  String corrige;
  EXPECT_TRUE(Lancer(u"le le chat", corrige, [&](TFormSpellRichEdit& AFiche) {
    AvancerTemps(1);
    ASSERT_GE(AFiche.ListboxSuggestions->Items().Count(), 1);
    EXPECT_EQ(AFiche.ListboxSuggestions->Items().Strings(0), u"Supprimer le mot en doublon");
    EXPECT_NE(AFiche.ListboxSuggestions->Items().Objects(0), nullptr);
    EXPECT_FALSE(AFiche.BtnAppliquerCorrection->Enabled());
    EXPECT_FALSE(AFiche.BtnIgnoreAll->Enabled());
    DoubleCliquer(AFiche, 0);
    // Just the second word goes: the blanks on both sides of it stay, hence two spaces in the
    // result.
    EXPECT_EQ(AFiche.RichEditCorrecteurSaisie->Text(), u"le  chat");
    AvancerTemps(1);
  }));
  EXPECT_EQ(corrige, u"le  chat");
}

TEST_F(CorrecteurAvance, ATextBeyondTheLimitIsCutOnlyOnYes) {
  String corrige;
  // Answers to the two truncation questions, in order: the first click on Fermer gets No, the
  // second gets Yes.
  Messages->Repondre({mrNo, mrYes});
  EXPECT_TRUE(Lancer(
      u"douze signes", corrige,
      [&](TFormSpellRichEdit& AFiche) {
        SimulerClic(*AFiche.BtnFermer, TPoint{10, 10});
        EXPECT_EQ(AFiche.ModalResult(), mrNone) << "No keeps the dialog";
        // The text has 12 characters for a limit of 10, so refusing selects the excess: 2
        // characters from position 10. Accepting later drops exactly these.
        EXPECT_EQ(AFiche.RichEditCorrecteurSaisie->SelStart(), 10);
        EXPECT_EQ(AFiche.RichEditCorrecteurSaisie->SelLength(), 2);
        SimulerClic(*AFiche.BtnFermer, TPoint{10, 10});
      },
      1, 10));
  ASSERT_EQ(Messages->Appels().size(), 2u);
  EXPECT_EQ(Messages->Appels()[0].Texte, u"Le texte corrigé est plus long que le maximum autorisé, il va être tronqué");
  EXPECT_EQ(corrige, u"douze sign");
}

TEST_F(CorrecteurAvance, TheCloseBoxAnswersFalseAndNoDialogMeansNoExchange) {
  String corrige = u"avant";
  String ancien = u"x";
  bool echange = false;
  EXPECT_FALSE(Lancer(u"le chat", corrige, [&](TFormSpellRichEdit& AFiche) {
    // Swaps the text of the open dialog and hands back the one it replaced, here the text given to
    // Lancer.
    echange = Fabrique->EchangerTexte(u"le chien", ancien);
    EXPECT_EQ(AFiche.RichEditCorrecteurSaisie->Text(), u"le chien");
    AFiche.Close();
  }));
  EXPECT_TRUE(echange);
  EXPECT_EQ(ancien, u"le chat");
  // A refused dialog empties the output instead of leaving the caller's earlier value in it.
  EXPECT_EQ(corrige, u"");
  EXPECT_FALSE(Fabrique->EchangerTexte(u"y", ancien));
  EXPECT_EQ(ancien, u"");
}

// --- Picture ---

// The dialog on its first error, the suggestions of a scripted engine (Hunspell's depend on the
// time it is given).
void DessinerCorrecteur(CorrecteurAvance& AEssai) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const Ref<test::MoteurScripte> moteur = Creer<test::MoteurScripte>();
  // Replaces the fixture's engine with one known fault and two fixed suggestions, so the list in
  // the picture cannot vary.
  moteur->Fautes = {{u"fenêtte", CORRECTIVE_ACTION_GET_SUGGESTIONS}};
  moteur->Suggestions = {u"fenêtre", u"fenêtres"};
  TSpellKerbel::Init(moteur);
  String corrige;
  AEssai.Lancer(u"Fermez la fenêtte de la salle 12 avant de partir.", corrige, [&](TFormSpellRichEdit& AFiche) {
    AvancerTemps(1);
    if (SessionXvfb::EstSousXvfb()) {
      ASSERT_TRUE(AttendreFenetreActive(AFiche)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
      // A machine under load activates the window after the clock moved: its activation plans the
      // search of the first error on the test's clock, which moves again.
      AvancerTemps(1);
    }
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche), "correcteur"));
  });
}

TEST_F(CorrecteurAvance, TheDialogOnAnErrorMatchesTheReference) { DessinerCorrecteur(*this); }

// Adds nothing but a suite name of its own, so that the filter below selects this one test and not
// the test that launches it.
class CorrecteurAvanceSousXvfb : public CorrecteurAvance {};
TEST_F(CorrecteurAvanceSousXvfb, TheDialogOnAnError) { DessinerCorrecteur(*this); }

TEST_F(CorrecteurAvance, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("CorrecteurAvanceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough: a filter that matches no test also ends with 0. The count proves
  // that the drawing test really ran.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
