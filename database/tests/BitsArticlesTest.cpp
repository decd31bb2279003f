/*
 * Checks a set of article numbers lying above a base, first through add, remove and list
 * operations, then through nested transactions. Callers pass and get back full numbers, base plus
 * offset, and lists come out in ascending order whatever the order of insertion.
 */
#include "database/tables/BitsArticles.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

constexpr uint32_t kBase = 11000;

TEST(BitsArticlesTest, NumerosTenusEnOrdre) {
  TBitsArticles bits(kBase);
  EXPECT_EQ(bits.Premier(), 0u);
  EXPECT_FALSE(bits.Add(kBase)) << "the base names no article";
  for (const uint32_t relatif : {700u, 3u, 64u, 63u, 1u}) EXPECT_TRUE(bits.Add(kBase + relatif));
  EXPECT_FALSE(bits.Add(kBase + 64));
  EXPECT_TRUE(bits.Remove(kBase + 1));
  EXPECT_FALSE(bits.Remove(kBase + 1));
  // This number was never added and lies far beyond 700, the largest offset held, yet it is
  // refused like an absent one.
  EXPECT_FALSE(bits.Remove(kBase + 5000));
  EXPECT_FALSE(bits.Contains(kBase + 2));
  EXPECT_EQ(bits.Count(), 4);
  EXPECT_EQ(bits.Premier(), kBase + 3);
  EXPECT_EQ(bits.GetItems(), (std::vector<uint32_t>{kBase + 3, kBase + 63, kBase + 64, kBase + 700}));
  bits.Clear();
  EXPECT_EQ(bits.Count(), 0);
  EXPECT_TRUE(bits.GetItems().empty());
}

// Each level rolls back to what it was at its opening, also when its first change came from a
// committed inner level.
TEST(BitsArticlesTest, NiveauxDeTransaction) {
  TBitsArticles bits(kBase);
  bits.Add(kBase + 1);
  const auto items = [&] { return bits.GetItems(); };

  bits.InitTrans();
  bits.InitTrans();
  bits.Add(kBase + 2);
  bits.Commit();
  // The inner commit hands its addition to the outer level, so the rollback undoes both that
  // addition and this removal.
  bits.Remove(kBase + 1);
  bits.Rollback();
  EXPECT_EQ(items(), (std::vector<uint32_t>{kBase + 1}));

  bits.InitTrans();
  bits.Add(kBase + 3);
  bits.InitTrans();
  bits.Clear();
  bits.Rollback();
  EXPECT_EQ(items(), (std::vector<uint32_t>{kBase + 1, kBase + 3}));
  bits.InitTrans();
  bits.Add(kBase + 200);
  bits.Commit();
  bits.Commit();
  EXPECT_EQ(items(), (std::vector<uint32_t>{kBase + 1, kBase + 3, kBase + 200}));
  EXPECT_EQ(bits.Count(), 3);
}

}  // namespace
}  // namespace orv
