#include "foundation/containers/BTree.h"

#include <cassert>

namespace orv {

namespace {
constexpr int32_t NbNoeudsPremierBloc = 16;
}  // namespace

BTreeSet::BTreeSet(int32_t ADegre, NodeComparer AComparer) {
  assert(ADegre >= 2);
  FParams.innerSize = TreeParams::TailleInterne(ADegre);
  FParams.leafSize = TreeParams::TailleFeuille(ADegre);
  FParams.minkeys = ADegre - 1;
  FParams.maxkeys = 2 * ADegre - 1;
  FParams.comparer = AComparer;
  FAllocInner = std::make_unique<TAllocNodes>(FParams.innerSize, NbNoeudsPremierBloc);
  FAllocLeaf = std::make_unique<TAllocNodes>(FParams.leafSize, NbNoeudsPremierBloc);
  FParams.FAllocInner = FAllocInner.get();
  FParams.FAllocLeaf = FAllocLeaf.get();
  root = FParams.allocLeaf();
}

BTreeSet::~BTreeSet() {
  // Every node, saved trees included, lives in the two allocators: releasing
  // their blocks releases everything at once.
  FDestruction = true;
  FJournal.reset();
}

bool BTreeSet::Add(uint32_t AValue) {
  const LeafNodeRef ref = FindNodeRef(AValue);
  if (ref.found) return false;
  InsertAtRef(AValue, ref);
  return true;
}

bool BTreeSet::Remove(uint32_t AValue) {
  const LeafNodeRef ref = FindNodeRef(AValue);
  if (!ref.found) return false;
  DeleteAtRef(ref);
  return true;
}

bool BTreeSet::Contains(uint32_t AValue) const {
  if (!FParams.comparer) return btree::Contains(root, SearcherNumerique{AValue});
  return btree::Contains(root, [this, AValue](uint32_t AK) { return FParams.comparer(AK, AValue); });
}

std::vector<uint32_t> BTreeSet::GetItems() const {
  std::vector<uint32_t> items;
  root->GetItems(items);
  return items;
}

uint32_t BTreeSet::FindNThElement(int32_t AN) const { return root->FindNThElement(AN); }

LeafNodeRef BTreeSet::FindNodeRef(uint32_t AValue) const {
  if (!FParams.comparer) return btree::FindRef(root, SearcherNumerique{AValue});
  return btree::FindRef(root, [this, AValue](uint32_t AK) { return FParams.comparer(AK, AValue); });
}

LeafNodeRef BTreeSet::FindNodeRef(const NodeSearcher& ASearcher) const { return btree::FindRef(root, ASearcher); }

LeafNodeRef BTreeSet::FindNThElementNodeRef(int32_t AN) const { return btree::FindNThRef(root, AN); }

LeafNodeRef BTreeSet::FindNThRefForInsert(int32_t AN, bool AIsLast) const {
  return btree::FindNThRefForInsert(root, AN, AIsLast);
}

LeafNodeRef BTreeSet::FindLastRefForInsert() const { return btree::FindLastRefForInsert(root); }

void BTreeSet::InsertAtRef(uint32_t AValue, const LeafNodeRef& ARef) {
  BeforeModify();
  // The rank is only worth computing when the level still records.
  if (FJournal && FJournal->TransactionCourante()->FullBackup == nullptr) {
    FJournal->AddOp(opDel, ARef.GetOrder(Count()), AValue);
  }
  InsererSansJournal(AValue, ARef);
}

void BTreeSet::DeleteAtRef(const LeafNodeRef& ARef) {
  if (!ARef.found) return;
  BeforeModify();
  if (FJournal && FJournal->TransactionCourante()->FullBackup == nullptr) {
    FJournal->AddOp(opInsert, ARef.GetOrder(Count()), ARef.Value());
  }
  SupprimerSansJournal(ARef);
}

void BTreeSet::InsererSansJournal(uint32_t AValue, const LeafNodeRef& ARef) {
  btree::InsertAt(FParams, root, AValue, ARef);
}

void BTreeSet::SupprimerSansJournal(const LeafNodeRef& ARef) {
  btree::DeleteAt(FParams, ARef);
  btree::ShrinkRoot(FParams, root);
}

void BTreeSet::LibererArbre(void* ARoot) {
  if (!FDestruction && ARoot != nullptr) btree::ReleaseTree(FParams, static_cast<Node*>(ARoot));
}

void BTreeSet::Clear() {
  BeforeModify();
  if (FJournal && FJournal->TransactionCourante()->FullBackup == nullptr) {
    FJournal->AddClearRestore(Count(), root);
  } else if (FJournal) {
    btree::ReleaseTree(FParams, root);
  } else {
    // No saved tree shares the allocators: give their blocks back at once.
    FAllocInner->Clear();
    FAllocLeaf->Clear();
  }
  root = FParams.allocLeaf();
}

void BTreeSet::InitTrans() {
  if (!FJournal) {
    FJournal = std::make_unique<TJournalRollbackTree>();
    FJournal->SetBackupMemFree([this](void* ARoot) { LibererArbre(ARoot); });
  }
  FJournal->InitNewTrans();
}

void BTreeSet::Commit() {
  if (!FJournal) LeverAucuneTransactionOuverte();
  if (FJournal->NbTrans() == 1) {
    FJournal.reset();
  } else {
    FJournal->CommitTransInterne();
  }
}

void BTreeSet::Rollback() {
  if (!FJournal) LeverAucuneTransactionOuverte();
  BeforeModify();
  std::unique_ptr<TJournalRollbackTree> journal = std::move(FJournal);
  journal->RollbackTrans([this, &journal](TypeOpRollback& AOp) {
    switch (AOp.Genre) {
      case opInsert: {  // an element was removed: it goes back at its rank
        const auto d = AOp.Donnees<DonneesOpValeur<uint32_t>>();
        InsererSansJournal(d.Valeur, btree::FindNThRef(root, d.Position));
        break;
      }
      case opDel:  // an element was inserted
        SupprimerSansJournal(btree::FindNThRef(root, AOp.Donnees<DonneesOpValeur<uint32_t>>().Position));
        break;
      case opRestore: {
        const auto d = AOp.Donnees<DonneesOpRestore>();
        if (d.Count < 0) break;
        btree::ReleaseTree(FParams, root);
        root = static_cast<Node*>(d.Bloc);
        journal->BackupRestaure(&AOp);
        break;
      }
      case opMove:
      case opSet:
        break;
    }
  });
  if (journal->NbTrans() > 0) FJournal = std::move(journal);
}

}  // namespace orv
