/*
 * Checks the conversion between language lists and nul-separated text, then the order of the
 * interface languages: those set for the process, followed by the user's own. These settings are
 * shared by the whole process, so the fixture clears them around each test.
 */
#include "system/http/LanguesUI.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "system/windows/CapacitesSysteme.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// No process or thread languages, and the user's environment given by the test.
class LanguesUITest : public testing::Test {
protected:
  void SetUp() override {
    DetecterCapacitesSysteme();
    // These three variables take precedence over LANG, so any of them left set would hide the
    // en_US given below.
    FEnvironnement.Retirer("LANGUAGE");
    FEnvironnement.Retirer("LC_ALL");
    FEnvironnement.Retirer("LC_MESSAGES");
    FEnvironnement.Definir("LANG", "en_US.UTF-8");
    FixerLanguesForcees({});
  }
  void TearDown() override {
    // A failed ASSERT leaves the loop test in mid-round with this flag still raised, so it is
    // lowered here too.
    RestrictionsApiWindows().SansPreferencesLinguistiquesProcessus = false;
    DefinirLanguesUIProcessus({});
    FixerLanguesForcees({});
  }

  test::SurchargeEnvironnement FEnvironnement;
};

TEST(LanguesUI, MultiStringsOfIdentifiersAndNames) {
  // The length is given because the text contains nuls. The limit of 3 covers 040C, 0400 and 0c0a;
  // 0400 is dropped and 0409 is not reached.
  EXPECT_EQ(LanguesDepuisListeMui(StringView(u"040C\0" u"0400\0" u"0c0a\0" u"0409\0\0", 21), 3),
            (TypeLanguesPreferees{0x040C, 0x0C0A}));
  // A limit above the number of entries is fine: reading stops at the closing empty string.
  EXPECT_EQ(LanguesDepuisListeMui(StringView(u"040C\0\0", 6), 4), TypeLanguesPreferees{0x040C});
  EXPECT_EQ(ListeMuiDepuisLangues({0x040C, 0x000C}), String(u"040C\0" u"000C\0\0", 11));
  EXPECT_EQ(ListeMuiDepuisLangues({}), u"");

  EXPECT_EQ(NomsDepuisListeMui(StringView(u"fr-FR\0fr\0\0", 10)), (std::vector<String>{u"fr-FR", u"fr"}));
  EXPECT_EQ(NomsDepuisListeMui(StringView(u"fr-FR\0\0", 7)), std::vector<String>{u"fr-FR"});
  EXPECT_EQ(NomsDepuisListeMui(StringView(u"\0", 1)), std::vector<String>{});
}

TEST_F(LanguesUITest, TheUserLanguageWhenNothingIsSet) {
  EXPECT_EQ(GetLanguesUIThread(), TypeLanguesPreferees{});
  EXPECT_EQ(GetLanguesUIEffectivesThread(), (TypeLanguesPreferees{0x0409, 0x0009}));
  EXPECT_EQ(GetNomsLanguesUIThread(), (std::vector<String>{u"en-US", u"en"}));
}

TEST_F(LanguesUITest, TheProcessLanguagesComeFirstWithOrWithoutThePlatformSetting) {
  for (const bool emulation : {false, true}) {
    RestrictionsApiWindows().SansPreferencesLinguistiquesProcessus = emulation;
    DefinirLanguesUIProcessus({0x040C});
    const TypeLanguesPreferees effectives = GetLanguesUIEffectivesThread();
    // Two process languages and two user languages make four; the check also protects the begin()
    // + 2 below.
    ASSERT_GE(effectives.size(), 4u) << emulation;
    EXPECT_EQ(TypeLanguesPreferees(effectives.begin(), effectives.begin() + 2), (TypeLanguesPreferees{0x040C, 0x000C}));
    EXPECT_NE(std::find(effectives.begin(), effectives.end(), 0x0409), effectives.end());
    EXPECT_EQ(GetLanguesUIThread(), TypeLanguesPreferees{0x040C});
    EXPECT_EQ(GetNomsLanguesUIThread().front(), u"fr-FR");
    // Cleared while the flag still has this round's value, so the next round starts empty.
    FixerLanguesForcees({});
    DefinirLanguesUIProcessus({});
  }
}

}  // namespace
}  // namespace orv
