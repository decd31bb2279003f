// Texts that follow the interface language: the minute abbreviation of the
// time texts, read when the time units start, and the priority texts of the
// system journal, compared with their translation.
#include <gtest/gtest.h>

#include "foundation/logging/JournalEvenementsWindows.h"
#include "foundation/time/CustomTime.h"
#include "foundation/time/DemarrageTemps.h"
#include "foundation/time/FormatsDate.h"
#include "foundation/translation/tests/EnvironnementTraduction.h"

namespace orv {
namespace {

class TextesTraduits : public test::EnvironnementTraduction {
protected:
  // DemarrerUnitesTemps overwrites this global, and the base fixture does not know of it, so the
  // French value is put back for later tests.
  void TearDown() override {
    EnvironnementTraduction::TearDown();
    ConstAbreviationMinute = u"mn";
  }
};

TEST_F(TextesTraduits, TheMinuteAbbreviationComesFromTheEnglishModule) {
  EcrireFichierLangue("[Module_Tous]\nFichier=tous.zip\nLangues=1036,2057\n");
  // One file serves both languages, its strings filed under the neutral numbers 12 and 9. The
  // locale 2057 therefore reads block 9 and gets "min".
  EcrireModule("tous.zip", {{12, {{1, u"FormateurDuree_RS_ConstAbreviationMinute", u"mn"}}},
                            {9, {{1, u"FormateurDuree_RS_ConstAbreviationMinute", u"min"}}}});
  // The order matters: the locale argument is read when the dictionary is set up, and the time
  // units copy the abbreviation from that dictionary when they start.
  Arguments({u"-Locale", u"2057"});
  VerifierDictionnaireTraductions();
  DemarrerUnitesTemps();
  EXPECT_EQ(ConstAbreviationMinute, u"min");
  // 26 h 5 min 9 s.
  EXPECT_EQ(FormaterDureeEnHeures(1 + (2 * 3600 + 5 * 60 + 9) / 86400.0, TypeDateTimeFormat{dfAvecSecondes}),
            u"26h05min09s");
}

TEST_F(TextesTraduits, PriorityTextsAreThoseOfTheInterfaceLanguage) {
  EcrireFichierLangue("[Module_Tous]\nFichier=tous.zip\nLangues=1036,2057\n");
  EcrireModule("tous.zip", {{12, {{1, u"Chaines_Journalisation_RS_PrioriteInfo", u"Informations"}}},
                            {9,
                             {{1, u"Chaines_Journalisation_RS_PrioriteInfo", u"Information"},
                              {2, u"Chaines_Journalisation_RS_PrioriteWarning", u"Warning"}}}});
  Arguments({u"-Locale", u"2057"});
  VerifierDictionnaireTraductions();
  EXPECT_EQ(TypeEvenementDePriorite(u"Information"), EVENTLOG_INFORMATION_TYPE);
  EXPECT_EQ(TypeEvenementDePriorite(u"Warning"), EVENTLOG_WARNING_TYPE);
  // The French text is not recognised while the interface is English, and an unrecognised priority
  // is logged as an error.
  EXPECT_EQ(TypeEvenementDePriorite(u"Informations"), EVENTLOG_ERROR_TYPE);
  // Neither block translates this text, so it is still matched in its French form.
  EXPECT_EQ(TypeEvenementDePriorite(u"SuccesSecurite"), EVENTLOG_AUDIT_SUCCESS) << "kept in French";
}

}  // namespace
}  // namespace orv
