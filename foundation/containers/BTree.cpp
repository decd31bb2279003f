/*
 * Implements a set of 32-bit elements on a B-tree, ordered by number or by a comparison function,
 * with optional key prefixes stored in the nodes to speed up searches. A change goes through a
 * leaf reference: a search finds it, BeforeModify is called, the inverse operation is recorded if
 * a transaction is open, and then the tree is altered. Rollback runs those inverses through the
 * functions that do not record. Saved trees share the node allocators with the live one, so who
 * frees a tree depends on whether a journal exists.
 */
#include "foundation/containers/BTree.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

namespace orv {

namespace {
constexpr int32_t NbNoeudsPremierBloc = 16;

// The inverse of a removal: the element goes back with the prefix it had (in a tree with
// prefixes), whatever its article holds when the rollback runs. The prefix is kept in 32-bit
// halves so that the record of a one-word prefix stays within the journal's 16 bytes.
template <int32_t Mots>
struct CleEtPrefixe {
  uint32_t Valeur;
  // With one word this makes 4 + 8 = 12 bytes, aligned on 4. A 64-bit field would align the
  // structure on 8 and bring it to 16 before the rest of the record is added.
  uint32_t Morceaux[2 * Mots];
  CleEtPrefixe() = default;
  CleEtPrefixe(uint32_t AValeur, ImageCle APrefixe) : Valeur(AValeur) {
    const uint64_t mots[] = {APrefixe.Haut, APrefixe.Bas, APrefixe.Fin};
    // Keeps the first Mots words, in the order Haut, Bas, Fin, with the low half first. Prefixe
    // rebuilds them and leaves the words that were not stored at zero.
    for (int32_t m = 0; m < Mots; ++m) {
      Morceaux[2 * m] = static_cast<uint32_t>(mots[m]);
      Morceaux[2 * m + 1] = static_cast<uint32_t>(mots[m] >> 32);
    }
  }
  ImageCle Prefixe() const {
    uint64_t mots[3] = {};
    for (int32_t m = 0; m < Mots; ++m) mots[m] = (static_cast<uint64_t>(Morceaux[2 * m + 1]) << 32) | Morceaux[2 * m];
    return ImageCle(mots[0], mots[1], mots[2]);
  }
};
// In a tree without prefixes, the element alone.
template <>
struct CleEtPrefixe<0> {
  uint32_t Valeur;
  CleEtPrefixe() = default;
  CleEtPrefixe(uint32_t AValeur, ImageCle) : Valeur(AValeur) {}
  ImageCle Prefixe() const { return ImageCle(); }
};
// These checks tie the layouts to the record size chosen in InitTrans; a new field in the
// structures above would be caught here.
static_assert(sizeof(DonneesOpValeur<CleEtPrefixe<0>>) == sizeof(DonneesOpValeur<uint32_t>));
static_assert(sizeof(DonneesOpValeur<CleEtPrefixe<1>>) == 16);
static_assert(sizeof(DonneesOpValeur<CleEtPrefixe<2>>) == 24);
static_assert(sizeof(DonneesOpValeur<CleEtPrefixe<3>>) == 32);

// Calls AF with the number of words of a tree's prefixes (0 to 3) as a constant.
template <class F>
decltype(auto) SelonMotsPrefixe(int32_t AMots, F&& AF) {
  // Turns a number known at run time into a type, so that AF can use it as a template argument.
  // Because of decltype(auto), AF must return the same type in all four cases.
  switch (AMots) {
    case 3: return AF(std::integral_constant<int32_t, 3>{});
    case 2: return AF(std::integral_constant<int32_t, 2>{});
    case 1: return AF(std::integral_constant<int32_t, 1>{});
    default: return AF(std::integral_constant<int32_t, 0>{});
  }
}
}  // namespace

BTreeSet::BTreeSet(int32_t ADegre, NodeComparer AComparer) : FDegre(ADegre) {
  assert(ADegre >= 2);
  // The usual bounds of a B-tree of degree d: degree 2 allows 1 to 3 keys per node. A full node of
  // 2d - 1 keys splits into two of d - 1 around the middle one.
  FParams.minkeys = ADegre - 1;
  FParams.maxkeys = 2 * ADegre - 1;
  FParams.comparer = AComparer;
  CreerAllocateurs(ADegre);
  root = FParams.allocLeaf();
}

// Node sizes depend on the degree and on the number of prefix words, so this runs after
// motsPrefixe is set. It replaces both allocators, which frees the nodes they held: the caller
// must make a new root afterwards.
void BTreeSet::CreerAllocateurs(int32_t ADegre) {
  FParams.innerSize = TreeParams::TailleInterne(ADegre, FParams.motsPrefixe);
  FParams.leafSize = TreeParams::TailleFeuille(ADegre, FParams.motsPrefixe);
  FAllocInner = std::make_unique<TAllocNodes>(FParams.innerSize, NbNoeudsPremierBloc);
  FAllocLeaf = std::make_unique<TAllocNodes>(FParams.leafSize, NbNoeudsPremierBloc);
  FParams.FAllocInner = FAllocInner.get();
  FParams.FAllocLeaf = FAllocLeaf.get();
}

void BTreeSet::ActiverPrefixes(NodePrefixer APrefixer, int32_t AMots) {
  // Prefixes change the layout of the nodes, so they can be turned on only while the tree is empty
  // and no saved tree exists.
  assert(Count() == 0 && !FJournal && APrefixer && AMots >= 1 && AMots <= 3);
  FParams.prefixer = APrefixer;
  FParams.motsPrefixe = AMots;
  CreerAllocateurs(FDegre);
  root = FParams.allocLeaf();
}

BTreeSet::~BTreeSet() {
  // Every node, saved trees included, lives in the two allocators: releasing
  // their blocks releases everything at once.
  FDestruction = true;
  // The journal may hand saved trees back to LibererArbre as it goes. The flag makes that call do
  // nothing, which avoids walking trees whose blocks are about to be released.
  FJournal.reset();
}

bool BTreeSet::Add(uint32_t AValue) {
  // When the value is absent, the reference marks the place where it belongs, so one search serves
  // both the test and the insertion.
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
  // Three ways to search: by number when there is no comparison function, by prefix backed by the
  // comparison when prefixes can be used, and by comparison alone otherwise. FindNodeRef makes the
  // same choice, and the two must agree.
  if (!FParams.comparer) return btree::Contains(root, SearcherNumerique{AValue});
  // The element of the tree comes first and the one sought second; swapping them would reverse the
  // direction of the descent.
  const auto chercheur = [this, AValue](uint32_t AK) { return FParams.comparer(AK, AValue); };
  if (FParams.prefixer && PrefixesUtilisables()) {
    return btree::Contains(root, SearcherPrefixe{FParams.prefixer(AValue), chercheur, FParams.OctetsDescente()});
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
    return btree::FindRef(root, SearcherPrefixe{FParams.prefixer(AValue), chercheur, FParams.OctetsDescente()});
  }
  return btree::FindRef(root, chercheur);
}

LeafNodeRef BTreeSet::FindNodeRef(const NodeSearcher& ASearcher) const { return btree::FindRef(root, ASearcher); }

// The caller supplies the prefix of what it seeks. It must agree with the order ASearcher follows,
// as both guide the same descent.
LeafNodeRef BTreeSet::FindNodeRef(const NodeSearcher& ASearcher, ImageCle APrefix) const {
  if (FParams.prefixer && PrefixesUtilisables())
    return btree::FindRef(root, SearcherPrefixe{APrefix, ASearcher, FParams.OctetsDescente()});
  return btree::FindRef(root, ASearcher);
}

LeafNodeRef BTreeSet::FindNodeRefImage(ImageCle APrefix) const {
  if (FParams.prefixer && PrefixesUtilisables())
    return btree::FindRef(root, SearcherImage{APrefix, FParams.OctetsDescente()});
  // Without usable prefixes an image cannot be located, so the answer is the start of the leftmost
  // leaf, marked as not found.
  Node* n = root;
  while (!n->isLeaf()) n = n->children[0];
  return LeafNodeRef{n, 0, false};
}

LeafNodeRef BTreeSet::FindNThElementNodeRef(int32_t AN) const { return btree::FindNThRef(root, AN); }

LeafNodeRef BTreeSet::FindNThRefForInsert(int32_t AN, bool AIsLast) const {
  return btree::FindNThRefForInsert(root, AN, AIsLast);
}

LeafNodeRef BTreeSet::FindLastRefForInsert() const { return btree::FindLastRefForInsert(root); }

void BTreeSet::InsertAtRef(uint32_t AValue, const LeafNodeRef& ARef) {
  // The prefix first: when it cannot be made, nothing has changed.
  const ImageCle prefixe = FParams.prefixer ? FParams.prefixer(AValue) : ImageCle();
  BeforeModify();
  // The rank is only worth computing when the level still records.
  if (FJournal && FJournal->TransactionCourante()->FullBackup == nullptr) {
    // The inverse of an insertion is a deletion at the same rank. The rank is taken before the
    // tree changes, while the reference is still valid.
    FJournal->AddOp(opDel, ARef.GetOrder(Count()), AValue);
  }
  InsererSansJournal(AValue, prefixe, ARef);
}

void BTreeSet::DeleteAtRef(const LeafNodeRef& ARef) {
  if (!ARef.found) return;
  BeforeModify();
  if (FJournal && FJournal->TransactionCourante()->FullBackup == nullptr) {
    // The element and its prefix are read from the node before the removal overwrites them.
    SelonMotsPrefixe(FParams.motsPrefixe, [&](auto AMots) {
      FJournal->AddOp(opInsert, ARef.GetOrder(Count()),
                      CleEtPrefixe<AMots>(ARef.Value(), ARef.node->prefix(ARef.index)));
    });
  }
  SupprimerSansJournal(ARef);
}

void BTreeSet::InsererSansJournal(uint32_t AValue, ImageCle APrefix, const LeafNodeRef& ARef) {
  btree::InsertAt(FParams, root, AValue, APrefix, ARef);
}

void BTreeSet::SupprimerSansJournal(const LeafNodeRef& ARef) {
  btree::DeleteAt(FParams, ARef);
  // A deletion can merge the last two children of the root and leave it without a key; the root is
  // then replaced so that the tree loses a level.
  btree::ShrinkRoot(FParams, root);
}

void BTreeSet::LibererArbre(void* ARoot) {
  if (!FDestruction && ARoot != nullptr) btree::ReleaseTree(FParams, static_cast<Node*>(ARoot));
}

// There are three cases. If the transaction level has no full backup yet, the whole tree passes to
// the journal and is not freed. If it has one, that backup is enough for a rollback and the
// current nodes are released. Without a journal, both allocators are emptied at once.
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
  // Needed in all three cases, since the old root now belongs to the journal or has been freed.
  root = FParams.allocLeaf();
}

