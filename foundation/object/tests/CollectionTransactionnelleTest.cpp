/*
 * Checks a list whose changes can be undone, and the sorted set built on it. InitTrans opens a
 * level and levels nest; Rollback undoes the changes of the current level in reverse, while Commit
 * hands them to the enclosing level, which can still undo them. Clearing inside a transaction
 * keeps the old content as a backup instead of noting each removal. Most tests compare the whole
 * content before and after, so order counts as well as values.
 */
#include "foundation/object/CollectionTransactionnelle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

// Copies the elements out, so a snapshot stays valid while the collection goes on changing. It
// accepts the set too, through its base.
template <class T>
std::vector<T> ContenuCollectionTransactionnelle(const TCollection_Transactionnelle<T>& AC) {
  return std::vector<T>(AC.Items(), AC.Items() + AC.Count());
}

using Collection = TCollection_Transactionnelle<uint32_t>;

TEST(CollectionTransactionnelle, RollbackRestaureContenuEtOrdre) {
  Collection c;
  for (uint32_t v : {10u, 20u, 30u}) c.Inserer(c.Count(), v);
  c.InitTrans();
  EXPECT_EQ(c.Supprimer(1), 20u);
  c.Inserer(0, 5);
  // The second index is the place after removal: 5, 10, 30 becomes 10, 30, 5.
  c.Deplacer(0, 2);
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), (std::vector<uint32_t>{10, 30, 5}));
  c.Deplacer(2, 1);
  c.Rollback();
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), (std::vector<uint32_t>{10, 20, 30}));
  EXPECT_FALSE(c.EnTransaction());
}

TEST(CollectionTransactionnelle, DesReferencesSeRestaurentAussi) {
  int a, b, d;
  TCollection_Transactionnelle<void*> c;
  c.Inserer(0, &a);
  c.Inserer(1, &b);
  c.InitTrans();
  c.Supprimer(0);
  c.Inserer(1, &d);
  c.Rollback();
  // Only the pointer values are stored and compared; the integers are never read.
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), (std::vector<void*>{&a, &b}));
}

TEST(CollectionTransactionnelle, CommitInterneLaisseLExterieurAnnulable) {
  Collection c;
  c.Inserer(0, 1);
  c.InitTrans();
  c.Inserer(1, 2);
  c.InitTrans();
  c.Inserer(0, 3);
  c.Commit();
  EXPECT_TRUE(c.EnTransaction());
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), (std::vector<uint32_t>{3, 1, 2}));
  // The inner commit did not make the 3 permanent: undoing the outer level removes it together
  // with the 2.
  c.Rollback();
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), (std::vector<uint32_t>{1}));
  EXPECT_FALSE(c.EnTransaction());
}

TEST(CollectionTransactionnelle, ViderDansUneTransactionGardeUneSeuleSauvegarde) {
  Collection c;
  for (uint32_t v = 0; v < 25; ++v) c.Inserer(c.Count(), v * 7);
  const auto avant = ContenuCollectionTransactionnelle(c);
  const int32_t capacite = c.Capacite();
  c.InitTrans();
  // Removes 21 before the clear, so the backup holds 24 elements. The rollback has to bring them
  // back first and then put 21 in again at index 3.
  c.Supprimer(3);
  c.Vider();
  EXPECT_EQ(c.Count(), 0);
  c.Inserer(0, 99);
  c.Inserer(0, 98);
  c.Vider();  // second clear in the same level: no second backup
  c.Inserer(0, 97);
  c.Rollback();
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), avant);
  // 25 elements need a capacity of 31, and the rollback returns that storage size along with the
  // content.
  EXPECT_EQ(c.Capacite(), capacite);
  // Usable afterwards, outside any transaction.
  c.Inserer(0, 1);
  c.Vider();
  EXPECT_EQ(c.Count(), 0);
}

