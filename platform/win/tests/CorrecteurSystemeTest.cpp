/*
 * Checks how language tags are matched to spelling dictionaries and how the resulting checkers
 * judge words. The first test depends on French and English dictionaries installed on the machine,
 * while the second writes a tiny one of its own.
 */
#include "platform/win/CorrecteurSysteme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

TEST(CorrecteurSysteme, TagsFindTheInstalledDictionariesAndNothingElse) {
  const TDictionnairesOrthographe dictionnaires;
  struct Cas {
    StringView Tag;
    bool PrisEnCharge;
  };
  // Case and the choice of hyphen or underscore do not matter. A tag with path characters or an
  // empty part is refused, so a tag cannot lead to a file elsewhere.
  const Cas cas[] = {{u"fr-FR", true}, {u"FR-FR", true},  {u"fr_FR", true}, {u"en-US", true},
                     {u"fr-BE", true}, {u"zz-ZZ", false}, {u"", false},     {u"../hunspell/fr_FR", false},
                     {u"fr-", false},  {u"fr--FR", false}};
  for (const Cas& c : cas) EXPECT_EQ(dictionnaires.EstPrisEnCharge(c.Tag), c.PrisEnCharge) << UTF8Encode(c.Tag);
  EXPECT_EQ(dictionnaires.Creer(u"zz-ZZ"), nullptr);

  const std::unique_ptr<TVerificateurOrthographe> v = dictionnaires.Creer(u"fr-FR");
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->EstCorrect(u"fenêtre"));
  EXPECT_TRUE(v->EstCorrect(u"l’école"));
  EXPECT_FALSE(v->EstCorrect(u"fenêtte"));
  const std::vector<String> suggestions = v->Suggerer(u"fenêtte");
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"fenêtre"), suggestions.end());
  EXPECT_FALSE(v->EstCorrect(u"orvalis"));
  // The word is rejected just before, so its acceptance afterwards is due to this call.
  v->Ajouter(u"orvalis");
  EXPECT_TRUE(v->EstCorrect(u"orvalis"));
}

TEST(CorrecteurSysteme, ALatinOneDictionaryAndNoFolderAtAll) {
  // The process id keeps simultaneous runs out of each other's folder.
  const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("orv-correcteur-essai-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dossier);
  // A dictionary of two words in ISO8859-1: "été" is three bytes.
  std::ofstream(dossier / "xx_XX.aff", std::ios::binary) << "SET ISO8859-1\n";
  // The first line is the word count. The temporary stream is closed at the end of the statement,
  // so the file is complete before the dictionary is loaded.
  std::ofstream(dossier / "xx_XX.dic", std::ios::binary) << "2\n\xE9t\xE9\nchat\n";
  const TDictionnairesOrthographe dictionnaires({dossier.string()});
  ASSERT_TRUE(dictionnaires.EstPrisEnCharge(u"xx-XX"));
  const std::unique_ptr<TVerificateurOrthographe> v = dictionnaires.Creer(u"xx-XX");
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->EstCorrect(u"été"));
  EXPECT_TRUE(v->EstCorrect(u"chat"));
  EXPECT_FALSE(v->EstCorrect(u"chien"));
  // A word the encoding cannot write is unknown.
  EXPECT_FALSE(v->EstCorrect(u"Ωmega"));
  std::filesystem::remove_all(dossier);
  // A folder that does not exist is an error at construction, not an empty set of dictionaries.
  EXPECT_THROW(TDictionnairesOrthographe({(dossier / "absent").string()}), EOSError);
}

}  // namespace
}  // namespace orv
