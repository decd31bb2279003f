/*
 * Keeps a counted B+ tree balanced and answers its rank queries. InsertAt puts a key into a leaf,
 * raises the sizes up to the root, then splits overfull nodes upwards; DeleteAt does the reverse,
 * borrowing from or merging with siblings, and leaves a keyless root to ShrinkRoot. Separators are
 * copies of the smallest leaf key on their right, so a change at the head of a leaf is carried to
 * the ancestor holding that copy. Rank searches and GetOrder rely on the sizes being exact at
 * every level.
 */
#include "foundation/containers/BTreeNode.h"

namespace orv {

namespace {

// Sizes of the children of one node are read one after the other; asking for
// them all at once lets the memory system fetch them in parallel.
inline void PrechargerEnfants(const Node* ANode, int32_t ADebut, int32_t AFin) {
  for (int32_t i = ADebut; i < AFin; ++i) __builtin_prefetch(&ANode->children[i]->size);
}

// ANode must have a parent that lists it among its children: the scan has no other stop.
int32_t IndexDansParent(const Node* ANode) {
  Node* const* enfants = ANode->pParent->children;
  int32_t i = 0;
  while (enfants[i] != ANode) ++i;
  return i;
}

// The smallest element below ANode became AValue: the separator that holds it
// is in the first ancestor of which the path is not the leftmost child.
void MettreAJourCleAncetre(Node* ANode, uint32_t AValue, ImageCle APrefix) {
  // When each step up is a leftmost child, ANode begins the whole tree: no separator holds its
  // smallest key and nothing is written.
  for (Node* n = ANode; n->pParent != nullptr; n = n->pParent) {
    if (n->pParent->children[0] != n) {
      n->pParent->setKey(IndexDansParent(n) - 1, AValue, APrefix);
      return;
    }
  }
}

const Node* FeuilleLaPlusAGauche(const Node* ANode) {
  while (!ANode->isLeaf()) ANode = ANode->children[0];
  return ANode;
}

const Node* FeuilleLaPlusADroite(const Node* ANode) {
  while (!ANode->isLeaf()) ANode = ANode->children[ANode->keysCount];
  return ANode;
}

// Descends to the element of 0-based rank ARang below ANode, walking the
// children from the nearer end.
const Node* Descendre(const Node* ANode, int32_t& ARang) {
  // Needs 0 <= ARang < size, since the scans over the children have no other bound. On return
  // ARang is the index within the leaf.
  while (!ANode->isLeaf()) {
    const int32_t nbEnfants = ANode->keysCount + 1;
    PrechargerEnfants(ANode, 0, nbEnfants);
    if (ARang < ANode->size / 2) {
      for (int32_t i = 0;; ++i) {
        const Node* enfant = ANode->children[i];
        if (ARang < enfant->size) {
          ANode = enfant;
          break;
        }
        ARang -= enfant->size;
      }
    } else {
      // With children of 50, 30 and 20 elements and ARang 70, 29 elements come after. The last
      // child takes 20 of them, leaving 9, which is less than 30, so the middle child is entered
      // with rank 30 - 1 - 9 = 20.
      int32_t apres = ANode->size - 1 - ARang;  // elements after the one searched
      for (int32_t i = nbEnfants - 1;; --i) {
        const Node* enfant = ANode->children[i];
        if (apres < enfant->size) {
          ARang = enfant->size - 1 - apres;
          ANode = enfant;
          break;
        }
        apres -= enfant->size;
      }
    }
  }
  return ANode;
}

// Brings AX back to minkeys by moving one key over from a sibling with some to spare, which ends
// the work, or by merging, which takes a key from the parent and may leave that one short in turn.
// The root is exempt from the minimum. The parent's size never changes here, as elements only move
// between its children.
void Reequilibrer(const TreeParams& AParams, Node* AX) {
  while (AX->pParent != nullptr && AX->keysCount < AParams.minkeys) {
    Node* P = AX->pParent;
    const int32_t ix = IndexDansParent(AX);
    Node* gauche = ix > 0 ? P->children[ix - 1] : nullptr;
    Node* droite = ix < P->keysCount ? P->children[ix + 1] : nullptr;
    // A leaf left without any key (degree 2) takes its new smallest element
    // from the right: its separator must follow.
    const bool feuilleVide = AX->isLeaf() && AX->keysCount == 0;

    if (gauche != nullptr && gauche->keysCount > AParams.minkeys) {
      if (AX->isLeaf()) {
        const ImageCle prefixe = gauche->prefix(gauche->keysCount - 1);
        const uint32_t cle = gauche->removeKey(gauche->keysCount - 1);
        --gauche->size;
        AX->InsertKey(cle, 0, prefixe);
        ++AX->size;
        P->setKey(ix - 1, cle, prefixe);
      } else {
        // Taken before removeKey, which lowers keysCount and with it the index of the last child.
        Node* enfant = gauche->children[gauche->keysCount];
        const ImageCle prefixeMontant = gauche->prefix(gauche->keysCount - 1);
        const uint32_t cleMontante = gauche->removeKey(gauche->keysCount - 1);
        gauche->size -= enfant->size;
        std::memmove(AX->children + 1, AX->children, (AX->keysCount + 1) * sizeof(Node*));
        AX->children[0] = enfant;
        enfant->pParent = AX;
        // Inner keys rotate through the parent: the old separator comes down in front of AX's
        // keys, because it bounds the child just moved from AX's former first one, and the left
        // sibling's last key goes up in its place.
        AX->InsertKey(P->keys()[ix - 1], 0, P->prefix(ix - 1));
        AX->size += enfant->size;
        P->setKey(ix - 1, cleMontante, prefixeMontant);
      }
      return;
    }

    if (droite != nullptr && droite->keysCount > AParams.minkeys) {
      if (AX->isLeaf()) {
        const ImageCle prefixe = droite->prefix(0);
        const uint32_t cle = droite->removeKey(0);
        --droite->size;
        AX->setKey(AX->keysCount++, cle, prefixe);
        ++AX->size;
        // The right sibling has lost its smallest key, so the separator takes the next one.
        P->setKey(ix, droite->keys()[0], droite->prefix(0));
        if (feuilleVide) MettreAJourCleAncetre(AX, cle, prefixe);
      } else {
        Node* enfant = droite->children[0];
        std::memmove(droite->children, droite->children + 1, droite->keysCount * sizeof(Node*));
        const ImageCle prefixeMontant = droite->prefix(0);
        const uint32_t cleMontante = droite->removeKey(0);
        droite->size -= enfant->size;
        AX->setKey(AX->keysCount++, P->keys()[ix], P->prefix(ix));
        AX->children[AX->keysCount] = enfant;
        enfant->pParent = AX;
        AX->size += enfant->size;
        P->setKey(ix, cleMontante, prefixeMontant);
      }
      return;
    }

    // The right-end leaf may hold fewer than the minimum: a sibling at the minimum or below merges.
    if (gauche != nullptr && gauche->keysCount <= AParams.minkeys) {
      // Here AX is the right-hand node and is released by the merge; only P may be used
      // afterwards. An empty leaf needs no separator update, since its separator disappears with
      // it.
      P->MergeChildren(AParams, ix - 1);
    } else if (droite != nullptr && droite->keysCount <= AParams.minkeys) {
      P->MergeChildren(AParams, ix);
      if (feuilleVide) MettreAJourCleAncetre(AX, AX->keys()[0], AX->prefix(0));
    } else {
      // Reached only when AX has no sibling at all, as a sibling either lends a key or merges.
      return;
    }
    AX = P;
  }
}

}  // namespace

// Splits the overfull child AIndex, its right part going to a new node at AIndex + 1. With minkeys
// 31, a leaf of 64 keys becomes 32 and 32; an inner node of 64 keys keeps 32, sends one up and
// gives 31 away. This node may itself end with maxkeys + 1 keys, for which the blocks have room;
// the caller then splits it.
void Node::SplitChild(const TreeParams& AParams, int32_t AIndex, bool AFeuilleAuBout) {
  Node* C = children[AIndex];
  // A leaf overflowing at the far right end by its greatest key stays full: keys arriving in order
  // then fill their leaves instead of leaving each one half empty.
  const int32_t d = AFeuilleAuBout && C->isLeaf() ? AParams.maxkeys : AParams.minkeys + 1;
  Node* N = C->isLeaf() ? AParams.allocLeaf() : AParams.allocInner();
  N->pParent = this;
  N->pLeft = C;
  N->pRight = C->pRight;
  if (C->pRight != nullptr) C->pRight->pLeft = N;
  C->pRight = N;

  uint32_t cleMontante;
  ImageCle prefixeMontant;
  if (C->isLeaf()) {
    N->keysCount = C->keysCount - d;
    N->copyKeys(0, C, d, N->keysCount);
    N->size = N->keysCount;
    C->keysCount = d;
    C->size = d;
    // A leaf key stays in its leaf and the parent gets a copy, whereas an inner key leaves its
    // node for the parent.
    cleMontante = N->keys()[0];
    prefixeMontant = N->prefix(0);
  } else {
    cleMontante = C->keys()[d];
    prefixeMontant = C->prefix(d);
    N->keysCount = C->keysCount - d - 1;
    N->copyKeys(0, C, d + 1, N->keysCount);
    std::memcpy(N->children, C->children + d + 1, (N->keysCount + 1) * sizeof(Node*));
    int32_t deplaces = 0;
    for (int32_t i = 0; i <= N->keysCount; ++i) {
      N->children[i]->pParent = N;
      deplaces += N->children[i]->size;
    }
    N->size = deplaces;
    C->size -= deplaces;
    C->keysCount = d;
  }

  moveKeys(AIndex + 1, AIndex, keysCount - AIndex);
  std::memmove(children + AIndex + 2, children + AIndex + 1, (keysCount - AIndex) * sizeof(Node*));
  setKey(AIndex, cleMontante, prefixeMontant);
  children[AIndex + 1] = N;
  ++keysCount;
}

void Node::MergeChildren(const TreeParams& AParams, int32_t AIndex) {
  Node* M = children[AIndex];
  Node* R = children[AIndex + 1];
  // Read before removeKey, which shifts the following prefixes over it.
  const ImageCle prefixeDescendant = prefix(AIndex);
  const uint32_t cleDescendante = removeKey(AIndex);
  std::memmove(children + AIndex + 1, children + AIndex + 2, (keysCount - AIndex) * sizeof(Node*));
  M->pRight = R->pRight;
  if (R->pRight != nullptr) R->pRight->pLeft = M;

  if (M->isLeaf()) {
    M->copyKeys(M->keysCount, R, 0, R->keysCount);
    M->keysCount += R->keysCount;
    M->size = M->keysCount;
  } else {
    Node** enfants = M->children + M->keysCount + 1;
    std::memcpy(enfants, R->children, (R->keysCount + 1) * sizeof(Node*));
    for (int32_t i = 0; i <= R->keysCount; ++i) enfants[i]->pParent = M;
    // An inner separator comes down between the two key runs, as the bound of R's first child. In
    // a leaf merge it is dropped, being only a copy of a key that R holds.
    M->setKey(M->keysCount, cleDescendante, prefixeDescendant);
    M->copyKeys(M->keysCount + 1, R, 0, R->keysCount);
    M->keysCount += R->keysCount + 1;
    M->size += R->size;
  }
  R->keysCount = -1;
  AParams.release(R);
}

void Node::GetItems(std::vector<uint32_t>& AItems) const {
  AItems.reserve(AItems.size() + size);
  // The walk runs to the end of the leaf chain, not of the subtree: called on a root, it appends
  // the whole set.
  for (const Node* feuille = FeuilleLaPlusAGauche(this); feuille != nullptr; feuille = feuille->pRight) {
    AItems.insert(AItems.end(), feuille->keys(), feuille->keys() + feuille->keysCount);
  }
}

uint32_t Node::GetMin() const {
  const Node* feuille = FeuilleLaPlusAGauche(this);
  return feuille->keysCount > 0 ? feuille->keys()[0] : 0;
}

uint32_t Node::GetMax() const {
  const Node* feuille = FeuilleLaPlusADroite(this);
  return feuille->keysCount > 0 ? feuille->keys()[feuille->keysCount - 1] : 0;
}

uint32_t Node::FindNThElement(int32_t AN) const {
  if (AN < 1 || AN > size) return 0;
  if (AN == size) return GetMax();
  int32_t rang = AN - 1;
  const Node* feuille = Descendre(this, rang);
  return feuille->keys()[rang];
}

void LeafNodeRef::PrechargerApres(const Node* AFeuille) {
  // Walks are sequential: the leaf after next is fetched while this one is
  // read (the next one was asked for at the previous step).
  if (const Node* suivante = AFeuille->pRight) {
    if (const Node* apres = suivante->pRight) {
      const auto* octets = reinterpret_cast<const char*>(apres);
      // The length is estimated from AFeuille's key count, because reading that of the leaf being
      // fetched would wait for the very memory asked for.
      for (int32_t decalage = 0; decalage < static_cast<int32_t>(sizeof(Node)) + AFeuille->keysCount * 4;
           decalage += 64) {
        __builtin_prefetch(octets + decalage);
      }
    }
  }
}

int32_t LeafNodeRef::GetOrder(int32_t ARootSize) const {
  // In the last leaf everything outside it comes before: with 100 elements, 10 of them in this
  // leaf, index 3 has rank 94 and the place past the end has rank 101.
  if (node->pLeft != nullptr && node->pRight == nullptr) return ARootSize - node->size + index + 1;
  // Elements before the place: at each level, those of the siblings on the
  // left, counted from the nearer end of the parent.
  int32_t ordre = index + 1;
  for (const Node* n = node; n->pParent != nullptr; n = n->pParent) {
    const Node* P = n->pParent;
    const int32_t ix = IndexDansParent(n);
    if (ix <= P->keysCount / 2) {
      PrechargerEnfants(P, 0, ix);
      for (int32_t i = 0; i < ix; ++i) ordre += P->children[i]->size;
    } else {
      PrechargerEnfants(P, ix, P->keysCount + 1);
      // Child ix is subtracted too, leaving only what lies to its left: for sizes 50, 30, 20 and
      // ix 2, 100 - 20 = 80.
      int32_t avant = P->size;
      for (int32_t i = ix; i <= P->keysCount; ++i) avant -= P->children[i]->size;
      ordre += avant;
    }
  }
  return ordre;
}

namespace btree {

void InsertAt(const TreeParams& AParams, Node*& ARoot, uint32_t AValue, ImageCle APrefix, const LeafNodeRef& ARef) {
  Node* L = ARef.node;
  L->InsertKey(AValue, ARef.index, APrefix);
  for (Node* n = L; n != nullptr; n = n->pParent) ++n->size;
  // A place found by rank can be index 0 of a leaf that is not the first; its separator must then
  // come down to the new key, or searches for that key would turn left of it.
  if (ARef.index == 0 && L->pParent != nullptr) MettreAJourCleAncetre(L, AValue, APrefix);

  // The greatest key, added to the right-end leaf.
  bool auBout = L->pRight == nullptr && ARef.index == L->keysCount - 1;
  Node* n = L;
  // ARef is not adjusted by a split: an element inserted at index 40 of a leaf cut at 32 ends up
  // at index 8 of the new leaf.
  while (n->keysCount > AParams.maxkeys) {
    if (n->pParent == nullptr) {
      Node* racine = AParams.allocInner();
      racine->children[0] = n;
      // Set here because SplitChild does not touch the size of the node it works on.
      racine->size = n->size;
      n->pParent = racine;
      ARoot = racine;
    }
    Node* P = n->pParent;
    P->SplitChild(AParams, IndexDansParent(n), auBout);
    auBout = false;
    n = P;
  }
}

void DeleteAt(const TreeParams& AParams, const LeafNodeRef& ARef) {
  if (!ARef.found) return;
  Node* L = ARef.node;
  L->removeKey(ARef.index);
  for (Node* n = L; n != nullptr; n = n->pParent) --n->size;
  // A separator still equal to the removed key would make FindRef and Contains report it as
  // present. A leaf left empty has no key to give yet, so Reequilibrer sees to it.
  if (ARef.index == 0 && L->pParent != nullptr && L->keysCount > 0) {
    MettreAJourCleAncetre(L, L->keys()[0], L->prefix(0));
  }
  Reequilibrer(AParams, L);
}

void ShrinkRoot(const TreeParams& AParams, Node*& ARoot) {
  while (!ARoot->isLeaf() && ARoot->keysCount == 0) {
    Node* ancienne = ARoot;
    ARoot = ancienne->children[0];
    // The climbs towards the root stop at a null parent, so the new root must not keep its link to
    // the released node.
    ARoot->pParent = nullptr;
    ancienne->keysCount = -1;
    AParams.releaseInner(ancienne);
  }
}

void ReleaseTree(const TreeParams& AParams, Node* ARoot) {
  if (!ARoot->isLeaf()) {
    // Children go first, because their pointers lie in the parent's own block.
    for (int32_t i = 0; i <= ARoot->keysCount; ++i) ReleaseTree(AParams, ARoot->children[i]);
  }
  AParams.release(ARoot);
}

LeafNodeRef FindNThRef(Node* ARoot, int32_t AN) {
  if (AN > ARoot->size) {
    Node* feuille = const_cast<Node*>(FeuilleLaPlusADroite(ARoot));
    // For 100 elements and a last leaf of 10, AN 101 gives index 10, just past the last key, and
    // AN 103 gives 12, from which GetOrder finds 103 again. An empty tree gives index 0 for AN 1.
    return LeafNodeRef{feuille, AN + feuille->size - ARoot->size - 1, false};
  }
  if (AN < 1) return LeafNodeRef{ARoot, -1, false};
  if (AN == ARoot->size) {
    Node* feuille = const_cast<Node*>(FeuilleLaPlusADroite(ARoot));
    return LeafNodeRef{feuille, feuille->keysCount - 1, true};
  }
  int32_t rang = AN - 1;
  Node* feuille = const_cast<Node*>(Descendre(ARoot, rang));
  return LeafNodeRef{feuille, rang, true};
}

LeafNodeRef FindNThRefForInsert(Node* ARoot, int32_t AN, bool AIsLast) {
  if (!AIsLast) return FindNThRef(ARoot, AN);
  // Just after element N - 1; with no such element, before the first one
  // (never a place in an inner root).
  if (AN - 1 < 1) return LeafNodeRef{const_cast<Node*>(FeuilleLaPlusAGauche(ARoot)), 0, false};
  LeafNodeRef ref = FindNThRef(ARoot, AN - 1);
  // The place stays in the leaf of element N - 1, even past its last key, where the search without
  // AIsLast would give index 0 of the next leaf.
  ++ref.index;
  return ref;
}

LeafNodeRef FindLastRefForInsert(Node* ARoot) {
  Node* feuille = const_cast<Node*>(FeuilleLaPlusADroite(ARoot));
  // InsertAt recognises this place as the right end and splits the leaf so that it stays full.
  return LeafNodeRef{feuille, feuille->keysCount, false};
}

}  // namespace btree

}  // namespace orv
