/*
 * Checks the message functions against a process-wide stack of handlers whose bottom one records
 * each call and returns prepared answers. The tests call the free functions, then read from the
 * recorder what reached it and compare the answer that came back. Other cases cover a nil handler
 * on top, an emptied stack, no stack at all and calls from another thread. The registration is
 * shared by the whole process, so the fixture sets it up before each test and removes it
 * afterwards.
 */
#include "foundation/affichage/GestionMessageSimple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/logging/GestionRapportErreur.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/AfficheurInformation.h"
#include "foundation/results/Resultat.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

using test::TGestionMessageSimpleEnregistreur;
using test::TypeAppelMessageSimple;

// A stack registered as the console registers it, with a recording handler at the bottom.
class PileMessagesEnregistree : public testing::Test {
protected:
  void SetUp() override {
    FPile = Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FGestion));
    EnregistrerPileGestionMessageSimple(Ref<IPileGestionMessageSimple>(FPile));
  }
  // Without this the stack would stay registered for later tests, and GestionMessageSimpleSansPile
  // needs none.
  void TearDown() override { RetirerPileGestionMessageSimple(); }

  const TypeAppelMessageSimple& SeulAppel() const {
    // EXPECT and not ASSERT: a fatal assertion expands to a plain return, which does not compile
    // in a function that returns a value.
    EXPECT_EQ(FGestion->Appels().size(), 1u);
    return FGestion->Appels().back();
  }

  // Created before SetUp runs, which puts it at the bottom of the stack. It answers mrOk when no
  // reply was prepared.
  Ref<TGestionMessageSimpleEnregistreur> FGestion = Creer<TGestionMessageSimpleEnregistreur>(mrOk);
  Ref<TPileGestionMessageSimple> FPile;
};