void BTreeSet::InitTrans() {
  if (!FJournal) {
    // Records of the removals' size, never below the journal's own 16 bytes.
    FJournal = std::make_unique<TJournalRollbackTree>(SelonMotsPrefixe(FParams.motsPrefixe, [](auto AMots) {
      return static_cast<int32_t>(std::max(sizeof(DonneesOpValeur<CleEtPrefixe<AMots>>), std::size_t{16}));
    }));
    // The journal knows a saved tree just as an untyped pointer, so it frees one through this
    // callback.
    FJournal->SetBackupMemFree([this](void* ARoot) { LibererArbre(ARoot); });
  }
  FJournal->InitNewTrans();
}

void BTreeSet::Commit() {
  if (!FJournal) LeverAucuneTransactionOuverte();
  // Committing the outermost level makes the changes final and drops the journal with its saved
  // trees. An inner level is handed to the journal, as an outer rollback may still have to undo
  // it.
  if (FJournal->NbTrans() == 1) {
    FJournal.reset();
  } else {
    FJournal->CommitTransInterne();
  }
}

void BTreeSet::Rollback() {
  if (!FJournal) LeverAucuneTransactionOuverte();
  BeforeModify();
  // The journal is taken out of the member while its records are applied, and put back at the end
  // if outer levels remain open.
  std::unique_ptr<TJournalRollbackTree> journal = std::move(FJournal);
  // A recorded rank is valid for the tree as it stood at that operation, so the inverses have to
  // run from the newest to the oldest.
  journal->RollbackTrans([this, &journal](TypeOpRollback& AOp) {
    switch (AOp.Genre) {
      case opInsert: {  // an element was removed: it goes back at its rank
        SelonMotsPrefixe(FParams.motsPrefixe, [&](auto AMots) {
          const auto d = AOp.Donnees<DonneesOpValeur<CleEtPrefixe<AMots>>>();
          InsererSansJournal(d.Valeur.Valeur, d.Valeur.Prefixe(), btree::FindNThRef(root, d.Position));
        });
        break;
      }
      case opDel:  // an element was inserted
        // The rank alone is enough to find the element; the recorded value is not used.
        SupprimerSansJournal(btree::FindNThRef(root, AOp.Donnees<DonneesOpValeur<uint32_t>>().Position));
        break;
      case opRestore: {
        const auto d = AOp.Donnees<DonneesOpRestore>();
        // A negative count means that there is no tree to put back.
        if (d.Count < 0) break;
        // The tree built since the backup is released before the saved one takes its place. The
        // journal is then told, because the saved tree is live again and must not be freed as a
        // backup.
        btree::ReleaseTree(FParams, root);
        root = static_cast<Node*>(d.Bloc);
        journal->BackupRestaure(&AOp);
        break;
      }
      // The operations of this class record insertions, deletions and whole trees, so these two
      // kinds need no action.
      case opMove:
      case opSet: break;
    }
  });
  if (journal->NbTrans() > 0) FJournal = std::move(journal);
}

}  // namespace orv
