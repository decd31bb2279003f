// The transactional interface of a stored base, reduced to what base transactions need, for the
// tests: it keeps the current transaction, owns the multicast invokers of its events, and opens
// the levels of every transaction on a base of tables (TSetupBaseXi), or through the opening given.
// Events are held back while a simulation runs, or when the test says so.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "database/base/BaseXi.h"
#include "database/tables/TransactionBaseMemoire.h"
#include "database/tests/essai/BaseXiEssai.h"

namespace orv::test {

class TBaseTransEssai : public TObjetInterfacable, public IBaseTrans {
  ORV_CLASSE(TBaseTransEssai, TObjetInterfacable, IBaseTrans)
public:
  // Registers itself as ABase's transactional base.
  explicit TBaseTransEssai(TBaseXi* ABase) : TObjetInterfacable(false), FBaseXi(ABase) {
    FDemarrage = TSetupBaseXi::Demarrage(ABase);
    TSetupBaseXi::SetBaseTrans(ABase, Ref<IBaseTrans>(static_cast<IBaseTrans*>(this)));
  }
  explicit TBaseTransEssai(TDemarrageTransactionTables ADemarrage)
      : TObjetInterfacable(false), FDemarrage(std::move(ADemarrage)) {}
  ~TBaseTransEssai() override {
    FCourante = nullptr;
    if (FBaseXi != nullptr) TSetupBaseXi::SetBaseTrans(FBaseXi, nullptr);
  }

  void DemarrerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) override {
    ATransaction =
        Creer<TTransactionBaseMemoire>(true, Ref<IBaseTrans>(static_cast<IBaseTrans*>(this)), FDemarrage, ASimulation);
  }
  Ref<ITransactionBase> GetTransactionCourante() override { return FCourante; }
  void SetTransactionCourante(const Ref<ITransactionBase>& ATransaction) override { FCourante = ATransaction; }
  bool RetenirEvenements() override { return FRetenir || (FCourante && FCourante->EnSimulation()); }
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return FGestionnaire.get(); }

  Ref<ITransactionBase> Demarrer(bool ASimulation = false) {
    Ref<ITransactionBase> transaction;
    DemarrerTransaction(transaction, ASimulation);
    return transaction;
  }

  TBaseXi* FBaseXi = nullptr;  // not owned
  TDemarrageTransactionTables FDemarrage;
  Ref<ITransactionBase> FCourante;
  bool FRetenir = false;
  std::unique_ptr<TGestionnaireInvocateursMultiples> FGestionnaire =
      CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
};

// A base of tables of towns only, as many as asked.
class TBaseXiVillesEssai : public TBaseXi {
  ORV_CLASSE(TBaseXiVillesEssai, TBaseXi)
public:
  explicit TBaseXiVillesEssai(int32_t ANombreTables) : TBaseXi(0), FNombreTables(ANombreTables) {}
  void CreerTables() override {
    for (int32_t i = 0; i < FNombreTables; ++i) FVilles.push_back(AjouterTable(CreerPossede<TXiVillesEssai>()));
  }

  std::vector<TXiVillesEssai*> FVilles;

private:
  int32_t FNombreTables;
};

}  // namespace orv::test
