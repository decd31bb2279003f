/*
 * Checks an index that follows creation order, turning a rank into an article number and back
 * while passing over deleted numbers. Both tests build a table with known gaps, then compare the
 * index with numbers written by hand or with the table's own list. The second one also runs two
 * ways of computing a number from a rank against each other on the same free numbers.
 */
#include "database/tables/IndexCreation.h"

#include <gtest/gtest.h>

#include "database/tables/ParcoursXi.h"
#include "database/tests/XiEssais.h"

namespace orv {
namespace {

// Articles 1..ANombre (relative to the table's base), then the deletion of ALibres.
std::unique_ptr<test::TXiEssai> TableCreationAvecLibres(uint32_t ANombre, const std::vector<uint32_t>& ALibres) {
  auto xi = CreerPossede<test::TXiEssai>();
  for (uint32_t i = 1; i <= ANombre; ++i) xi->AjouterArticle(test::TypeXiEssai{i, u""});
  // The free numbers are relative, so the base is added first. A refused deletion fails the test,
  // but the table is still returned.
  for (uint32_t libre : ALibres) EXPECT_TRUE(xi->SupprimerArticle(xi->GetNumeroBase() + libre));
  return xi;
}

TEST(IndexCreationTest, RangsEtNumerosAutourDesNumerosLibres) {
  test::TRestaurationOptionsXi options;
  auto xi = TableCreationAvecLibres(6, {2, 5});
  TIndexXi* index = xi->GetIndexCreation();
  ASSERT_NE(index, nullptr);
  const uint32_t base = xi->GetNumeroBase();
  std::vector<uint32_t> numeros;
  for (int32_t rang = 0; rang <= 5; ++rang) numeros.push_back(index->NumeroDuRang(rang));
  // Articles 1, 3, 4 and 6 remain, so rank 3 is base + 4. Ranks 0 and 5 lie outside 1..4 and give
  // 0.
  EXPECT_EQ(numeros, (std::vector<uint32_t>{0, base + 1, base + 3, base + 4, base + 6, 0}));
  EXPECT_EQ(index->RangDuNumero(base + 5), 0);
  EXPECT_EQ(index->RangDuNumero(base + 4), 3);
  EXPECT_EQ(index->RangDuNumero(base + 7), 0);
  EXPECT_EQ(index->Nombre(), 4);
  EXPECT_EQ(index->Numeros(), xi->GetNumeros());

  // A walk over it gives the numbers in order and starts with the unknown version.
  TypeParcoursXi p;
  p.InitialiserSurIndex(index);
  EXPECT_EQ(p.FVersion, cVersionIndexInconnue);
  std::vector<uint32_t> vus;
  while (p.Suivant()) vus.push_back(p.Courant());
  EXPECT_EQ(vus, xi->GetNumeros());
}

TEST(IndexCreationTest, DichotomieEtPassageLineaireConcordent) {
  test::TRestaurationOptionsXi options;
  // Nine free numbers: the halving path; the pass gives the same numbers.
  auto xi = TableCreationAvecLibres(30, {1, 2, 5, 9, 10, 11, 17, 23, 29});
  const TEnsemble_Transactionnel& libres = xi->GetNumerosLibres();
  ASSERT_EQ(libres.Count(), 9);
  const TNumerosArticles attendus = xi->GetNumeros();
  TIndexXi* index = xi->GetIndexCreation();
  for (int32_t rang = 1; rang <= xi->NombreArticles(); ++rang) {
    const uint32_t r = static_cast<uint32_t>(rang);
    EXPECT_EQ(TIndexCreation_::RelatifDuRangDichotomie(libres, r), TIndexCreation_::RelatifDuRangLineaire(libres, r))
        << rang;
    // Ranks start at 1 and the vector at 0, hence r - 1. With 1, 2 and 5 free, rank 3 is base + 6.
    EXPECT_EQ(index->NumeroDuRang(rang), attendus[r - 1]) << rang;
    EXPECT_EQ(index->RangDuNumero(attendus[r - 1]), rang);
  }
  EXPECT_EQ(index->NumeroDuRang(xi->NombreArticles() + 1), 0u);
}

}  // namespace
}  // namespace orv
