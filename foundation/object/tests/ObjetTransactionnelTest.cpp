#include "foundation/object/ObjetTransactionnel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

struct Journal {
  int copiesLiberees = 0;
  int annulationsSansCopie = 0;
  std::string evenements;
};

// Snapshots are built by the class factory: what the test observes goes to
// a journal shared by every instance.
Journal* journalObjetTransactionnel = nullptr;

class TCompteurObjetTransactionnel : public TObjetTransactionnel {
  ORV_CLASSE(TCompteurObjetTransactionnel, TObjetTransactionnel)
public:
  explicit TCompteurObjetTransactionnel(bool AAutoLiberation) : TObjetTransactionnel(AAutoLiberation) {}
  int Valeur() const { return FValeur; }
  void SetValeur(int AValeur) {
    AvantModification();
    FValeur = AValeur;
  }
  void Notification() override { journalObjetTransactionnel->evenements += static_cast<char>('0' + FValeur); }
  void DebutTransaction() override {
    journalObjetTransactionnel->evenements += 'D';
    TObjetTransactionnel::DebutTransaction();
  }

protected:
  void AnnulerSansCopie() override { ++journalObjetTransactionnel->annulationsSansCopie; }
  void LibererCopie() override { ++journalObjetTransactionnel->copiesLiberees; }
  void CopierDepuis(const TObjetTransactionnel& ASource) override {
    FValeur = static_cast<const TCompteurObjetTransactionnel&>(ASource).FValeur;
  }

private:
  int FValeur = 0;
};

class ObjetTransactionnel : public testing::Test {
protected:
  void SetUp() override { journalObjetTransactionnel = &j; }
  void TearDown() override { journalObjetTransactionnel = nullptr; }
  Journal j;
};

TEST_F(ObjetTransactionnel, AnnulationRestaureLEtatDuDebutDuNiveau) {
  auto objet = CreerPossede<TCompteurObjetTransactionnel>(false);
  TCompteurObjetTransactionnel& c = *objet;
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

TEST_F(ObjetTransactionnel, ValidationFusionneDansLeNiveauEnglobant) {
  auto objet = CreerPossede<TCompteurObjetTransactionnel>(false);
  TCompteurObjetTransactionnel& c = *objet;
  // The outer level has no snapshot: the inner one now stands for it.
  c.DebutTransaction();
  c.DebutTransaction();
  c.DebutTransaction();
  c.SetValeur(5);
  c.ValiderTransaction();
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

TEST_F(ObjetTransactionnel, DestructionAnnuleLesNiveauxOuverts) {
  {
    auto objet = CreerPossede<TCompteurObjetTransactionnel>(false);
    TCompteurObjetTransactionnel& c = *objet;
    c.DebutTransaction();
    c.SetValeur(1);
    c.DebutTransaction();
    c.DebutTransaction();
    c.SetValeur(2);
  }
  EXPECT_EQ(j.copiesLiberees, 2);
}

TEST_F(ObjetTransactionnel, LaListeDiffuseDansLOrdre) {
  TListeObjetsTransactionnels liste;
  for (int valeur : {1, 2}) {
    auto objet = CreerPossede<TCompteurObjetTransactionnel>(false);
    objet->SetValeur(valeur);
    liste.Ajouter(std::move(objet));
  }
  liste.Notification();
  liste.DebutTransaction();
  EXPECT_EQ(j.evenements, "12DD");
  static_cast<TCompteurObjetTransactionnel&>(liste[1]).SetValeur(9);
  liste.ValiderTransaction();
  liste.DebutTransaction();
  static_cast<TCompteurObjetTransactionnel&>(liste[0]).SetValeur(4);
  liste.AnnulerTransaction();
  EXPECT_EQ(static_cast<TCompteurObjetTransactionnel&>(liste[0]).Valeur(), 1);
  EXPECT_EQ(static_cast<TCompteurObjetTransactionnel&>(liste[1]).Valeur(), 9);
}

// Without a factory (its constructor takes more than the auto-free flag) a
// class cannot take snapshots: the change is refused before it is made.
class TSansFabriqueObjetTransactionnel : public TObjetTransactionnel {
  ORV_CLASSE(TSansFabriqueObjetTransactionnel, TObjetTransactionnel)
public:
  TSansFabriqueObjetTransactionnel(bool AAutoLiberation, int AValeur) : TObjetTransactionnel(AAutoLiberation), FValeur(AValeur) {}
  void SetValeur(int AValeur) {
    AvantModification();
    FValeur = AValeur;
  }
  int FValeur;
};

TEST_F(ObjetTransactionnel, SansFabriquePasDeCopieEtErreurInterne) {
  auto objet = CreerPossede<TSansFabriqueObjetTransactionnel>(false, 3);
  objet->DebutTransaction();
  EXPECT_THAT([&] { objet->SetValeur(4); },
              testing::ThrowsMessage<Exception>(testing::StartsWith("Erreur interne")));
  EXPECT_EQ(objet->FValeur, 3);
  objet->AnnulerTransaction();
}

}  // namespace
}  // namespace orv
