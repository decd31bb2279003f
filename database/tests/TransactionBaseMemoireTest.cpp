// Transactions of a whole in-memory base over a base of tables: levels on every table, events,
// supplementary steps and simulations, post-commit treatments, and the enclosing transaction made
// current again whatever happens.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "database/tables/TransactionBaseMemoire.h"
#include "database/tests/BaseTransEssai.h"
#include "database/tests/XiEssais.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::TBaseTransEssai;
using test::TBaseXiVillesEssai;
using test::TXiVillesEssai;
using test::TypeVilleEssai;

// Renames a town through the table's change of articles.
bool RenommerVilleTransactionBase(TXiVillesEssai* AXi, uint32_t ANumero, const char16_t* ANom) {
  // The article is read into a local copy, changed and handed back whole, so the other fields keep
  // their values and the change goes through the table, which can then undo it on rollback.
  TypeVilleEssai ville = AXi->Lire(ANumero);
  ville.Nom = ANom;
  return AXi->ModifierArticle(ANumero, &ville);
}

// What the steps, treatments and subscribers tell, in order.
using TJournalTransactionBase = std::vector<String>;

// These words are what the expected texts of CasDeSimulationDesEtapes are built from. A value
// outside the three cases gives "?", which matches none of them.
String NomCasSimuTransactionBase(TypeCasSimuRollback ACas) {
  switch (ACas) {
    case cRollbackHorsSimu: return u"hors";
    case cRollbackRestantSimu: return u"restant";
    case cRollBackSortieSimu: return u"sortie";
  }
  return u"?";
}

// A step that writes its name and the close it received into a journal held by reference, which
// must outlive the step. The entry is written before the optional throw, so a failing step still
// leaves its trace.
class TEtapeTransactionBase : public TInfosTransactionSupplementaire {
public:
  TEtapeTransactionBase(String ANom, TJournalTransactionBase& AJournal, bool AEchouer = false)
      : TInfosTransactionSupplementaire(std::move(ANom)), FJournal(AJournal), FEchouer(AEchouer) {}
  void Rollback(TypeCasSimuRollback ACas) override {
    FJournal.push_back(FNom + u" rollback " + NomCasSimuTransactionBase(ACas));
    if (FEchouer) throw std::runtime_error("étape");
  }
  void Commit() override {
    FJournal.push_back(FNom + u" commit");
    if (FEchouer) throw std::runtime_error("étape");
  }

private:
  TJournalTransactionBase& FJournal;
  bool FEchouer;
};

class TTraitementTransactionBase : public TTraitementPostCommit {
public:
  TTraitementTransactionBase(String ANom, TJournalTransactionBase& AJournal, const TCustomXi* AXi)
      : TTraitementPostCommit(std::move(ANom)), FJournal(AJournal), FXi(AXi) {}
  void Traiter() override {
    // The suffix depends on the table at the moment the treatment runs: a null level means the
    // table has already closed its own, which is how the journal shows the order of the two.
    FJournal.push_back(FNom + (FXi->GetInfosTransaction() == nullptr ? u" traité, table validée" : u" traité"));
  }

private:
  TJournalTransactionBase& FJournal;
  const TCustomXi* FXi;
};

class TAbonneTransactionBase {
public:
  explicit TAbonneTransactionBase(TJournalTransactionBase& AJournal) : FJournal(AJournal) {}
  void SurTransaction(ITransactionBase* ATransaction, TypeEvenementTransaction AEvenement) {
    // Indexed directly by the event value, so the order of the words must follow the enumeration.
    // The number after the word is the level of the transaction concerned: closing the third
    // nested one by rollback gives "rollback 2".
    static const char16_t* const noms[] = {u"début", u"commit", u"rollback"};
    FJournal.push_back(String(noms[AEvenement]) + u" " + IntToStr(ATransaction->Niveau()));
  }

private:
  TJournalTransactionBase& FJournal;
};

class TObjetTransactionnelBase : public TObjetTransactionnel {
  ORV_CLASSE(TObjetTransactionnelBase, TObjetTransactionnel)
public:
  explicit TObjetTransactionnelBase(bool AAutoLiberation) : TObjetTransactionnel(AAutoLiberation) {}
};

class TransactionBaseMemoireTest : public testing::Test {
protected:
  void SetUp() override {
    // Subscribed before the test body runs, so the very first opening is already in the journal.
    // The subscription holds the address of FAbonne, a member of the fixture built before SetUp.
    FBase->FGestionnaire->GetInvocateurEvenement<TEvenementTransaction>().Ajouter(
        PtrMethodeDe<&TAbonneTransactionBase::SurTransaction>(&FAbonne), false);
  }

  test::TRestaurationOptionsXi FOptions;
  // Declaration order matters from here: FXi points into FBaseXi and FBase is built over it, so
  // both must come after it, and FBase is destroyed before the tables it works on.
  std::unique_ptr<TBaseXiVillesEssai> FBaseXi = CreerPossede<TBaseXiVillesEssai>(1);
  TXiVillesEssai* FXi = FBaseXi->FVilles[0];
  std::unique_ptr<TBaseTransEssai> FBase = CreerPossede<TBaseTransEssai>(FBaseXi.get());
  TJournalTransactionBase FJournal;
  TAbonneTransactionBase FAbonne{FJournal};
};

