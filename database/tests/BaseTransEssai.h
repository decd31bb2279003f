// A stand-in base for the tests of base transactions: it lists its tables and transactional
// objects, keeps its current transaction and owns the multicast invokers of its events.
#pragma once

#include <memory>
#include <vector>

#include "database/tables/TransactionBaseMemoire.h"

namespace orv::test {

class TBaseTransEssai : public TObjetInterfacable, public IBaseTrans {
  ORV_CLASSE(TBaseTransEssai, TObjetInterfacable, IBaseTrans)
public:
  explicit TBaseTransEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  void DemarrerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) override {
    ATransaction = Creer<TTransactionBaseMemoire>(
        true, Ref<IBaseTrans>(static_cast<IBaseTrans*>(this)),
        [this](TypeTransactionBaseXi& ANiveaux) { ANiveaux.Demarrer(FTables, &FObjets); }, ASimulation);
  }
  Ref<ITransactionBase> GetTransactionCourante() override { return FCourante; }
  void SetTransactionCourante(const Ref<ITransactionBase>& ATransaction) override { FCourante = ATransaction; }
  bool RetenirEvenements() override { return FCourante && FCourante->EnSimulation(); }
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return FGestionnaire.get(); }

  Ref<ITransactionBase> Demarrer(bool ASimulation = false) {
    Ref<ITransactionBase> transaction;
    DemarrerTransaction(transaction, ASimulation);
    return transaction;
  }

  std::vector<TCustomXi*> FTables;  // not owned
  TListeObjetsTransactionnels FObjets;
  Ref<ITransactionBase> FCourante;
  std::unique_ptr<TGestionnaireInvocateursMultiples> FGestionnaire =
      CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
};

}  // namespace orv::test
