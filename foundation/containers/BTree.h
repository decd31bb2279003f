// Ordered set of 32-bit keys in a counted B+ tree: the sorted indexes of the
// in-memory tables (article numbers ordered numerically or by a comparer of
// the index). Besides insertion, removal and membership it finds the N-th
// element and the rank of an element in logarithmic time, walks in order
// through leaf references, and takes part in nested transactions that can be
// committed or rolled back. A set belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/BTreeNode.h"
#include "foundation/object/JournalRollback.h"

namespace orv {

// The tree's rollback journal: inverse operations carry a rank and a value
// (with its prefix, of ATailleOp bytes in all); a clear keeps the former root
// as the level's full backup.
class TJournalRollbackTree : public TJournalRollback {
public:
  explicit TJournalRollbackTree(int32_t ATailleOp = 16) : TJournalRollback(ATailleOp) {}
  void AddClearRestore(int32_t ACount, Node* ARoot) { AjouterFullBackup(ACount, 0, ARoot); }
};

class BTreeSet {
public:
  static constexpr int32_t DegreParDefaut = 32;

  // Without a comparer, keys are ordered as unsigned numbers.
  explicit BTreeSet(int32_t ADegre = DegreParDefaut, NodeComparer AComparer = {});
  virtual ~BTreeSet();
  BTreeSet(const BTreeSet&) = delete;
  BTreeSet& operator=(const BTreeSet&) = delete;

  int32_t Count() const { return root->size; }
  // False when already present.
  bool Add(uint32_t AValue);
  // False when absent.
  bool Remove(uint32_t AValue);
  bool Contains(uint32_t AValue) const;
  std::vector<uint32_t> GetItems() const;
  // The key of 1-based rank N; 0 outside 1 .. Count.
  uint32_t FindNThElement(int32_t AN) const;

  // The place of the value, or where it would be inserted (found false).
  LeafNodeRef FindNodeRef(uint32_t AValue) const;
  // The same for a descent driven by a searcher of the caller's.
  LeafNodeRef FindNodeRef(const NodeSearcher& ASearcher) const;
  // The same, the searched key's prefix deciding where it differs from the
  // stored ones (in a tree with prefixes; the searcher alone otherwise).
  LeafNodeRef FindNodeRef(const NodeSearcher& ASearcher, ImageCle APrefix) const;
  // The first place whose prefix is not below APrefix (found false), in a tree with prefixes
  // usable now; the first place otherwise.
  LeafNodeRef FindNodeRefImage(ImageCle APrefix) const;

  // Gives the keys prefixes (see BTreeNode.h) of AMots words (1 to 3), from
  // now on computed by APrefixer at every insertion; only on an empty set
  // outside transactions. APrefixer must keep the order of the comparer: a
  // smaller prefix for a smaller key, equal prefixes for equal keys.
  void ActiverPrefixes(NodePrefixer APrefixer, int32_t AMots = 1);
  bool AvecPrefixes() const { return static_cast<bool>(FParams.prefixer); }
  // The place of rank N: N = Count + 1 gives the place after the greatest
  // element (found false), N < 1 no place (index -1).
  LeafNodeRef FindNThElementNodeRef(int32_t AN) const;
  // The place where an element of rank N goes; with AIsLast, just after
  // element N - 1.
  LeafNodeRef FindNThRefForInsert(int32_t AN, bool AIsLast) const;
  // The place after the greatest element (loading from a sorted list).
  LeafNodeRef FindLastRefForInsert() const;
  // 1-based rank of a place.
  int32_t GetOrder(const LeafNodeRef& ARef) const { return ARef.GetOrder(Count()); }

  // Inserts at a place obtained from one of the Find operations, which the
  // caller guarantees keeps the order.
  void InsertAtRef(uint32_t AValue, const LeafNodeRef& ARef);
  // Removes the element at a found place (nothing when not found).
  void DeleteAtRef(const LeafNodeRef& ARef);

  // Inside a transaction the old tree is kept for a rollback, once per level.
  void Clear();

  void InitTrans();
  void Commit();
  void Rollback();
  int32_t NbTransactions() const { return FJournal ? FJournal->NbTrans() : 0; }

protected:
  // Called before every change (insertion, removal, Clear, Rollback).
  virtual void BeforeModify() {}
  // Whether the stored prefixes may decide a search now (they always go
  // along with their keys).
  virtual bool PrefixesUtilisables() const { return true; }

private:
  void InsererSansJournal(uint32_t AValue, ImageCle APrefix, const LeafNodeRef& ARef);
  void CreerAllocateurs(int32_t ADegre);
  void SupprimerSansJournal(const LeafNodeRef& ARef);
  void LibererArbre(void* ARoot);

  Node* root = nullptr;
  std::unique_ptr<TAllocNodes> FAllocInner;
  std::unique_ptr<TAllocNodes> FAllocLeaf;
  TreeParams FParams;
  int32_t FDegre = 0;
  std::unique_ptr<TJournalRollbackTree> FJournal;
  bool FDestruction = false;
};

}  // namespace orv
