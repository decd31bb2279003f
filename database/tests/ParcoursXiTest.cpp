#include "database/tables/ParcoursXi.h"

#include <gtest/gtest.h>

#include "database/tests/XiEssais.h"

namespace orv {
namespace {

// An index in the order of the numbers, compared on Code: the articles of the tests are added with
// codes that do not decrease, so both orders agree.
class TIndexParcoursEssai : public TIndexXi {
  ORV_CLASSE(TIndexParcoursEssai, TIndexXi)
public:
  explicit TIndexParcoursEssai(TCustomXi* AXi) : TIndexXi(AXi, nullptr, test::ComparerCodesXiEssai) {}

  void Premier(int32_t& ARang, LeafNodeRef&, int32_t& AVersion, uint32_t& ANumero) override {
    ARang = 1;
    AVersion = cVersionIndexInconnue;
    ANumero = GetXi()->NumeroDuRang(1);
  }
  void Suivant(int32_t& ARang, LeafNodeRef&, int32_t&, uint32_t& ANumero) override {
    // From the current article's rank when it still exists, so that deleting it does not skip one.
    const int32_t rang = GetXi()->RangDuNumero(ANumero);
    ARang = rang != 0 ? rang + 1 : ARang;
    ANumero = GetXi()->NumeroDuRang(ARang);
  }
  uint32_t NumeroDuRang(int32_t ARang) override { return GetXi()->NumeroDuRang(ARang); }
  int32_t RangDuNumero(uint32_t ANumero) override { return GetXi()->RangDuNumero(ANumero); }
  TNumerosArticles Numeros() override { return GetXi()->GetNumeros(); }
  int32_t Nombre() override { return GetXi()->NombreArticles(); }
  void Rollback(TObject*) override {}
  void Commit(TObject*) override {}
};

class ParcoursXiTest : public testing::Test {
protected:
  void SetUp() override {
    for (uint32_t code : {10u, 20u, 20u, 20u, 30u}) FXi->AjouterArticle(test::TypeXiEssai{code, u""});
    FIndex = static_cast<TIndexXi*>(FXi->AjouterHook(std::make_unique<TIndexParcoursEssai>(FXi.get())));
  }

  test::TRestaurationOptionsXi FOptions;
  std::unique_ptr<test::TXiEssai> FXi = CreerPossede<test::TXiEssai>();
  TIndexXi* FIndex = nullptr;
};

TEST_F(ParcoursXiTest, ParcoursDesArticlesDUneClef) {
  const test::TypeXiEssai clef{20, u""};
  TypeParcoursXi p;
  ASSERT_TRUE(p.InitialiserSurClef(FIndex, &clef, 0));
  std::vector<uint32_t> vus;
  test::TypeXiEssai lu{};
  while (p.SuivantEtLire(&lu) && p.CourantCorrespond(&clef, 0)) {
    EXPECT_EQ(lu.Code, 20u);
    vus.push_back(p.Courant());
  }
  EXPECT_EQ(vus, (std::vector<uint32_t>{2, 3, 4}));

  const test::TypeXiEssai absente{25, u""};
  EXPECT_FALSE(p.InitialiserSurClef(FIndex, &absente, 0));
  EXPECT_FALSE(p.Suivant());
  EXPECT_EQ(p.Courant(), 0u);
}

TEST_F(ParcoursXiTest, ParcoursCompletQuiSupprimeEtResteFini) {
  TypeParcoursXi p;
  p.InitialiserSurIndex(FIndex);
  std::vector<uint32_t> vus;
  while (p.Suivant()) {
    vus.push_back(p.Courant());
    if (p.Courant() == 2) {
      ASSERT_TRUE(FXi->SupprimerArticle(2));
    }
  }
  EXPECT_EQ(vus, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(p.Suivant()) << "an ended walk stays ended";
  EXPECT_EQ(p.Courant(), 0u);

  // A start article deleted before the first step is not given.
  const test::TypeXiEssai clef{30, u""};
  ASSERT_TRUE(p.InitialiserSurClef(FIndex, &clef, 0));
  ASSERT_TRUE(FXi->SupprimerArticle(5));
  EXPECT_FALSE(p.Suivant());
}

}  // namespace
}  // namespace orv
