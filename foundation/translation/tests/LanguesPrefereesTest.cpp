/*
 * Checks the ordered list of language numbers a program prefers: forced languages first, then
 * those of the calling thread, then those of the environment. The fixture clears the variables and
 * the forced languages around the tests, because both outlive a single test. A regional number
 * brings its neutral one after it, and a number already listed is not repeated.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/translation/LanguesPreferees.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

class LanguesPreferees : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* nom : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) FEnvironnement.Retirer(nom);
    FixerLanguesForcees({});
  }
  void TearDown() override { FixerLanguesForcees({}); }

  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(LanguesPreferees, EnvironmentGivesLanguagesInGettextOrder) {
  struct Cas {
    const char* Language;
    const char* LcAll;
    const char* LcMessages;
    const char* Lang;
    TypeLanguesPreferees Attendu;
  };
  // LANGUAGE is a colon-separated list that comes first; the locale follows, taken from the first
  // non-empty of LC_ALL, LC_MESSAGES and LANG. In the third row fr_FR gives 1036 and 12, en gives
  // 9, then LANG adds 1031 and 7. Codeset and modifier are ignored; C, POSIX and unknown codes
  // give nothing.
  const Cas cas[] = {
      {"", "", "", "en_GB.UTF-8", {2057, 9}},
      {"fr", "", "", "", {12}},
      {"fr_FR:en", "", "", "de_DE.UTF-8", {1036, 12, 9, 1031, 7}},
      {"", "fr_CA.UTF-8", "en_US.UTF-8", "de_DE", {3084, 12}},
      {"", "", "en_US.UTF-8", "de_DE", {1033, 9}},
      {"", "", "", "de_DE@euro", {1031, 7}},
      {"", "", "", "C.UTF-8", {}},
      {"zz:xx_YY", "", "", "POSIX", {}},
      {"en-GB", "", "", "", {2057, 9}},
  };
  for (const Cas& c : cas) {
    const std::pair<const char*, const char*> valeurs[] = {
        {"LANGUAGE", c.Language}, {"LC_ALL", c.LcAll}, {"LC_MESSAGES", c.LcMessages}, {"LANG", c.Lang}};
    for (const auto& [nom, valeur] : valeurs) FEnvironnement.Definir(nom, valeur);
    EXPECT_EQ(LanguesEnvironnement(), c.Attendu) << c.Language << " " << c.LcAll << " " << c.Lang;
    EXPECT_EQ(LanguesUtilisateurPreferees(), c.Attendu);
  }
}

TEST_F(LanguesPreferees, ForcedLanguagesComeFirstThenTheThreadsThenTheUsers) {
  FEnvironnement.Definir("LANG", "en_GB.UTF-8");
  FixerLanguesForcees({1036});
  EXPECT_EQ(LanguesUtilisateurPreferees(), (TypeLanguesPreferees{1036, 12, 2057, 9}));
  // Forcing 1036 also shows in the calling thread's own languages, yet the list above holds it
  // once.
  EXPECT_EQ(LanguesThread(), TypeLanguesPreferees{1036});

  // Another thread sees the forced languages but has no languages of its own.
  TypeLanguesPreferees autreThread, threadPropre;
  std::thread([&] {
    autreThread = LanguesUtilisateurPreferees();
    FixerLanguesThread({3082});
    threadPropre = LanguesUtilisateurPreferees();
  }).join();
  EXPECT_EQ(autreThread, (TypeLanguesPreferees{1036, 12, 2057, 9}));
  EXPECT_EQ(threadPropre, (TypeLanguesPreferees{1036, 12, 3082, 10, 2057, 9}));
  // The 3082 set by the other thread stayed with that thread.
  EXPECT_EQ(LanguesThread(), TypeLanguesPreferees{1036});
}

TEST_F(LanguesPreferees, ThreadLanguagesAreSavedAndRestoredLikeAServerCall) {
  FEnvironnement.Definir("LANG", "fr_FR.UTF-8");
  const TypeLanguesPreferees sauvees = LanguesThread();
  FixerLanguesThread({2057, 9});
  EXPECT_EQ(LanguesUtilisateurPreferees(), (TypeLanguesPreferees{2057, 9, 1036, 12}));
  FixerLanguesThread(sauvees);
  EXPECT_EQ(LanguesUtilisateurPreferees(), (TypeLanguesPreferees{1036, 12}));
}

// The rest of the number is the regional part: 1036 is 1024 + 12 and 2057 is 2 * 1024 + 9, while
// 12 is already neutral.
TEST_F(LanguesPreferees, NeutralLanguageKeepsTheLowTenBits) {
  EXPECT_EQ(LangueNeutre(1036), 12);
  EXPECT_EQ(LangueNeutre(2057), 9);
  EXPECT_EQ(LangueNeutre(12), 12);
}

}  // namespace
}  // namespace orv
