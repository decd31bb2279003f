/*
 * Checks the buffer that numbers evaluation texts and gives them back by number, through its class
 * and through the plain functions a debugger can call. One test stores and reads in this process,
 * one destroys the buffer in a child process, and one runs this program again under gdb. The gdb
 * test uses the first test as its subject, so the texts stored there, their order and the test's
 * name must stay in step with it.
 */
#include "debug/contrat/TamponEvaluationsDebogueur.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/win/Systeme.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

TEST(TamponEvaluationsDebogueur, TextsGetNumbersInTurnAndTheirQuotedLength) {
  const int32_t premier = TTamponEvaluationsDebogueur::AjouterEvaluation(u"abc");
  // An empty text is given 0 and uses up no number, so the next text directly follows "abc".
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(u""), 0);
  const int32_t second = TTamponEvaluationsDebogueur::AjouterEvaluation(u"'");
  // Only a lower bound, because texts may have been stored earlier in the same process.
  EXPECT_GE(premier, 1);
  EXPECT_EQ(second, premier + 1);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(premier), u"abc");
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(0), u"");
  // The size is that of the quoted text, inner quotes doubled: abc takes 3 + 2 = 5, a lone quote 2
  // + 2 = 4 and the empty text 2.
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(premier), 5);
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(second), 4);
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(0), 2);
  EXPECT_THROW(TTamponEvaluationsDebogueur::GetEvaluation(second + 1000), EListError);
  // For a number out of range, the plain functions return an empty text or -1 where the class
  // raises.
  EXPECT_STREQ(orv_evaluation_debogueur(premier), "abc");
  EXPECT_STREQ(orv_evaluation_debogueur(second + 1000), "");
  EXPECT_EQ(orv_taille_evaluation_debogueur(second + 1000), -1);
}

TEST(TamponEvaluationsDebogueur, OnceFinalisedEveryUseRaises) {
  // In a child process: the buffer never comes back in the process that destroyed it.
  EXPECT_EXIT(
      {
        TTamponEvaluationsDebogueur::AjouterEvaluation(u"avant");
        TTamponEvaluationsDebogueur::Finaliser();
        int refus = 0;
        for (const auto& appel : {+[] { TTamponEvaluationsDebogueur::AjouterEvaluation(u"x"); },
                                  +[] { TTamponEvaluationsDebogueur::GetEvaluation(0); },
                                  +[] { TTamponEvaluationsDebogueur::TailleEvaluation(0); }}) {
          // Each call has its own try, so one refusal does not skip the others. Number 0, normally
          // readable, must be refused as well.
          try {
            appel();
          } catch (const Exception& e) {
            if (e.Message() == u"Le tampon d'évaluations a déjà été détruit.") ++refus;
          }
        }
        std::_Exit(refus == 3 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(TamponEvaluationsDebogueur, DebuggerReadsAStoredText) {
  if (!test::CommandeDisponible("gdb")) {
    // With CI set, a missing gdb is a failure, so the check cannot drop out unnoticed there.
    if (std::getenv("CI")) FAIL() << "gdb is missing";
    GTEST_SKIP() << "gdb is missing";
  }
  // The first test of this file run alone under the debugger, stopped where it reads a size: the
  // debugger reads the two texts the test stored, numbers 1 and 2.
  std::string sortie;
  // The breakpoint is reached at the first test's last check, after both texts are stored. The
  // casts tell gdb the functions' types, and -nx keeps personal gdb settings out of the output.
  const int code = test::Executer(
      {"gdb", "-batch", "-nx", "-ex", "set debuginfod enabled off", "-ex", "break orv_taille_evaluation_debogueur",
       "-ex", "run", "-ex", "print ((const char*(*)(int)) orv_evaluation_debogueur)(1)", "-ex",
       "print ((const char*(*)(int)) orv_evaluation_debogueur)(2)", "-ex", "kill", "--args",
       UTF8Encode(CheminExecutable()),
       "--gtest_filter=TamponEvaluationsDebogueur.TextsGetNumbersInTurnAndTheirQuotedLength"},
      &sortie);
  EXPECT_EQ(code, 0) << sortie;
  // gdb prints the address of a char pointer before its text. The closing quote and line end
  // sought below make sure that the text is complete.
  EXPECT_NE(sortie.find("$1 = 0x"), std::string::npos) << sortie;
  EXPECT_NE(sortie.find(" \"abc\"\n"), std::string::npos) << sortie;
  EXPECT_NE(sortie.find(" \"'\"\n"), std::string::npos) << sortie;
}

}  // namespace
}  // namespace orv
