/*
 * Checks the functions that resize and reorder a TEtendues, an array whose entry 0 holds the count
 * of the entries after it and which is empty when there are none. ModifierEtendues inserts or
 * removes at an index, AjusterEtendues sets a new count, and DeplacerEtendue moves one entry. The
 * table and the direct cases also check that a refused call leaves the array as it was.
 */
#include "lists/grid/Etendues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {
namespace {

struct CasEtendues {
  const char* Nom;
  TEtendues Avant;
  int32_t Index;
  int32_t Montant;
  TEtendues Apres;         // when no error
  const char16_t* Erreur;  // the error's text, or nil
};

TEST(Etendues, ModifierEtenduesFollowsItsTable) {
  const std::vector<CasEtendues> cas = {
      {"amount 0 changes nothing", {2, 7, 8}, 5, 0, {2, 7, 8}, nullptr},
      {"amount 0 on no storage", {}, 0, 0, {}, nullptr},
      {"grows from nothing", {}, 0, 3, {3, 9, 9, 9}, nullptr},
      {"inserting in the middle resets the entries after it", {3, 1, 2, 3}, 1, 1, {4, 1, 9, 9, 9}, nullptr},
      {"appending keeps the entries before", {2, 1, 2}, 2, 2, {4, 1, 2, 9, 9}, nullptr},
      {"down to 0 frees the storage", {2, 1, 2}, 0, -2, {}, nullptr},
      {"index -1", {2, 1, 2}, -1, 1, {2, 1, 2}, RS_IndexGrilleHorsLimites},
      {"index above the count", {2, 1, 2}, 3, 1, {2, 1, 2}, RS_IndexGrilleHorsLimites},
      {"index on no storage", {}, 1, 1, {}, RS_IndexGrilleHorsLimites},
      {"a count below 0", {2, 1, 2}, 0, -3, {2, 1, 2}, RS_TropDeLignesSupprimees},
      {"a count above the limit", {}, 0, 134217726, {}, RS_GrilleTropGrande},
  };
  for (const CasEtendues& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Works on a copy, so that the row of the table stays as written.
    TEtendues e = c.Avant;
    if (c.Erreur) {
      try {
        // The 9 is the value given to new or reset entries, hence the nines in the table.
        ModifierEtendues(e, c.Index, c.Montant, 9);
        ADD_FAILURE() << "no error";
      } catch (const EInvalidListOperation& erreur) {
        EXPECT_EQ(erreur.Message(), String(c.Erreur));
      }
    } else {
      ModifierEtendues(e, c.Index, c.Montant, 9);
    }
    // Also reached after an error, where Apres equals Avant: the call must refuse before it
    // changes anything.
    EXPECT_EQ(e, c.Apres);
    // A count of 0 must release the memory, which an emptied vector would keep.
    if (c.Apres.empty()) EXPECT_EQ(e.capacity(), 0u);
  }
}

TEST(Etendues, AjusterEtenduesFillsTheNewEntries) {
  TEtendues e{3, 10, 11, 12};
  // From 3 to 5 entries: the first three stay and two are added at 22.
  AjusterEtendues(e, 5, 22);
  EXPECT_EQ(e, (TEtendues{5, 10, 11, 12, 22, 22}));
  AjusterEtendues(e, 2, 22);
  EXPECT_EQ(e, (TEtendues{2, 10, 11}));
  AjusterEtendues(e, 0, 22);
  EXPECT_TRUE(e.empty());
}

TEST(Etendues, DeplacerEtendueMovesOneEntryAndShiftsTheOthers) {
  TEtendues e{4, 10, 20, 30, 40};
  // The 10 goes from place 1 to place 3, while 20 and 30 each move down one.
  DeplacerEtendue(e, 1, 3);
  EXPECT_EQ(e, (TEtendues{4, 20, 30, 10, 40}));
  DeplacerEtendue(e, 3, 1);
  EXPECT_EQ(e, (TEtendues{4, 10, 20, 30, 40}));
  DeplacerEtendue(e, 2, 2);
  EXPECT_EQ(e, (TEtendues{4, 10, 20, 30, 40}));

  TEtendues vide;
  DeplacerEtendue(vide, 1, 3);
  EXPECT_TRUE(vide.empty());
  // The count is never moved, nor an entry past the end reached.
  EXPECT_THROW(DeplacerEtendue(e, 0, 2), EInvalidListOperation);
  EXPECT_THROW(DeplacerEtendue(e, 1, 5), EInvalidListOperation);
  EXPECT_EQ(e, (TEtendues{4, 10, 20, 30, 40}));
}

}  // namespace
}  // namespace orv
