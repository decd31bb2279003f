#include "foundation/containers/BTree.h"

#include <cassert>

namespace orv {

namespace {
constexpr int32_t NbNoeudsPremierBloc = 16;

// The inverse of a removal in a tree with prefixes: the element goes back with
// the prefix it had, whatever its article holds when the rollback runs.
// (Two halves: the record, with its rank, then fits the journal's 16 bytes.)
struct CleEtPrefixe {
  uint32_t Valeur;
  uint32_t PrefixeBas;
  uint32_t PrefixeHaut;
  uint64_t Prefixe() const { return (static_cast<uint64_t>(PrefixeHaut) << 32) | PrefixeBas; }
};
static_assert(sizeof(DonneesOpValeur<CleEtPrefixe>) == 16);
}  // namespace

BTreeSet::BTreeSet(int32_t ADegre, NodeComparer AComparer) : FDegre(ADegre) {
  assert(ADegre >= 2);
  FParams.minkeys = ADegre - 1;
  FParams.maxkeys = 2 * ADegre - 1;
  FParams.comparer = AComparer;
  CreerAllocateurs(ADegre);
  root = FParams.allocLeaf();
}

void BTreeSet::CreerAllocateurs(int32_t ADegre) {
  const bool prefixes = static_cast<bool>(FParams.prefixer);
  FParams.innerSize = TreeParams::TailleInterne(ADegre, prefixes);
  FParams.leafSize = TreeParams::TailleFeuille(ADegre, prefixes);
  FAllocInner = std::make_unique<TAllocNodes>(FParams.innerSize, NbNoeudsPremierBloc);
  FAllocLeaf = std::make_unique<TAllocNodes>(FParams.leafSize, NbNoeudsPremierBloc);
  FParams.FAllocInner = FAllocInner.get();
  FParams.FAllocLeaf = FAllocLeaf.get();
}

void BTreeSet::ActiverPrefixes(NodePrefixer APrefixer) {
  assert(Count() == 0 && !FJournal && APrefixer);
  FParams.prefixer = APrefixer;
  CreerAllocateurs(FDegre);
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
  const auto chercheur = [this, AValue](uint32_t AK) { return FParams.comparer(AK, AValue); };
  if (FParams.prefixer && PrefixesUtilisables()) {
    return btree::Contains(root, SearcherPrefixe{FParams.prefixer(AValue), chercheur});
  }
  return btree::Contains(root, chercheur);
}

std::vector<uint32_t> BTreeSet::GetItems() const {
  std::vector<uint32_t> items;
  root->GetItems(items);
  return items;
}

uint32_t BTreeSet::FindNThElement(int32_t AN) const { return root->FindNThElement(AN); }

LeafNodeRef BTreeSet::FindNodeRef(uint32_t AValue) const {
  if (!FParams.comparer) return btree::FindRef(root, SearcherNumerique{AValue});
  const auto chercheur = [this, AValue](uint32_t AK) { return FParams.comparer(AK, AValue); };
  if (FParams.prefixer && PrefixesUtilisables()) {
    return btree::FindRef(root, SearcherPrefixe{FParams.prefixer(AValue), chercheur});
  }
  return btree::FindRef(root, chercheur);
}

LeafNodeRef BTreeSet::FindNodeRef(const NodeSearcher& ASearcher) const { return btree::FindRef(root, ASearcher); }

LeafNodeRef BTreeSet::FindNodeRef(const NodeSearcher& ASearcher, uint64_t APrefix) const {
  if (FParams.prefixer && PrefixesUtilisables()) return btree::FindRef(root, SearcherPrefixe{APrefix, ASearcher});
  return btree::FindRef(root, ASearcher);
}

LeafNodeRef BTreeSet::FindNThElementNodeRef(int32_t AN) const { return btree::FindNThRef(root, AN); }

LeafNodeRef BTreeSet::FindNThRefForInsert(int32_t AN, bool AIsLast) const {
  return btree::FindNThRefForInsert(root, AN, AIsLast);
}

LeafNodeRef BTreeSet::FindLastRefForInsert() const { return btree::FindLastRefForInsert(root); }

void BTreeSet::InsertAtRef(uint32_t AValue, const LeafNodeRef& ARef) {
  // The prefix first: when it cannot be made, nothing has changed.
  const uint64_t prefixe = FParams.prefixer ? FParams.prefixer(AValue) : 0;
  BeforeModify();
  // The rank is only worth computing when the level still records.
  if (FJournal && FJournal->TransactionCourante()->FullBackup == nullptr) {
    FJournal->AddOp(opDel, ARef.GetOrder(Count()), AValue);
  }
  InsererSansJournal(AValue, prefixe, ARef);
}

void BTreeSet::DeleteAtRef(const LeafNodeRef& ARef) {
  if (!ARef.found) return;
  BeforeModify();
  if (FJournal && FJournal->TransactionCourante()->FullBackup == nullptr) {
    if (FParams.prefixer) {
      const uint64_t prefixe = ARef.node->prefix(ARef.index);
      FJournal->AddOp(opInsert, ARef.GetOrder(Count()),
                      CleEtPrefixe{ARef.Value(), static_cast<uint32_t>(prefixe), static_cast<uint32_t>(prefixe >> 32)});
    } else {
      FJournal->AddOp(opInsert, ARef.GetOrder(Count()), ARef.Value());
    }
  }
  SupprimerSansJournal(ARef);
}

void BTreeSet::InsererSansJournal(uint32_t AValue, uint64_t APrefix, const LeafNodeRef& ARef) {
  btree::InsertAt(FParams, root, AValue, APrefix, ARef);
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
        if (FParams.prefixer) {
          const auto d = AOp.Donnees<DonneesOpValeur<CleEtPrefixe>>();
          InsererSansJournal(d.Valeur.Valeur, d.Valeur.Prefixe(), btree::FindNThRef(root, d.Position));
        } else {
          const auto d = AOp.Donnees<DonneesOpValeur<uint32_t>>();
          InsererSansJournal(d.Valeur, 0, btree::FindNThRef(root, d.Position));
        }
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