// What each wrapper sends to the top handler, texts byte for byte.
TEST_F(PileMessagesEnregistree, WrappersPassTheirFixedArguments) {
  // One row per wrapper: the call to make, then the arguments the handler must receive. The
  // no-break space and the accents in the first row would show a text that was altered on the way.
  struct Cas {
    const char* nom;
    std::function<TModalResult()> appel;
    uint8_t genre;
    TypeBoutonsMessage boutons;
    String texte, titre;
    bool html;
  } cas[] = {
      {"question", [] { return PoserQuestionOuiNon(u"Supprimer\u00A0l'élève ?", u"Serveur", false); }, GM_Confirmation,
       BM_Oui | BM_Non, u"Supprimer\u00A0l'élève ?", u"Serveur", false},
      {"erreur", [] { return AfficherErreur(u"x", false); }, GM_Erreur, BM_OK, u"x", u"", false},
      {"erreur html", [] { return AfficherErreur(u"<b>x</b>", true); }, GM_Erreur, BM_OK, u"<b>x</b>", u"", true},
      {"erreur avec titre", [] { return AfficherErreurAvecTitre(u"x", u"Titre é", false); }, GM_Erreur, BM_OK, u"x",
       u"Titre é", false},
      {"information", [] { return AfficherInformation(u"i", u"t", true); }, GM_Information, BM_OK, u"i", u"t", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const size_t avant = FGestion->Appels().size();
    // mrYes is not among the buttons of the error and information rows, so getting it back shows
    // that the wrapper returns the handler's answer untouched.
    FGestion->Repondre({mrYes});
    EXPECT_EQ(c.appel(), mrYes);
    // Fatal, because without a new call back() would read the record of the previous row.
    ASSERT_EQ(FGestion->Appels().size(), avant + 1);
    const TypeAppelMessageSimple& a = FGestion->Appels().back();
    EXPECT_FALSE(a.AvecDelai);
    EXPECT_TRUE(a.AvecAffichage);
    EXPECT_EQ(a.Texte, c.texte);
    EXPECT_EQ(a.Titre, c.titre);
    EXPECT_EQ(a.Genre, c.genre);
    EXPECT_EQ(a.Boutons, c.boutons);
    EXPECT_EQ(a.Controle, nullptr);
    EXPECT_FALSE(a.AjusterLargeur);
    EXPECT_TRUE(a.Modal);
    EXPECT_EQ(a.Empilable, EM_ParDefaut);
    EXPECT_EQ(a.TexteHTML, c.html);
  }
}

TEST_F(PileMessagesEnregistree, EntryPointsPassEveryArgumentUnchanged) {
  int hote = 0;
  // Any distinct address will do as a control, since the test only compares the pointer.
  TControl* controle = reinterpret_cast<TControl*>(&hote);
  // Replies are used in order: mrRetry for the first call, mrNoToAll for the timed one.
  FGestion->Repondre({mrRetry, mrNoToAll});
  // The display, width, modal and stacking arguments all differ from what the wrappers send in the
  // test above, so a default put in place of an argument would be noticed.
  EXPECT_EQ(AfficherMessageSimple(false, u"t", u"T", 5, 0xFFFF, controle, true, false, EM_Empilable, true), mrRetry);
  EXPECT_EQ(AfficherMessageAvecDelai(u"d", u"D", 10000, GM_Confirmation, BM_Oui | BM_Non, false, EM_NonEmpilable, true),
            mrNoToAll);
  ASSERT_EQ(FGestion->Appels().size(), 2u);
  const TypeAppelMessageSimple& a = FGestion->Appels()[0];
  EXPECT_FALSE(a.AvecAffichage);
  EXPECT_EQ(a.Genre, 5);
  EXPECT_EQ(a.Boutons, 0xFFFF);
  EXPECT_EQ(a.Controle, controle);
  EXPECT_TRUE(a.AjusterLargeur);
  EXPECT_FALSE(a.Modal);
  EXPECT_EQ(a.Empilable, EM_Empilable);
  EXPECT_TRUE(a.TexteHTML);
  // The timed message lands in the same list as the plain one, told apart by AvecDelai.
  const TypeAppelMessageSimple& d = FGestion->Appels()[1];
  EXPECT_TRUE(d.AvecDelai);
  EXPECT_EQ(d.Texte, u"d");
  EXPECT_EQ(d.Titre, u"D");
  EXPECT_EQ(d.Delai, 10000);
  EXPECT_EQ(d.Genre, GM_Confirmation);
  EXPECT_EQ(d.Boutons, BM_Oui | BM_Non);
  EXPECT_FALSE(d.Modal);
  EXPECT_EQ(d.Empilable, EM_NonEmpilable);
  EXPECT_TRUE(d.TexteHTML);
}

// The layers below the message service show their information through the same top handler.
TEST_F(PileMessagesEnregistree, OneArgumentInformationReachesTheTopHandler) {
  AfficherInformation(u"y");
  const TypeAppelMessageSimple& a = SeulAppel();
  EXPECT_EQ(a.Texte, u"y");
  EXPECT_EQ(a.Titre, u"");
  EXPECT_EQ(a.Genre, GM_Information);
  EXPECT_EQ(a.Boutons, BM_OK);
  EXPECT_TRUE(a.Modal);
}

// A result is shown with its details, as an error when it is one, with the width and stacking given.
TEST_F(PileMessagesEnregistree, AResultIsShownWithItsDetailsByItsKind) {
  const Ref<IResultat> erreur = Ref<IErreur>(Creer<TErreur>(true, u"Copie impossible"));
  // Nested under the first error so that the text shown can be searched for a detail.
  erreur->AjouterResultat(Ref<IErreur>(Creer<TErreur>(true, u"Disque plein")));
  const Ref<IResultat> succes(Creer<TResultat>(true));
  struct Cas {
    const char* Nom;
    Ref<IResultat> Resultat;
    uint8_t Genre;
  } cas[] = {
      {"erreur", erreur, GM_Erreur},
      {"succès", succes, GM_Information},
      {"nil", nullptr, GM_Information},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FGestion->Repondre({mrOk});
    EXPECT_EQ(AfficherResultat(c.Resultat, u"Copie", true, EM_Empilable, true), mrOk);
    const TypeAppelMessageSimple& a = FGestion->Appels().back();
    // The expected text comes from the formatter itself, so this only proves that its output is
    // passed on; the search for the nested error after the loop proves that the details are in it.
    EXPECT_EQ(a.Texte, FormaterResultatEnTexte(c.Resultat, 0));
    EXPECT_EQ(a.Titre, u"Copie");
    EXPECT_EQ(a.Genre, c.Genre);
    EXPECT_EQ(a.Boutons, BM_OK);
    EXPECT_EQ(a.Controle, nullptr);
    EXPECT_TRUE(a.AjusterLargeur);
    EXPECT_TRUE(a.Modal);
    EXPECT_EQ(a.Empilable, EM_Empilable);
    EXPECT_FALSE(a.TexteHTML);
  }
  // The first recorded call is the error row, the only one with a nested result.
  EXPECT_NE(FGestion->Appels().front().Texte.find(u"Disque plein"), String::npos) << "the details are shown";
}

TEST_F(PileMessagesEnregistree, TopHandlerShowsAndPoppingReleasesIt) {
  const auto dessus = Creer<TGestionMessageSimpleEnregistreur>(mrNo);
  FPile->Empiler(Ref<IGestionMessageSimple>(dessus));
  // One reference is the test's, the other the stack's.
  EXPECT_EQ(dessus->RefCount(), 2);
  EXPECT_EQ(PoserQuestionOuiNon(u"q"), mrNo);
  EXPECT_EQ(dessus->Appels().size(), 1u);
  EXPECT_TRUE(FGestion->Appels().empty());

  FPile->Depiler();
  // Back to one: popping dropped the stack's reference.
  EXPECT_EQ(dessus->RefCount(), 1);
  // The recorder below is on top again and gives its default answer, mrOk.
  EXPECT_EQ(PoserQuestionOuiNon(u"q"), mrOk);
  EXPECT_EQ(FGestion->Appels().size(), 1u);
  EXPECT_EQ(FPile->GetNature(), 0);
}

TEST_F(PileMessagesEnregistree, NilTopShowsNothingAndEmptyStackRaises) {
  // A nil entry still counts as the top: it hides the recorder below, a question gets mrYes and a
  // timed message mrNone.
  FPile->Empiler(nullptr);
  EXPECT_EQ(PoserQuestionOuiNon(u"q"), mrYes);
  EXPECT_EQ(AfficherMessageAvecDelai(u"d", u"", 10000, GM_Erreur, BM_OK, true, 0, false), mrNone);
  EXPECT_TRUE(FGestion->Appels().empty());

  // The first call removes the nil entry, the second the recorder, which leaves the stack
  // registered but empty. Showing a message and popping once more then raise EListError.
  FPile->Depiler();
  FPile->Depiler();
  EXPECT_THROW(AfficherErreur(u"x"), EListError);
  EXPECT_THROW(AfficherMessageAvecDelai(u"d", u"", 0, GM_Erreur, BM_OK, true, 0, false), EListError);
  EXPECT_THROW(FPile->Depiler(), EListError);
}

TEST(GestionMessageSimpleSansPile, AnswersYesAndShowsNothing) {
  // Fatal, because with a stack still registered the answers below would come from its handler.
  ASSERT_FALSE(ObtenirPileGestionMessageSimple());
  EXPECT_EQ(PoserQuestionOuiNon(u"Supprimer ?", u"Serveur", false), mrYes);
  EXPECT_EQ(AfficherErreur(u"x"), mrYes);
  // The timed question also gets mrYes here, whereas a nil handler on top of a stack gives mrNone.
  EXPECT_EQ(AfficherMessageAvecDelai(u"d", u"", 10000, GM_Confirmation, BM_Oui | BM_Non, true, 0, false), mrYes);
  AfficherInformation(u"y");  // nothing to reach, nothing raised
}

// From another thread nobody can answer: nothing is shown, and a question is not taken for consent.
class PileMessagesThreadSecondaire : public PileMessagesEnregistree {};

TEST_F(PileMessagesThreadSecondaire, NothingShownAndQuestionsAnswerNo) {
  struct Reponses {
    // The -1 values mark answers not yet given, so a call that did not run would fail the
    // comparisons.
    TModalResult question = -1, questionDelai = -1, information = -1, erreur = -1;
  } r;
  testing::internal::CaptureStderr();
  // The join comes before the capture ends and before r is read, so the main thread sees every
  // answer and the whole trace.
  std::thread([&r] {
    r.question = PoserQuestionOuiNon(u"Supprimer ?", u"Serveur", false);
    r.information = AfficherInformation(u"i", u"t");
    r.erreur = AfficherErreur(u"x");
    AfficherInformation(u"y");
  }).join();
  const std::string trace = testing::internal::GetCapturedStderr();
  // A second capture keeps the timed question's trace apart, so that lines can be counted for each
  // thread.
  testing::internal::CaptureStderr();
  std::thread([&r] {
    r.questionDelai =
        AfficherMessageAvecDelai(u"Relancer ?", u"", 10000, GM_Confirmation, BM_Oui | BM_Non, true, 0, false);
  }).join();
  const std::string traceDelai = testing::internal::GetCapturedStderr();

  // Questions get mrNo here, while information and errors get mrYes.
  EXPECT_EQ(r.question, mrNo);
  EXPECT_EQ(r.questionDelai, mrNo);
  EXPECT_EQ(r.information, mrYes);
  EXPECT_EQ(r.erreur, mrYes);
  EXPECT_TRUE(FGestion->Appels().empty());
  // Four calls were made but there is one line, and it carries the question's text: the
  // information and error calls leave no trace.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1) << trace;
  EXPECT_NE(trace.find("Erreur interne"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Supprimer ?"), std::string::npos) << trace;
  EXPECT_EQ(std::count(traceDelai.begin(), traceDelai.end(), '\n'), 1) << traceDelai;
}

}  // namespace
}  // namespace orv
