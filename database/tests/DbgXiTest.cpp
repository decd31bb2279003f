/*
 * Checks the texts a table gives to a debugger: field names, contents by rank, and a preview of
 * one article by number. Article 2 is deleted during set-up so that ranks and numbers differ.
 * Evaluations pass through a callback shared by the whole class, which each test must leave unset.
 */
#include "database/tables/DbgXi.h"

#include <gtest/gtest.h>

#include "database/tests/XiEssais.h"

namespace orv {
namespace {

class DbgXiTest : public testing::Test {
protected:
  void SetUp() override {
    FXi->AjouterArticle(test::TypeXiEssai{10, u"a;b"});
    FXi->AjouterArticle(test::TypeXiEssai{20, u"supprimé"});
    // The separator in the first name and the backslash in this one must come out escaped in the
    // joined texts.
    FXi->AjouterArticle(test::TypeXiEssai{30, u"c\\d"});
    FXi->SupprimerArticle(2);
  }
  void TearDown() override { TDbgXi::DefinirAjouterEvaluation(nullptr); }

  test::TRestaurationOptionsXi FOptions;
  std::unique_ptr<test::TXiEssai> FXi = CreerPossede<test::TXiEssai>();
};

TEST_F(DbgXiTest, TextesDesChampsEtDesContenusPourLeDebogueur) {
  EXPECT_EQ(TDbgXi::TexteNomsChamps(*FXi), u"Numero;Code;Nom;");
  // Ranks 1 to 3 of the creation order: articles 1 and 3, then a rank without article.
  EXPECT_EQ(TDbgXi::TexteContenus(*FXi, 1, 3), u"1;10;a\\;b;3;30;c\\\\d;0;<>;<>;");

  std::vector<String> recus;
  TDbgXi::DefinirAjouterEvaluation([&](const String& ATexte) {
    recus.push_back(ATexte);
    return static_cast<uint32_t>(recus.size());
  });
  EXPECT_EQ(TDbgXi::EvaluerNomsChamps(*FXi), 1u);
  // Starts at rank 2 for one rank, which is article 3. The result is whatever the callback
  // returned, here the count of texts received.
  EXPECT_EQ(TDbgXi::EvaluerContenus(*FXi, 2, 1), 2u);
  EXPECT_EQ(recus, (std::vector<String>{u"Numero;Code;Nom;", u"3;30;c\\\\d;"}));
  TDbgXi::DefinirAjouterEvaluation(nullptr);
  EXPECT_EQ(TDbgXi::EvaluerNomsChamps(*FXi), 0u);
}

TEST_F(DbgXiTest, ApercuDeLaTable) {
  const std::vector<String> noms = TDbgXi::NomsChampsApercu(*FXi);
  ASSERT_EQ(noms.size(), 3u);
  EXPECT_EQ(noms[0], u"Numero @0 : tkInteger");

  std::vector<String> textes;
  // Takes an article number, not a rank, and returns the name unescaped.
  for (const TValueAffichable& v : TDbgXi::ValeursApercu(*FXi, 3)) textes.push_back(v.AsString);
  EXPECT_EQ(textes, (std::vector<String>{u"3", u"30", u"c\\d"}));
  textes.clear();
  for (const TValueAffichable& v : TDbgXi::ValeursApercu(*FXi, 2)) textes.push_back(v.AsString);
  // Number 2 is repeated although its article is gone, unlike the missing rank above, which shows
  // 0.
  EXPECT_EQ(textes, (std::vector<String>{u"2", u"<>", u"<>"}));
}

}  // namespace
}  // namespace orv
