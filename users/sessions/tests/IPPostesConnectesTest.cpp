/*
 * Checks the table of connected workstations: which rows it accepts, how its indexes order and
 * search them, and which index each sort number returns. Each test starts from an empty table, and
 * rows are built by PosteEssai. The row numbers that AjouterArticle returns then serve as the
 * expected index contents.
 */
#include "users/sessions/IPPostesConnectes.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

TypeIPPosteConnecte PosteEssai(TBytes AIP, String AMachine, bool ABlackListe = false, int64_t ATick = 0,
                               uint32_t ASuspensions = 0) {
  TypeIPPosteConnecte poste;
  poste.IP = std::move(AIP);
  poste.IdentifiantMachine = std::move(AMachine);
  poste.EnBlackListe = ABlackListe;
  poste.TickcountDernierEvenement = ATick;
  poste.NombreSuspension = ASuspensions;
  return poste;
}

TEST(IPPostesConnectes, OneRowPerAddressAndWorkstation) {
  auto xi = CreerPossede<TXiIPPosteConnecte>();
  EXPECT_NE(xi->AjouterArticle(PosteEssai({10, 0, 0, 1}, u"A")), 0u);
  // Address and machine alone make a duplicate: the different flag and tick do not save this row,
  // and the refusal comes back as 0.
  EXPECT_EQ(xi->AjouterArticle(PosteEssai({10, 0, 0, 1}, u"A", true, 99)), 0u);
  EXPECT_NE(xi->AjouterArticle(PosteEssai({10, 0, 0, 1}, u"B")), 0u);
  EXPECT_EQ(xi->NombreArticles(), 2);
}

TEST(IPPostesConnectes, SortsAndPrefixSearches) {
  auto xi = CreerPossede<TXiIPPosteConnecte>();
  const uint32_t a = xi->AjouterArticle(PosteEssai({192, 168, 0, 2}, u"M1", true, int64_t{1} << 33, 3));
  const uint32_t b = xi->AjouterArticle(PosteEssai({10, 0, 0, 1}, u"M2", false, (int64_t{1} << 32) + 1, 1));
  const uint32_t c = xi->AjouterArticle(PosteEssai({10, 0, 0, 1}, u"M1", true, 5, 2));
  const uint32_t d = xi->AjouterArticle(PosteEssai({10, 0, 0}, u"M9", false, (int64_t{1} << 32) + 2, 0));

  // The ticks need all 64 bits: cut to 32 they would read a=0, b=1, d=2, c=5 and sort as a, b, d,
  // c.
  EXPECT_EQ(xi->IndexHeure()->Numeros(), (TNumerosArticles{c, b, d, a}));
  // The three-byte address sorts before the longer one it begins, and equal addresses are ordered
  // by machine, M1 before M2.
  EXPECT_EQ(xi->IndexIP()->Numeros(), (TNumerosArticles{d, c, b, a}));
  EXPECT_EQ(xi->IndexSuspensions()->Numeros(), (TNumerosArticles{d, b, c, a}));
  // The last argument is the number of leading keys compared: 1 matches the flag alone, 2 adds the
  // address and so leaves out a.
  EXPECT_EQ(xi->IndexBlackListe()->ChercherTous(PosteEssai({}, u"", true), 1), (TNumerosArticles{c, a}));
  EXPECT_EQ(xi->IndexBlackListe()->ChercherTous(PosteEssai({10, 0, 0, 1}, u"", true), 2), (TNumerosArticles{c}));
  EXPECT_EQ(xi->IndexIP()->ChercherTous(PosteEssai({10, 0, 0, 1}, u"zz"), 1), (TNumerosArticles{c, b}));
}

TEST(IPPostesConnectes, IndexOfEachSortKind) {
  auto xi = CreerPossede<TXiIPPosteConnecte>();
  const TIndexComparaison<TypeIPPosteConnecte>* attendus[] = {
      nullptr, xi->IndexHeure(), xi->IndexIP(), xi->IndexBlackListe(), xi->IndexSuspensions(), nullptr};
  // Sort numbers 1 to 4 have an index; 0 and 5, just outside, give null.
  for (int32_t tri = 0; tri < 6; ++tri) EXPECT_EQ(xi->GetIndex(tri), attendus[tri]) << tri;
  EXPECT_EQ(xi->GetIndex(-1), nullptr);
}

}  // namespace
}  // namespace orv
