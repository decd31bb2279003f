/*
 * Gives the process made-up command lines and checks how a start from a local copy is recognised
 * and how the first command line is rebuilt. The singleton keeps its state between calls, so new
 * arguments count only once it has been finalised.
 */
#include "system/windows/LancementADistance.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/text/LigneDeCommande.h"
#include "system/windows/LigneDeCommandeWindows.h"

namespace orv {
namespace {

class LancementADistanceTest : public testing::Test {
protected:
  // The program path goes in front because argument 0 is the executable. Finaliser comes after the
  // arguments are replaced, so the next question is answered from the new ones.
  void Lancer(std::vector<String> AArguments) {
    AArguments.insert(AArguments.begin(), u"/opt/orvalis/Orvalis");
    TLigneDeCommande::DefinirArguments(std::move(AArguments));
    TSingletonLancementADistance::Finaliser();
  }
  void TearDown() override {
    TLigneDeCommande::DefinirArguments({u"system_tests"});
    TSingletonLancementADistance::Finaliser();
  }
};

TEST_F(LancementADistanceTest, TheFirstStartIsRebuiltWithoutTheCopySwitches) {
  // The three copy switches disappear together with their values, "2" included. The original path
  // takes the program's place, and -AdminDistance stays, followed by a blank.
  Lancer({u"-CopieLocale", u"-ExeOriginal", u"\\\\serveur\\partage\\Orvalis.exe", u"-Contexte", u"2",
          u"-AdminDistance"});
  EXPECT_TRUE(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant());
  EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), u"\\\\serveur\\partage\\Orvalis.exe");
  EXPECT_EQ(TSingletonLancementADistance::LigneDeCommandeOriginale(),
            u"\\\\serveur\\partage\\Orvalis.exe -AdminDistance ");
}

TEST_F(LancementADistanceTest, ArgumentsWithBlanksOrQuotesParseBackTheSame) {
  // Switches are also read with a slash and in another order. The empty argument must survive as
  // an argument of its own.
  Lancer({u"/ExeOriginal", u"\\\\serveur\\mon partage\\Orvalis.exe", u"/CopieLocale", u"a b", u"dit \"oui\"", u"",
          u"-AdresseServeur", u"srv"});
  const std::vector<String> attendus{u"\\\\serveur\\mon partage\\Orvalis.exe", u"a b", u"dit \"oui\"", u"",
                                     u"-AdresseServeur", u"srv"};
  const String ligne = TSingletonLancementADistance::LigneDeCommandeOriginale();
  EXPECT_TRUE(ligne.starts_with(u"\"\\\\serveur\\mon partage\\Orvalis.exe\" \"a b\" ")) << UTF8Encode(ligne);
  // Splitting the line again checks the arguments themselves, without fixing how inner quotes are
  // written.
  EXPECT_EQ(DecouperLigneDeCommandeWindows(ligne), attendus);
  EXPECT_TRUE(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant());
}

TEST_F(LancementADistanceTest, TheDebugSwitchMakesALocalStartRemote) {
  Lancer({u"-DebugSimulerDistant"});
  EXPECT_TRUE(TSingletonLancementADistance::EstLanceSurDisqueDistant());
  EXPECT_FALSE(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant());
  EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), u"");
}

}  // namespace
}  // namespace orv
