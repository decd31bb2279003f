/*
 * Exercises nested transactions on an object that snapshots itself at the first change in a level,
 * restores that snapshot on rollback and merges it outwards on commit. A counter class supplies
 * the value to save and reports its hooks to a journal, so the tests can count released snapshots
 * and check call order. The last test sends the same calls through a list of such objects.
 */
#include "foundation/object/ObjetTransactionnel.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// Counters hold this by reference and may still write to it while being destroyed, so it must
// outlive them.
struct Journal {
  int copiesLiberees = 0;
  int annulationsSansCopie = 0;
  std::string evenements;
};

class TCompteur : public TObjetTransactionnel {
public:
  TCompteur(Journal& AJournal, char ANom = '?') : FJournal(AJournal), FNom(ANom) {}
  int Valeur() const { return FValeur; }
  void SetValeur(int AValeur) {
    // Must run before the assignment: the snapshot is taken from the current value, and afterwards
    // it would save the new one.
    AvantModification();
    FValeur = AValeur;
  }
  void Notification() override { FJournal.evenements += FNom; }
  void DebutTransaction() override {
    FJournal.evenements += 'D';
    TObjetTransactionnel::DebutTransaction();
  }

protected:
  void AnnulerSansCopie() override { ++FJournal.annulationsSansCopie; }
  void LibererCopie() override { ++FJournal.copiesLiberees; }
  // The cast relies on CreerInstance, which makes every copy a TCompteur. Name and journal come
  // from the constructor, so only the value is copied.
  void CopierDepuis(const TObjetTransactionnel& ASource) override {
    FValeur = static_cast<const TCompteur&>(ASource).FValeur;
  }
  std::unique_ptr<TObjetTransactionnel> CreerInstance() const override {
    return std::make_unique<TCompteur>(FJournal, FNom);
  }

private:
  Journal& FJournal;
  char FNom;
  int FValeur = 0;
};

TEST(ObjetTransactionnel, AnnulationRestaureLEtatDuDebutDuNiveau) {
  Journal j;
  TCompteur c(j);
  c.SetValeur(1);  // outside any transaction: no snapshot
  EXPECT_FALSE(c.ACopie());

  c.DebutTransaction();
  c.SetValeur(2);
  c.SetValeur(3);  // one snapshot per level
  c.DebutTransaction();
  c.SetValeur(4);
  c.AnnulerTransaction();
  EXPECT_EQ(c.Valeur(), 3);
  c.AnnulerTransaction();
  EXPECT_EQ(c.Valeur(), 1);
  EXPECT_FALSE(c.ACopie());
  // One snapshot per changed level: the outer held 1, the inner held 3.
  EXPECT_EQ(j.copiesLiberees, 2);

  // A level without change only counts down; a rollback the object never
  // saw begin (it joined the base meanwhile) goes to AnnulerSansCopie.
  c.DebutTransaction();
  c.AnnulerTransaction();
  EXPECT_EQ(j.annulationsSansCopie, 0);
  c.AnnulerTransaction();
  EXPECT_EQ(j.annulationsSansCopie, 1);
  EXPECT_EQ(c.Valeur(), 1);
}

TEST(ObjetTransactionnel, ValidationFusionneDansLeNiveauEnglobant) {
  Journal j;
  TCompteur c(j);
  // The outer level has no snapshot: the inner one now stands for it.
  c.DebutTransaction();
  c.DebutTransaction();
  c.DebutTransaction();
  c.SetValeur(5);
  c.ValiderTransaction();
  // The only snapshot, holding 0, moves out one level at each commit instead of being released;
  // the rollback then restores 0 from it.
  EXPECT_EQ(j.copiesLiberees, 0);
  c.ValiderTransaction();
  c.AnnulerTransaction();
  EXPECT_EQ(c.Valeur(), 0);
  EXPECT_FALSE(c.ACopie());
  EXPECT_EQ(c.NbTransactionsEnAttente(), 0);

  // The outer level has its own, older snapshot: the inner one is dropped.
  c.DebutTransaction();
  c.SetValeur(1);
  c.DebutTransaction();
  c.SetValeur(2);
  c.ValiderTransaction();
  // The rollback above released one, and this commit drops the inner snapshot that held 1.
  EXPECT_EQ(j.copiesLiberees, 2);
  EXPECT_EQ(c.Valeur(), 2);
  c.AnnulerTransaction();
  EXPECT_EQ(c.Valeur(), 0);

  // Committing the outermost level keeps the changes.
  c.DebutTransaction();
  c.SetValeur(7);
  c.ValiderTransaction();
  EXPECT_EQ(c.Valeur(), 7);
  EXPECT_FALSE(c.ACopie());
}

TEST(ObjetTransactionnel, DestructionAnnuleLesNiveauxOuverts) {
  Journal j;
  {
    TCompteur c(j);
    c.DebutTransaction();
    c.SetValeur(1);
    c.DebutTransaction();
    c.DebutTransaction();
    c.SetValeur(2);
  }
  // Three levels were open, but the middle one had no change and so no snapshot.
  EXPECT_EQ(j.copiesLiberees, 2);
}

TEST(ListeObjetsTransactionnels, DiffuseDansLOrdre) {
  Journal j;
  TListeObjetsTransactionnels liste;
  liste.Ajouter(std::make_unique<TCompteur>(j, 'a'));
  liste.Ajouter(std::make_unique<TCompteur>(j, 'b'));
  liste.Notification();
  liste.DebutTransaction();
  EXPECT_EQ(j.evenements, "abDD");
  static_cast<TCompteur&>(liste[1]).SetValeur(9);
  liste.ValiderTransaction();
  liste.DebutTransaction();
  static_cast<TCompteur&>(liste[0]).SetValeur(4);
  liste.AnnulerTransaction();
  // Only the second transaction is undone: the 4 goes back to 0, while the 9 committed in the
  // first stays.
  EXPECT_EQ(static_cast<TCompteur&>(liste[0]).Valeur(), 0);
  EXPECT_EQ(static_cast<TCompteur&>(liste[1]).Valeur(), 9);
}

}  // namespace
}  // namespace orv
