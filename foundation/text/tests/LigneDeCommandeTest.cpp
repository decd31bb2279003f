/*
 * Looks up switches and their values in a command line kept as static state by TLigneDeCommande.
 * The tests replace that line through DefinirArguments before each group of checks, so no test
 * depends on the real arguments or on what an earlier one set.
 */
#include <gtest/gtest.h>

#include "foundation/text/LigneDeCommande.h"

namespace orv {
namespace {

class LigneDeCommande : public ::testing::Test {
protected:
  // Puts a program path at index 0, so that a test's own arguments start at 1.
  void Arguments(std::vector<String> AArgs) {
    AArgs.insert(AArgs.begin(), u"/opt/orvalis/console");
    TLigneDeCommande::DefinirArguments(std::move(AArgs));
  }
};

TEST_F(LigneDeCommande, DoubleDashHidesEverythingAfterIt) {
  Arguments({u"a", u"--", u"-maj"});
  // The -- itself is not counted either. An index past the end gives an empty text, not an error.
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 1);
  EXPECT_FALSE(TLigneDeCommande::ParametrePresent(u"maj"));
  EXPECT_EQ(TLigneDeCommande::ParamStr(1), u"a");
  EXPECT_EQ(TLigneDeCommande::ParamStr(2), u"");
  EXPECT_EQ(TLigneDeCommande::ParamStr(0), u"/opt/orvalis/console");
}

TEST_F(LigneDeCommande, SwitchesAreComparedExactly) {
  Arguments({u"/Maj", u"--maj", u"-PortServeur"});
  // One leading dash or slash is removed and the rest is compared with its case, so Maj does not
  // match maj.
  EXPECT_FALSE(TLigneDeCommande::ParametrePresent(u"maj"));
  EXPECT_TRUE(TLigneDeCommande::ParametrePresent(u"Maj"));
  EXPECT_TRUE(TLigneDeCommande::ParametrePresent(u"-maj"));  // "--maj" is "-" + "-maj"
  EXPECT_TRUE(TLigneDeCommande::IemeParametreEst(3, u"PortServeur"));
  EXPECT_EQ(TLigneDeCommande::ParamStr(5), u"");
}

TEST_F(LigneDeCommande, ValeurParam) {
  String valeur = u"inchangée";
  Arguments({u"-PortServeur", u"8080"});
  EXPECT_TRUE(TLigneDeCommande::ValeurParam(u"PortServeur", valeur));
  EXPECT_EQ(valeur, u"8080");

  Arguments({u"-PortServeur", u"-maj"});
  // The result is false because an option follows, yet valeur still receives it. A caller must
  // test the result before using valeur.
  EXPECT_FALSE(TLigneDeCommande::ValeurParam(u"PortServeur", valeur));
  EXPECT_EQ(valeur, u"-maj");

  Arguments({u"x", u"/PortServeur"});
  // A switch at the end counts as present, with an empty value.
  EXPECT_TRUE(TLigneDeCommande::ValeurParam(u"PortServeur", valeur));
  EXPECT_EQ(valeur, u"");

  valeur = u"inchangée";
  Arguments({u"-AdresseServeur", u"srv"});
  EXPECT_FALSE(TLigneDeCommande::ValeurParam(u"PortServeur", valeur));
  // When the switch is absent, valeur is left untouched.
  EXPECT_EQ(valeur, u"inchangée");

  // The value after the switch is hidden by "--" too.
  Arguments({u"-PortServeur", u"--", u"8080"});
  EXPECT_TRUE(TLigneDeCommande::ValeurParam(u"PortServeur", valeur));
  EXPECT_EQ(valeur, u"");
}

TEST(LigneDeCommandeOption, FirstCharacterDashOrSlash) {
  EXPECT_TRUE(TLigneDeCommande::ParametreEstUneOption(u"/x"));
  EXPECT_TRUE(TLigneDeCommande::ParametreEstUneOption(u"-"));
  EXPECT_FALSE(TLigneDeCommande::ParametreEstUneOption(u""));
  EXPECT_FALSE(TLigneDeCommande::ParametreEstUneOption(u"x-"));
}

}  // namespace
}  // namespace orv
