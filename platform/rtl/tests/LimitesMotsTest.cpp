/*
 * Checks how a text is cut into words and how a language tag is turned into a French name.
 * MotsDuTexte reports positions and lengths, which the helper Mots turns back into strings for
 * comparison. Both tests run over tables of cases.
 */
#include "platform/rtl/LimitesMots.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Locales.h"

namespace orv {
namespace {

std::vector<String> Mots(StringView ATexte) {
  std::vector<String> mots;
  for (const TMotTexte& m : MotsDuTexte(ATexte)) mots.emplace_back(ATexte.substr(m.Debut, m.Longueur));
  return mots;
}

TEST(LimitesMots, WordsAreRunsOfLettersWithTheirInnerApostrophes) {
  struct Cas {
    StringView Texte;
    std::vector<String> Mots;
  };
  // Digits and punctuation give no word and a hyphen separates two, while the straight and the
  // curly apostrophe both stay inside theirs.
  const Cas cas[] = {
      {u"", {}},
      {u"abc xyz", {u"abc", u"xyz"}},
      {u"l'école d’été, 42 fois !", {u"l'école", u"d’été", u"fois"}},
      {u"peut-être\u00A0: oui", {u"peut", u"être", u"oui"}},
      {u"clé\U0001D11Eou", {u"clé", u"ou"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Mots(c.Texte), c.Mots) << UTF8Encode(c.Texte);
  const std::vector<TMotTexte> mots = MotsDuTexte(u"abc  xyz");
  ASSERT_EQ(mots.size(), 2u);
  // Offsets count from 0 and both blanks are skipped: abc fills 0 to 2, so xyz starts at 5.
  EXPECT_EQ(mots[1].Debut, 5u);
  EXPECT_EQ(mots[1].Longueur, 3u);
}

TEST(Locales, TheNameOfALanguageIsInFrenchAndEmptyForWhatIsNoLanguage) {
  struct Cas {
    StringView Tag;
    bool AvecPays;
    StringView Nom;
  };
  const Cas cas[] = {
      {u"fr-FR", false, u"français"},
      {u"FR-FR", false, u"français"},
      {u"fr-BE", true, u"français (Belgique)"},
      {u"en-US", false, u"anglais"},
      {u"zz", false, u""},
      {u"../fr", false, u""},
      {u"", false, u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(NomLangueEnFrancais(c.Tag, c.AvecPays), c.Nom) << UTF8Encode(c.Tag);
}

}  // namespace
}  // namespace orv
