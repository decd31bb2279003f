// The article objects come from the tables' block allocators: once the blocks exist, adding and
// deleting articles takes nothing from the heap, and what managed records hold is given back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "database/tests/XiEssais.h"

namespace {

// The replaced operators below serve the whole program, GoogleTest included, so they count only
// while this flag is true.
std::atomic<bool> gComptageAllocationsXi{false};
std::atomic<int64_t> gAllocationsXi{0};
std::atomic<int64_t> gLiberationsXi{0};

}  // namespace

// malloc(0) may return null, whereas new must return a pointer or throw, so a size of 0 asks for 1
// byte.
void* operator new(std::size_t ATaille) {
  if (gComptageAllocationsXi.load(std::memory_order_relaxed)) gAllocationsXi.fetch_add(1);
  if (void* p = std::malloc(ATaille == 0 ? 1 : ATaille)) return p;
  throw std::bad_alloc();
}
void operator delete(void* APointeur) noexcept {
  // Deleting null releases nothing; counting it would push the releases above the allocations.
  if (APointeur != nullptr && gComptageAllocationsXi.load(std::memory_order_relaxed)) gLiberationsXi.fetch_add(1);
  std::free(APointeur);
}
void operator delete(void* APointeur, std::size_t) noexcept { operator delete(APointeur); }

namespace orv {
namespace {

// Counts the allocations and releases of the global operator new made while it lives.
class TComptageAllocationsXi {
public:
  // The totals are global, so only one counter may live at a time: a nested one would reset them,
  // then stop the counting for both.
  TComptageAllocationsXi() {
    gAllocationsXi = 0;
    gLiberationsXi = 0;
    gComptageAllocationsXi = true;
  }
  ~TComptageAllocationsXi() { gComptageAllocationsXi = false; }
  int64_t Allocations() const { return gAllocationsXi.load(); }
  int64_t Liberations() const { return gLiberationsXi.load(); }
};

TEST(AllocationXiTest, AjoutsEtSuppressionsSansAllocationUneFoisLesBlocsPrets) {
  test::TRestaurationOptionsXi options;
  auto xi = CreerPossede<test::TXiPlat>();
  // Warm-up: blocks, list and free-number set at their working size.
  for (uint32_t i = 0; i < 200; ++i) xi->AjouterArticle(test::TypeXiPlat{i, 0, test::geXiUn});
  // Numbers 1, 3, ..., 199 go: 100 articles stay and 100 places are free for the measured loop.
  for (uint32_t n = 1; n <= 200; n += 2) ASSERT_TRUE(xi->SupprimerArticle(n));
  TComptageAllocationsXi comptage;
  for (int32_t i = 0; i < 10000; ++i) {
    const uint32_t n = xi->AjouterArticle(test::TypeXiPlat{static_cast<uint32_t>(i), i, test::geXiDeux});
    void* tampon = xi->PrendreArticleTemporaire(true);
    xi->RendreArticleTemporaire(tampon, false);
    // A failed deletion ends the loop with its article still in the table, so the count below
    // would be 101 and not 100.
    if (!xi->SupprimerArticle(n)) break;
  }
  EXPECT_EQ(comptage.Allocations(), 0);
  EXPECT_EQ(xi->NombreArticles(), 100);
}

TEST(AllocationXiTest, LesChainesDesArticlesSontRendues) {
  test::TRestaurationOptionsXi options;
  // Built before the counter and destroyed after it, so its own buffer enters neither total.
  const String longue(200, u'x');
  TComptageAllocationsXi comptage;
  {
    auto xi = CreerPossede<test::TXiEssai>();
    for (uint32_t i = 1; i <= 50; ++i) xi->AjouterArticle(test::TypeXiEssai{i, longue});
    // Modifies 17 articles: 1, 4, 7, ..., 49. Article 7, deleted next, therefore holds the
    // replaced, longer Nom.
    for (uint32_t n = 1; n <= 50; n += 3) xi->ModifierArticle(n, test::TypeXiEssai{n, longue + longue});
    xi->SupprimerArticle(7);
    auto* tampon = static_cast<test::TypeXiEssai*>(xi->PrendreArticleTemporaire(true));
    EXPECT_EQ(tampon->Nom, u"");
    tampon->Nom = longue;
    xi->RendreArticleTemporaire(tampon, true);
    tampon = static_cast<test::TypeXiEssai*>(xi->PrendreArticleTemporaire(false));
    tampon->Nom = longue;
    xi->RendreArticleTemporaire(tampon, false);
    xi->Vider();
    for (uint32_t i = 1; i <= 20; ++i) xi->AjouterArticle(test::TypeXiEssai{i, longue});
  }
  EXPECT_GT(comptage.Allocations(), 0);
  // The table died with the block above, so every counted allocation must have its release by now.
  EXPECT_EQ(comptage.Allocations(), comptage.Liberations());
}

}  // namespace
}  // namespace orv
