// The time texts follow the interface language: the minute abbreviation is a
// resource string, read when the time units start.
#include <gtest/gtest.h>

#include "foundation/time/CustomTime.h"
#include "foundation/time/DemarrageTemps.h"
#include "foundation/time/FormatsDate.h"
#include "foundation/translation/tests/EnvironnementTraduction.h"

namespace orv {
namespace {

class TextesTempsTraduits : public test::EnvironnementTraduction {
protected:
  void TearDown() override {
    EnvironnementTraduction::TearDown();
    ConstAbreviationMinute = u"mn";
  }
};

TEST_F(TextesTempsTraduits, TheMinuteAbbreviationComesFromTheEnglishModule) {
  EcrireFichierLangue("[Module_Tous]\nFichier=tous.zip\nLangues=1036,2057\n");
  EcrireModule("tous.zip", {{12, {{1, u"FormateurDuree_RS_ConstAbreviationMinute", u"mn"}}},
                            {9, {{1, u"FormateurDuree_RS_ConstAbreviationMinute", u"min"}}}});
  Arguments({u"-Locale", u"2057"});
  VerifierDictionnaireTraductions();
  DemarrerUnitesTemps();
  EXPECT_EQ(ConstAbreviationMinute, u"min");
  // 26 h 5 min 9 s.
  EXPECT_EQ(FormaterDureeEnHeures(1 + (2 * 3600 + 5 * 60 + 9) / 86400.0, TypeDateTimeFormat{dfAvecSecondes}),
            u"26h05min09s");
}

}  // namespace
}  // namespace orv
