#include <gtest/gtest.h>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Locales.h"

namespace orv {
namespace {

TEST(Casse, InvariantMappingKeepsLengthAndHandlesAccentsAndAstralLetters) {
  struct Cas {
    String texte, majuscules, minuscules;
  } cas[] = {
      {u"terreur", u"TERREUR", u"terreur"},
      {u"Élève à l'œuvre", u"ÉLÈVE À L'ŒUVRE", u"élève à l'œuvre"},
      {u"straße", u"STRAßE", u"straße"},     // no expansion to "SS"
      {u"\U00010428x", u"\U00010400X", u"\U00010428x"},  // Deseret, outside the BMP
      {u"", u"", u""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(MajusculesInvariant(c.texte), c.majuscules);
    EXPECT_EQ(MinusculesInvariant(c.texte), c.minuscules);
  }
  // A lone surrogate passes through unchanged.
  const String seul(1, char16_t(0xD800));
  EXPECT_EQ(MajusculesInvariant(seul), seul);
}

// The locale's full rules, as the user reads a caption: a letter may grow, and the dotted i
// follows the Turkish locale only.
TEST(Casse, LocaleMappingFollowsTheDefaultLocale) {
  const std::string avant = LocaleParDefaut();
  struct Cas {
    const char* locale;
    String texte, majuscules, minuscules;  // minuscules: those of the capitals
  } cas[] = {
      {"fr_FR", u"Élève à l'œuvre", u"ÉLÈVE À L'ŒUVRE", u"élève à l'œuvre"},
      {"fr_FR", u"straße", u"STRASSE", u"strasse"},
      {"fr_FR", u"utilisateurs", u"UTILISATEURS", u"utilisateurs"},
      {"tr_TR", u"istanbul", u"İSTANBUL", u"istanbul"},
      {"fr_FR", u"", u"", u""},
  };
  for (const auto& c : cas) {
    DefinirLocaleParDefaut(c.locale);
    EXPECT_EQ(MajusculesLocale(c.texte), c.majuscules) << c.locale;
    EXPECT_EQ(MinusculesLocale(c.majuscules), c.minuscules) << c.locale;
  }
  DefinirLocaleParDefaut(avant);
}

}  // namespace
}  // namespace orv