TEST_F(TransactionBaseMemoireTest, VingtTablesUneSeuleChangeeUnSeulNiveau) {
  auto baseXi = CreerPossede<TBaseXiVillesEssai>(20);
  auto base = CreerPossede<TBaseTransEssai>(baseXi.get());
  const std::vector<TXiVillesEssai*>& tables = baseXi->FVilles;
  // Each table gets its article 1 before any transaction opens, so these additions leave no level
  // behind and the later rename has a target.
  for (TXiVillesEssai* xi : tables) xi->Ajouter({0, u"x"});
  TListeObjetsTransactionnels& objets = baseXi->ObjetsTransactionnels();
  objets.Ajouter(CreerPossede<TObjetTransactionnelBase>(false));
  Ref<ITransactionBase> transaction = base->Demarrer();
  // The opening reaches the registered object as well as the tables. Nothing ever changes this
  // object, so its opening stays pending until the commit brings the count back to 0.
  EXPECT_EQ(objets[0].NbTransactionsEnAttente(), 1);
  EXPECT_TRUE(RenommerVilleTransactionBase(tables[7], 1, u"y"));
  for (int32_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    // An opening is only counted as pending until the first change turns it into a real level.
    // Table 7 therefore has a level and 0 pending, while the other 19 have no level and 1 pending.
    EXPECT_EQ(tables[i]->GetInfosTransaction() != nullptr, i == 7);
    EXPECT_EQ(tables[i]->GetNbTransactionsEnAttente(), i == 7 ? 0 : 1);
  }
  transaction->Commit();
  // The commit has to close both forms, the real level of table 7 and the openings still pending
  // on the others.
  for (TXiVillesEssai* xi : tables) {
    EXPECT_EQ(xi->GetInfosTransaction(), nullptr);
    EXPECT_EQ(xi->GetNbTransactionsEnAttente(), 0);
  }
  EXPECT_EQ(objets[0].NbTransactionsEnAttente(), 0);
  EXPECT_EQ(tables[7]->Lire(1).Nom, u"y");
  EXPECT_FALSE(base->FCourante);
}

TEST_F(TransactionBaseMemoireTest, EvenementsEtImbrication) {
  Ref<ITransactionBase> externe = FBase->Demarrer();
  FXi->Ajouter({0, u"a"});
  Ref<ITransactionBase> interne;
  externe->DemarrerTransaction(interne, false);  // through the base
  EXPECT_EQ(interne->Niveau(), 1);
  EXPECT_EQ(interne->TransactionEnglobante().get(), externe.get());
  EXPECT_EQ(FBase->FCourante.get(), interne.get());
  FXi->Ajouter({0, u"b"});
  // Committing the inner transaction only hands its addition to the outer one. The later rollback
  // removes "a" and "b" together, hence the count of 0.
  interne->Commit();
  EXPECT_EQ(FBase->FCourante.get(), externe.get());
  externe->Rollback();
  EXPECT_FALSE(FBase->FCourante);
  EXPECT_EQ(FXi->NombreArticles(), 0);
  // Levels count from 0, and a close is told with the level of the transaction that closes, not of
  // the one that becomes current again.
  EXPECT_EQ(FJournal, (TJournalTransactionBase{u"début 0", u"début 1", u"commit 1", u"rollback 0"}));
}

TEST_F(TransactionBaseMemoireTest, CasDeSimulationDesEtapes) {
  struct Cas {
    bool ExterneSimulee;
    bool InterneSimulee;
    const char16_t* Attendu;  // rollback of the inner, then of the outer
  };
  // A rollback is "hors" when the transaction does not simulate, "restant" when the enclosing one
  // still simulates, and "sortie" when closing it leaves the simulation. In the second row the
  // inner one was not asked to simulate but inherits it, so it is "restant" and the outer one is
  // "sortie".
  const Cas cas[] = {
      {false, false, u"i rollback hors|e rollback hors"},
      {true, false, u"i rollback restant|e rollback sortie"},
      {true, true, u"i rollback restant|e rollback sortie"},
      {false, true, u"i rollback sortie|e rollback hors"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.ExterneSimulee << c.InterneSimulee);
    TJournalTransactionBase etapes;
    Ref<ITransactionBase> externe = FBase->Demarrer(c.ExterneSimulee);
    // An empty list is accepted and adds nothing: the next call, with one step, returns 1.
    externe->AjouterInfosSupplementaires({});
    std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos;
    infos.push_back(std::make_unique<TEtapeTransactionBase>(u"e", etapes));
    EXPECT_EQ(externe->AjouterInfosSupplementaires(std::move(infos)), 1);
    Ref<ITransactionBase> interne = FBase->Demarrer(c.InterneSimulee);
    // After the move the vector is valid but its content is unspecified, so it is cleared before
    // being filled again.
    infos.clear();
    infos.push_back(std::make_unique<TEtapeTransactionBase>(u"i", etapes));
    interne->AjouterInfosSupplementaires(std::move(infos));
    // Simulation is inherited: one simulated transaction in the chain is enough, whatever the
    // inner flag says. The base holds events back under the same condition.
    EXPECT_EQ(interne->EnSimulation(), c.ExterneSimulee || c.InterneSimulee);
    EXPECT_EQ(FBase->RetenirEvenements(), c.ExterneSimulee || c.InterneSimulee);
    interne->Rollback();
    externe->Rollback();
    String texte;
    // The separator goes in front of each line except the first, so two entries give "i ...|e ..."
    // with no bar at either end.
    for (const String& ligne : etapes) texte += (texte.empty() ? u"" : u"|") + ligne;
    EXPECT_EQ(texte, c.Attendu);
  }
}

