/*
 * Checks a cell selection that keeps its cells in the order they were added, refuses duplicates,
 * answers membership by coordinates and takes as anchor the oldest cell still held.
 */
#include "lists/grid/GridCellsSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

TEST(GridCellsSelection, KeepsTheOrderOfAdditionAndItsAnchor) {
  TGridCellsSelection s;
  EXPECT_TRUE(s.Ajouter({3, 4}));
  EXPECT_TRUE(s.Ajouter({1, 1}));
  EXPECT_FALSE(s.Ajouter({3, 4}));
  EXPECT_TRUE(s.Ajouter({-1, 2}));
  EXPECT_EQ(s.Count(), 3);
  EXPECT_EQ(s.Ancre(), (TListCoord{3, 4}));
  EXPECT_TRUE(s.Contient({-1, 2}));
  // The swapped pairs of {-1, 2} and {3, 4}: the order of the two coordinates counts.
  EXPECT_FALSE(s.Contient({2, -1}));
  EXPECT_FALSE(s.Contient({4, 3}));
}

TEST(GridCellsSelection, RemovingACellKeepsTheIndexRight) {
  TGridCellsSelection s;
  for (int i = 0; i < 6; ++i) s.Ajouter({i, i});
  EXPECT_TRUE(s.Retirer({0, 0}));
  EXPECT_FALSE(s.Retirer({0, 0}));
  EXPECT_TRUE(s.Retirer({3, 3}));
  EXPECT_EQ(s.Cellules(), (std::vector<TListCoord>{{1, 1}, {2, 2}, {4, 4}, {5, 5}}));
  EXPECT_EQ(s.Ancre(), (TListCoord{1, 1}));
  // The cells after a removed one are still found, and removed, by the index.
  EXPECT_TRUE(s.Retirer({5, 5}));
  EXPECT_TRUE(s.Contient({4, 4}));
  // A removed cell can be added again, and goes to the end rather than to its old place.
  EXPECT_TRUE(s.Ajouter({0, 0}));
  EXPECT_EQ(s[s.Count() - 1], (TListCoord{0, 0}));
  s.Vider();
  EXPECT_TRUE(s.EstVide());
  EXPECT_FALSE(s.Contient({1, 1}));
}

}  // namespace
}  // namespace orv
