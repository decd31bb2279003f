/*
 * Compares TMergeSort with std::stable_sort on generated inputs of several shapes and sizes, then
 * checks sorting of a sub-range, refusal of bad ranges and behaviour under an inconsistent
 * comparison. Generer builds the inputs from a seeded generator, so a failing case comes back on
 * each run.
 */
#include "foundation/containers/MergeSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace orv {
namespace {

// The defaulted equality covers ordreInitial too, so two items with the same key in swapped places
// make the comparison fail. That is how stability is tested.
struct Article {
  int32_t cle;
  int32_t ordreInitial;
  bool operator==(const Article&) const = default;
};

int32_t ComparerCles(const Article& AA, const Article& AB) { return AA.cle < AB.cle ? -1 : (AA.cle > AB.cle ? 1 : 0); }

std::vector<Article> Generer(const std::string& AForme, int32_t AN, std::mt19937& AAlea) {
  std::vector<Article> v(AN);
  // Few distinct keys, so that stability matters.
  const int32_t nbCles = std::max(1, AN / 4);
  // With 1000 items there are 250 possible keys, about four items for each.
  for (int32_t i = 0; i < AN; ++i) v[i].cle = static_cast<int32_t>(AAlea() % nbCles);
  if (AForme == "triee") std::stable_sort(v.begin(), v.end(), [](auto& AA, auto& AB) { return AA.cle < AB.cle; });
  if (AForme == "inverse") std::sort(v.begin(), v.end(), [](auto& AA, auto& AB) { return AA.cle > AB.cle; });
  if (AForme == "triee90") {
    std::sort(v.begin(), v.end(), [](auto& AA, auto& AB) { return AA.cle < AB.cle; });
    // About a tenth of the positions get a new random key; below ten items nothing is disturbed.
    for (int32_t i = 0; i < AN / 10; ++i) v[AAlea() % AN].cle = static_cast<int32_t>(AAlea() % nbCles);
  }
  if (AForme == "suites") {
    // Ascending runs of shrinking lengths, each starting below the previous end.
    int32_t i = 0;
    // For 1000 items the runs measure 333, 222, 148, 98 and so on, never less than 1, so the loop
    // always advances.
    int32_t longueur = std::max(1, AN / 3);
    while (i < AN) {
      for (int32_t j = 0; j < longueur && i < AN; ++j, ++i) v[i].cle = j;
      longueur = std::max(1, longueur * 2 / 3);
    }
  }
  // Numbering must come last: the sorts above move items, and the numbers have to describe the
  // order handed to the sort.
  for (int32_t i = 0; i < AN; ++i) v[i].ordreInitial = i;
  return v;
}

TEST(MergeSort, StableEtIdentiqueAStableSort) {
  std::mt19937 alea(7);
  for (const std::string forme : {"aleatoire", "triee", "inverse", "triee90", "suites"}) {
    for (int32_t n : {0, 1, 2, 31, 32, 33, 64, 257, 1000, 5000, 100000}) {
      auto v = Generer(forme, n, alea);
      auto attendu = v;
      std::stable_sort(attendu.begin(), attendu.end(), [](auto& AA, auto& AB) { return AA.cle < AB.cle; });
      TMergeSort<Article>::Sort(v, ComparerCles);
      ASSERT_EQ(v, attendu) << forme << " " << n;
    }
  }
}

TEST(MergeSort, TrieSeulementLaPlageDemandee) {
  std::vector<int32_t> v = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  // The upper bound is exclusive: positions 2 to 6 hold 7, 6, 5, 4, 3 and are reversed, while
  // position 7 keeps its 2.
  TMergeSort<int32_t>::Sort(v, 2, 7, [](int32_t AA, int32_t AB) { return AA - AB; });
  EXPECT_EQ(v, (std::vector<int32_t>{9, 8, 3, 4, 5, 6, 7, 2, 1, 0}));
}

TEST(MergeSort, PlagesInvalides) {
  std::vector<int32_t> v(5);
  auto c = [](int32_t AA, int32_t AB) { return AA - AB; };
  const struct {
    int32_t de, a;
    const char16_t* message;
  } cas[] = {{3, 2, u"fromIndex > toIndex"}, {-1, 2, u"fromIndex < 0"}, {0, 6, u"toIndex > arrayLen"}};
  for (const auto& k : cas) {
    try {
      TMergeSort<int32_t>::Sort(v, k.de, k.a, c);
      ADD_FAILURE() << "exception attendue";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), k.message);
    }
  }
}

TEST(MergeSort, ComparaisonIncoherenteDetecteeSansPerdreDElements) {
  std::vector<int32_t> v(20000);
  std::iota(v.begin(), v.end(), 0);
  std::mt19937 alea(3);
  std::shuffle(v.begin(), v.end(), alea);
  int detections = 0;
  for (int essai = 0; essai < 20; ++essai) {
    auto copie = v;
    std::mt19937 hasard(essai);
    try {
      // The answer is -1, 0 or 1 at random whatever the operands, so it contradicts itself.
      // Seeding with essai makes each trial repeatable.
      TMergeSort<int32_t>::Sort(copie, [&](int32_t, int32_t) { return static_cast<int32_t>(hasard() % 3) - 1; });
    } catch (const EArgumentException& e) {
      EXPECT_EQ(e.Message(), u"Comparison method violates its general contract!");
      ++detections;
    }
    // Whatever happened, every item is still there exactly once.
    std::sort(copie.begin(), copie.end());
    ASSERT_EQ(copie, [&] { auto t = v; std::sort(t.begin(), t.end()); return t; }());
  }
  // Detection is not required on each trial, only on at least one of the twenty.
  EXPECT_GT(detections, 0);
}

}  // namespace
}  // namespace orv