TEST_F(TransactionBaseMemoireTest, TraitementsApresLesEtapesEtRechercheParNom) {
  Ref<ITransactionBase> transaction = FBase->Demarrer();
  FXi->Ajouter({0, u"a"});
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos;
  infos.push_back(std::make_unique<TEtapeTransactionBase>(u"e1", FJournal));
  infos.push_back(std::make_unique<TEtapeTransactionBase>(u"e2", FJournal));
  // The repeated name is deliberate test input: steps are not merged by name, and both "e1" run,
  // each at its own place in the order of addition.
  infos.push_back(std::make_unique<TEtapeTransactionBase>(u"e1", FJournal));
  EXPECT_EQ(transaction->AjouterInfosSupplementaires(std::move(infos)), 3);
  transaction->AjouterTraitementPostCommit(std::make_unique<TTraitementTransactionBase>(u"t1", FJournal, FXi));
  transaction->AjouterTraitementPostCommit(std::make_unique<TTraitementTransactionBase>(u"t2", FJournal, FXi));
  EXPECT_EQ(transaction->ChercherInfosSupplementaire(u"e2")->FNom, u"e2");
  EXPECT_EQ(transaction->ChercherInfosSupplementaire(u"e3"), nullptr);
  EXPECT_EQ(transaction->ChercherTraitementPostCommit(u"t2")->FNom, u"t2");
  EXPECT_EQ(transaction->ChercherTraitementPostCommit(u"t3"), nullptr);
  transaction->Commit();
  // The commit event comes first, then the steps in the order they were added, then the
  // treatments. The suffix on both treatments shows that the table's level was closed before them.
  EXPECT_EQ(FJournal, (TJournalTransactionBase{u"début 0", u"commit 0", u"e1 commit", u"e2 commit", u"e1 commit",
                                               u"t1 traité, table validée", u"t2 traité, table validée"}));
}

TEST_F(TransactionBaseMemoireTest, UneEtapeQuiLeveRendLaTransactionEnglobanteCourante) {
  // Both ways of closing are played, since each must restore the enclosing transaction when a step
  // throws.
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    TJournalTransactionBase etapes;
    Ref<ITransactionBase> externe = FBase->Demarrer();
    Ref<ITransactionBase> interne = FBase->Demarrer();
    std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos;
    infos.push_back(std::make_unique<TEtapeTransactionBase>(u"e", etapes, true));
    interne->AjouterInfosSupplementaires(std::move(infos));
    // The exception of the step must come out of the close, and the base must still step back to
    // the outer transaction; otherwise the next opening would nest under one that has already
    // ended.
    EXPECT_THROW(commit ? interne->Commit() : interne->Rollback(), std::runtime_error);
    EXPECT_EQ(FBase->FCourante.get(), externe.get());
    externe->Commit();
    EXPECT_FALSE(FBase->FCourante);
  }
}

// A transaction that is not current on its base when it closes: its inner transactions go first.
TEST_F(TransactionBaseMemoireTest, OubliDeFermetureSurRollback) {
  const uint32_t numero = FXi->Ajouter({0, u"a"});
  Ref<ITransactionBase> t0 = FBase->Demarrer();
  Ref<ITransactionBase> t1 = FBase->Demarrer();
  Ref<ITransactionBase> t2 = FBase->Demarrer();
  EXPECT_TRUE(RenommerVilleTransactionBase(FXi, numero, u"b"));
  // Drops the three opening entries, so the comparison below sees the closes alone.
  FJournal.clear();
  // The base's current transaction is t2 when t0 closes. The call raises, but only after t2, t1
  // and t0 have been rolled back in that order, so the table and the base end with nothing open.
  test::AttendreException([&] { t0->Rollback(); }, u"GestionOubliFinTransaction");
  EXPECT_EQ(FJournal, (TJournalTransactionBase{u"rollback 2", u"rollback 1", u"rollback 0"}));
  EXPECT_FALSE(FBase->FCourante);
  EXPECT_EQ(FXi->Lire(numero).Nom, u"a");
  EXPECT_EQ(FXi->GetNbTransactionsEnAttente(), 0);
  EXPECT_EQ(FXi->GetInfosTransaction(), nullptr);
}

}  // namespace
}  // namespace orv
