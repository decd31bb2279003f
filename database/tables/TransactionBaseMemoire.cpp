/*
 * Carries out a base transaction from start to end, over the levels it opened on tables and
 * transactional objects. The constructor makes the transaction current before opening those
 * levels, and the enclosing one is put back once the ending steps have run. Commit and Rollback
 * share one path: check the closing order, end the levels, notify subscribers, run the
 * supplementary steps, then restore. Commit also runs the post-commit treatments before restoring.
 * The level number ties nested transactions together and lets the check recognise inner ones left
 * open.
 */
#include "database/tables/TransactionBaseMemoire.h"

#include "database/tables/Chaines_Xi.h"
#include "foundation/results/Resultat.h"

namespace orv {

void TypeTransactionBaseXi::Demarrer(const std::vector<TCustomXi*>& ATables, TListeObjetsTransactionnels* AObjets) {
  // Reserving first means push_back cannot fail between InitTrans and the recording, so a table
  // whose level is open is always in FTables. If a later InitTrans throws, Rollback ends just the
  // levels already opened.
  FTables.reserve(FTables.size() + ATables.size());
  for (TCustomXi* xi : ATables) {
    xi->InitTrans();
    FTables.push_back(xi);
  }
  FObjetsTransactionnels = AObjets;
  if (AObjets != nullptr) AObjets->DebutTransaction();
}

void TypeTransactionBaseXi::Commit() {
  for (TCustomXi*& xi : FTables) CommitEtOublierXi(xi);
  FTables.clear();
  TListeObjetsTransactionnels* objets = FObjetsTransactionnels;
  // The record is emptied before the objects are validated, so ending it again, even after an
  // exception here, touches nothing twice.
  FObjetsTransactionnels = nullptr;
  if (objets != nullptr) objets->ValiderTransaction();
}

void TypeTransactionBaseXi::Rollback() {
  for (TCustomXi*& xi : FTables) RollbackEtOublierXi(xi);
  FTables.clear();
  TListeObjetsTransactionnels* objets = FObjetsTransactionnels;
  FObjetsTransactionnels = nullptr;
  if (objets != nullptr) objets->AnnulerTransaction();
}

void TypeTransactionBaseXi::Liberer() {
  FTables.clear();
  FObjetsTransactionnels = nullptr;
}

TTransactionBaseMemoire::TTransactionBaseMemoire(bool AAutoLiberation, const Ref<IBaseTrans>& ABase,
                                                 const TDemarrageTransactionTables& ADemarrage, bool ASimulation)
    : TObjetInterfacable(AAutoLiberation), FBase(ABase) {
  // Must be read before this transaction replaces it as current, otherwise the link to the
  // enclosing one would be lost.
  FTransactionEnglobante = FBase->GetTransactionCourante();
  FBase->SetTransactionCourante(Ref<ITransactionBase>(static_cast<ITransactionBase*>(this)));
  try {
    if (FTransactionEnglobante) FNiveau = FTransactionEnglobante->Niveau() + 1;
    // The enclosing simulation takes precedence over ASimulation: a transaction started with
    // ASimulation inside a simulation gets cRollbackRestantSimu, so its rollback does not count as
    // leaving the simulation.
    if (FTransactionEnglobante && FTransactionEnglobante->EnSimulation()) {
      FCasSimu = cRollbackRestantSimu;
    } else if (ASimulation) {
      FCasSimu = cRollBackSortieSimu;
    }
    if (ADemarrage) ADemarrage(FTransactionTables);
    Notifier(evtTransactionDebut);
  } catch (...) {
    // A transaction that could not begin leaves the base as it found it.
    FTransactionTables.Rollback();
    FBase->SetTransactionCourante(FTransactionEnglobante);
    throw;
  }
}

TTransactionBaseMemoire::~TTransactionBaseMemoire() {
  FTransactionTables.Liberer();
  FTraitementsPostCommit.clear();
  FInfosSupplementaires.clear();
  FTransactionEnglobante = nullptr;
  FBase = nullptr;
}

void TTransactionBaseMemoire::Notifier(TypeEvenementTransaction AEvenement) {
  if (TGestionnaireInvocateursMultiples* gestionnaire = FBase->GetGestionnaireInvocateurs()) {
    gestionnaire->GetInvocateurEvenement<TEvenementTransaction>().Diffuser(static_cast<ITransactionBase*>(this),
                                                                           AEvenement);
  }
}

void TTransactionBaseMemoire::VerifierOrdreFermeture() {
  const Ref<ITransactionBase> courante = FBase->GetTransactionCourante();
  if (courante && courante->Niveau() == FNiveau) return;
  // Example: levels 0, 1 and 2 are open and Commit is called on level 0. Level 2 is rolled back,
  // then level 1, the loop stops at level 0, which is rolled back too, and the exception is
  // raised: nothing is committed.
  SortieDebogueurFmt(u"oubli de fermeture de commit ou rollback transaction %p", {static_cast<const void*>(this)});
  // Inner transactions left open, innermost first: each rollback makes its enclosing one current.
  for (Ref<ITransactionBase> interne = FBase->GetTransactionCourante(); interne && interne->Niveau() != FNiveau;) {
    interne->Rollback();
    Ref<ITransactionBase> suivante = FBase->GetTransactionCourante();
    // Stops the loop when a rollback has not changed the current transaction, which would
    // otherwise repeat forever.
    if (suivante.get() == interne.get()) break;
    interne = std::move(suivante);
  }
  // This re-enters the check, which now finds this level current and returns at once.
  if (courante) Rollback();
  throw Exception(u"GestionOubliFinTransaction");
}

void TTransactionBaseMemoire::Commit() {
  // Keeps the transaction alive while the base lets go of it.
  const Ref<ITransactionBase> garde(static_cast<ITransactionBase*>(this));
  // Kept outside the try: when it raises after rolling back, that Rollback has already restored
  // the enclosing transaction.
  VerifierOrdreFermeture();
  try {
    EffectuerCommit();
    // Subscribers, steps and treatments run while this transaction is still the base's current
    // one, with its levels already ended.
    Notifier(evtTransactionCommit);
    for (const auto& info : FInfosSupplementaires) info->Commit();
    ExecuterTraitementsPostCommit();
  } catch (...) {
    RetablirTransactionEnglobante();
    throw;
  }
  RetablirTransactionEnglobante();
}

void TTransactionBaseMemoire::Rollback() {
  const Ref<ITransactionBase> garde(static_cast<ITransactionBase*>(this));
  VerifierOrdreFermeture();
  try {
    EffectuerRollback();
    Notifier(evtTransactionRollback);
    for (const auto& info : FInfosSupplementaires) info->Rollback(FCasSimu);
  } catch (...) {
    RetablirTransactionEnglobante();
    throw;
  }
  RetablirTransactionEnglobante();
}

void TTransactionBaseMemoire::EffectuerRollback() { FTransactionTables.Rollback(); }

void TTransactionBaseMemoire::EffectuerCommit() { FTransactionTables.Commit(); }

void TTransactionBaseMemoire::ExecuterTraitementsPostCommit() {
  for (const auto& traitement : FTraitementsPostCommit) traitement->Traiter();
}

void TTransactionBaseMemoire::RetablirTransactionEnglobante() { FBase->SetTransactionCourante(FTransactionEnglobante); }

void TTransactionBaseMemoire::DemarrerTransaction(Ref<ITransactionBase>& ATransaction, bool ASimulation) {
  FBase->DemarrerTransaction(ATransaction, ASimulation);
}

int32_t TTransactionBaseMemoire::AjouterInfosSupplementaires(
    std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> AInfos) {
  FInfosSupplementaires.reserve(FInfosSupplementaires.size() + AInfos.size());
  for (auto& info : AInfos) FInfosSupplementaires.push_back(std::move(info));
  // The loop moved the pointers out but left the vector's length unchanged, so this is still the
  // number of steps received.
  return static_cast<int32_t>(AInfos.size());
}

TInfosTransactionSupplementaire* TTransactionBaseMemoire::ChercherInfosSupplementaire(StringView ANom) {
  for (const auto& info : FInfosSupplementaires) {
    if (info->FNom == ANom) return info.get();
  }
  return nullptr;
}

void TTransactionBaseMemoire::AjouterTraitementPostCommit(std::unique_ptr<TTraitementPostCommit> ATraitement) {
  FTraitementsPostCommit.push_back(std::move(ATraitement));
}

// With duplicate names the earliest added is returned. The transaction keeps ownership, so the
// pointer is valid only as long as it lives.
TTraitementPostCommit* TTransactionBaseMemoire::ChercherTraitementPostCommit(StringView ANom) {
  for (const auto& traitement : FTraitementsPostCommit) {
    if (traitement->FNom == ANom) return traitement.get();
  }
  return nullptr;
}

}  // namespace orv