TEST(CollectionTransactionnelle, LaSauvegardeDUnNiveauValideRemonteAuNiveauEnglobant) {
  Collection c;
  for (uint32_t v : {4u, 5u, 6u}) c.Inserer(c.Count(), v);
  c.InitTrans();
  c.Inserer(0, 3);
  c.InitTrans();
  c.Vider();
  c.Inserer(0, 42);
  // The inner level's backup holds 3, 4, 5, 6 and must outlive this commit, because the outer
  // rollback restores it and then takes out the 3.
  c.Commit();
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), (std::vector<uint32_t>{42}));
  c.Rollback();
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), (std::vector<uint32_t>{4, 5, 6}));

  // Both levels clear: the inner backup is released at its commit.
  c.InitTrans();
  c.Vider();
  c.Inserer(0, 1);
  c.InitTrans();
  c.Vider();
  c.Inserer(0, 2);
  c.Commit();
  // The outer backup of 4, 5, 6 is enough here; the inner one held only the 1 added after the
  // first clear.
  c.Rollback();
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), (std::vector<uint32_t>{4, 5, 6}));
}

TEST(CollectionTransactionnelle, CapaciteCroit20_31_47_71) {
  Collection c;
  std::vector<int32_t> capacites;
  for (uint32_t v = 0; v < 60; ++v) {
    c.Inserer(c.Count(), v);
    if (capacites.empty() || capacites.back() != c.Capacite()) capacites.push_back(c.Capacite());
  }
  // Growth happens on the 21st, 32nd and 48th insertions. Each value is the previous one plus its
  // half, rounded down, plus one: 20 + 10 + 1 = 31, 31 + 15 + 1 = 47.
  EXPECT_EQ(capacites, (std::vector<int32_t>{20, 31, 47, 71}));
}

TEST(CollectionTransactionnelle, CommitOuRollbackSansTransactionEstUneErreurInterne) {
  Collection c;
  c.Inserer(0, 1);
  const auto erreurInterne = testing::ThrowsMessage<Exception>(testing::StartsWith("Erreur interne"));
  EXPECT_THAT([&] { c.Commit(); }, erreurInterne);
  EXPECT_THAT([&] { c.Rollback(); }, erreurInterne);
  c.InitTrans();
  c.Commit();
  // A balanced pair brings the depth back to zero, so one more commit is refused just as before
  // the first InitTrans.
  EXPECT_THAT([&] { c.Commit(); }, erreurInterne);
  EXPECT_EQ(ContenuCollectionTransactionnelle(c), (std::vector<uint32_t>{1}));
}

TEST(EnsembleTransactionnel, OrdreNonSigneSansDoublons) {
  TEnsemble_Transactionnel e;
  EXPECT_FALSE(e.Enlever(3));
  for (uint32_t v : {7u, 0xFFFFFFFFu, 0u, 7u, 0x80000000u}) e.Ajouter(v);
  // 0x80000000 comes after 7, where a signed comparison would put it first as a negative number;
  // the second 7 was not added.
  EXPECT_EQ(ContenuCollectionTransactionnelle(e), (std::vector<uint32_t>{0, 7, 0x80000000u, 0xFFFFFFFFu}));
  EXPECT_FALSE(e.Ajouter(7));
  int32_t position = -1;
  EXPECT_FALSE(e.Chercher(8, position));
  // On a miss the position is where the value would be inserted: 8 goes after 0 and 7, at index 2.
  EXPECT_EQ(position, 2);

  e.InitTrans();
  EXPECT_TRUE(e.Enlever(7));
  EXPECT_FALSE(e.Enlever(7));
  e.SupprimerValeur(0);
  EXPECT_TRUE(e.Ajouter(1));
  e.Rollback();
  EXPECT_EQ(ContenuCollectionTransactionnelle(e), (std::vector<uint32_t>{0, 7, 0x80000000u, 0xFFFFFFFFu}));
}

}  // namespace
}  // namespace orv
