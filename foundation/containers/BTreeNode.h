// Nodes of the counted B+ tree behind the sorted indexes of the in-memory
// tables. A node is a fixed-size block from one of two block allocators: the
// header, then room for 2d keys, in a tree with prefixes the first words of
// 2d prefixes, for an inner node 2d + 1 children, then, in a tree whose
// prefixes have two or three words, their second words, then their third ones:
// what a descent reads of a node lies in one stretch at the same place in every
// node. Every node counts the elements below it (rank queries), and every level
// is one doubly linked chain (in-order walks through leaf references).
//
// A prefix is an image of a key kept beside it (one 64-bit word, or two or
// three in a tree whose images have them), so that most probes of a descent are decided
// within the node instead of reaching the key's article: a smaller prefix
// means a smaller key. Every move of a key moves its prefix; a separator
// carries the prefix of the leaf key it copies.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "foundation/object/AllocateurParBloc.h"

namespace orv {

// A function bound to its context (an index and its articles, a searched
// key): a plain pointer pair, cheap to call.
template <class Signature>
class TMethodeLiee;

template <class R, class... A>
class TMethodeLiee<R(A...)> {
public:
  using Fonction = R (*)(const void* AContexte, A... AArgs);

  constexpr TMethodeLiee() = default;
  constexpr TMethodeLiee(Fonction AFonction, const void* AContexte) : FFonction(AFonction), FContexte(AContexte) {}

  // Binds a callable object that outlives the binding.
  template <class F>
  static TMethodeLiee De(const F& AObjet) {
    return TMethodeLiee([](const void* AC, A... AA) -> R { return (*static_cast<const F*>(AC))(AA...); }, &AObjet);
  }
  // Binds a member function of an object that outlives the binding.
  template <auto Methode, class C>
  static TMethodeLiee DeMethode(C& AObjet) {
    return TMethodeLiee(
        [](const void* AC, A... AA) -> R { return (const_cast<C*>(static_cast<const C*>(AC))->*Methode)(AA...); },
        &AObjet);
  }

  R operator()(A... AArgs) const { return FFonction(FContexte, AArgs...); }
  explicit operator bool() const { return FFonction != nullptr; }

private:
  Fonction FFonction = nullptr;
  const void* FContexte = nullptr;
};

// The prefix of a key: its words compared in order (the words a tree's images
// do not have are 0).
struct ImageCle {
  uint64_t Haut = 0;
  uint64_t Bas = 0;
  uint64_t Fin = 0;

  constexpr ImageCle() = default;
  constexpr ImageCle(uint64_t AHaut, uint64_t ABas = 0, uint64_t AFin = 0) : Haut(AHaut), Bas(ABas), Fin(AFin) {}
  friend constexpr bool operator==(const ImageCle& AA, const ImageCle& AB) = default;
  friend constexpr bool operator<(const ImageCle& AA, const ImageCle& AB) {
    if (AA.Haut != AB.Haut) return AA.Haut < AB.Haut;
    return AA.Bas != AB.Bas ? AA.Bas < AB.Bas : AA.Fin < AB.Fin;
  }
  friend constexpr bool operator>(const ImageCle& AA, const ImageCle& AB) { return AB < AA; }
};

// Negative, zero or positive as A sorts before, with or after B.
using NodeComparer = TMethodeLiee<int32_t(uint32_t AA, uint32_t AB)>;
// The comparison of a stored key with the key searched for (negative when
// the stored key sorts before it).
using NodeSearcher = TMethodeLiee<int32_t(uint32_t AKey)>;
// The prefix of a key (in a tree with prefixes).
using NodePrefixer = TMethodeLiee<ImageCle(uint32_t AKey)>;

// A block allocator whose blocks are handed out zero-filled. A search reads one node per level at
// a place nothing predicts: the nodes of a large tree lie in huge pages.
class TAllocNodes : public TAllocateurParBloc {
public:
  TAllocNodes(int32_t ATailleElement, int32_t ANbElemsPremierBloc)
      : TAllocateurParBloc(ATailleElement, ANbElemsPremierBloc) {
    AutoriserGrandesPages();
  }
  void* ZeroAlloc() {
    void* bloc = Allouer();
    std::memset(bloc, 0, TailleElement());
    return bloc;
  }
};

struct TreeParams;

struct Node {
  Node** children;    // nil for a leaf
  int32_t size;       // elements in the subtree
  int32_t keysCount;  // -1 on a node discarded after its children went to another
  Node* pParent;
  Node* pLeft;
  Node* pRight;
  uint64_t* prefixes;  // first words of the prefixes, nil in a tree without prefixes
  uint64_t* suites;    // second words, nil in a tree whose images have one word
  uint64_t* fins;      // third words, nil in a tree whose images have fewer

  bool isLeaf() const { return children == nullptr; }
  uint32_t* keys() { return reinterpret_cast<uint32_t*>(this + 1); }
  const uint32_t* keys() const { return reinterpret_cast<const uint32_t*>(this + 1); }
  // The prefix of key I (0 without prefixes).
  ImageCle prefix(int32_t AI) const {
    return prefixes != nullptr
               ? ImageCle(prefixes[AI], suites != nullptr ? suites[AI] : 0, fins != nullptr ? fins[AI] : 0)
               : ImageCle();
  }
  void setKey(int32_t AI, uint32_t AValue, ImageCle APrefix) {
    keys()[AI] = AValue;
    if (prefixes != nullptr) prefixes[AI] = APrefix.Haut;
    if (suites != nullptr) suites[AI] = APrefix.Bas;
    if (fins != nullptr) fins[AI] = APrefix.Fin;
  }
  // ACount keys (and prefixes) from AFrom to ATo within the node.
  void moveKeys(int32_t ATo, int32_t AFrom, int32_t ACount) {
    std::memmove(keys() + ATo, keys() + AFrom, ACount * sizeof(uint32_t));
    if (prefixes != nullptr) std::memmove(prefixes + ATo, prefixes + AFrom, ACount * sizeof(uint64_t));
    if (suites != nullptr) std::memmove(suites + ATo, suites + AFrom, ACount * sizeof(uint64_t));
    if (fins != nullptr) std::memmove(fins + ATo, fins + AFrom, ACount * sizeof(uint64_t));
  }
  // ACount keys (and prefixes) of another node of the same tree, from AFrom, to ATo.
  void copyKeys(int32_t ATo, const Node* ASource, int32_t AFrom, int32_t ACount) {
    std::memcpy(keys() + ATo, ASource->keys() + AFrom, ACount * sizeof(uint32_t));
    if (prefixes != nullptr) std::memcpy(prefixes + ATo, ASource->prefixes + AFrom, ACount * sizeof(uint64_t));
    if (suites != nullptr) std::memcpy(suites + ATo, ASource->suites + AFrom, ACount * sizeof(uint64_t));
    if (fins != nullptr) std::memcpy(fins + ATo, ASource->fins + AFrom, ACount * sizeof(uint64_t));
  }

  void InsertKey(uint32_t AValue, int32_t APosition, ImageCle APrefix = {}) {
    moveKeys(APosition + 1, APosition, keysCount - APosition);
    setKey(APosition, AValue, APrefix);
    ++keysCount;
  }
  uint32_t removeKey(int32_t APosition) {
    const uint32_t valeur = keys()[APosition];
    --keysCount;
    moveKeys(APosition, APosition + 1, keysCount - APosition);
    return valeur;
  }

  // Binary search with ASearcher; false gives the insertion place (for an
  // inner node, the child to descend into).
  template <class Searcher>
  bool Search(const Searcher& ASearcher, int32_t& AIndex) const;

  void SplitChild(const TreeParams& AParams, int32_t AIndex, bool AFeuilleAuBout = false);
  void MergeChildren(const TreeParams& AParams, int32_t AIndex);

  void GetItems(std::vector<uint32_t>& AItems) const;
  uint32_t GetMin() const;
  uint32_t GetMax() const;
  uint32_t FindNThElement(int32_t AN) const;
};
static_assert(sizeof(Node) == 64 && std::is_trivially_copyable_v<Node>);

// The parameters shared by all nodes of one tree.
struct TreeParams {
  TAllocNodes* FAllocInner = nullptr;
  TAllocNodes* FAllocLeaf = nullptr;
  int32_t innerSize = 0;
  int32_t leafSize = 0;
  int32_t minkeys = 0;
  int32_t maxkeys = 0;
  NodeComparer comparer;
  NodePrefixer prefixer;    // set in a tree with prefixes
  int32_t motsPrefixe = 0;  // words of a prefix: 0 without prefixes, 1 to 3

  // Block sizes for a degree: the keys (2d of them keep what follows
  // aligned), the first words of the prefixes, the children of an inner node,
  // the second (and third) words of the prefixes.
  static int32_t TailleFeuille(int32_t ADegre, int32_t AMotsPrefixe = 0) {
    return sizeof(Node) + 2 * ADegre * (sizeof(uint32_t) + AMotsPrefixe * sizeof(uint64_t));
  }
  static int32_t TailleInterne(int32_t ADegre, int32_t AMotsPrefixe = 0) {
    return TailleFeuille(ADegre, AMotsPrefixe) + (2 * ADegre + 1) * sizeof(Node*);
  }
  // The bytes from a node's start that a descent may read in it, leaf or
  // inner node alike: header, keys, first words, then the children of an
  // inner node or the second words of a leaf.
  int32_t OctetsDescente() const {
    const int32_t capacite = maxkeys + 1;
    return static_cast<int32_t>(sizeof(Node)) + capacite * static_cast<int32_t>(sizeof(uint32_t)) +
           (motsPrefixe > 0 ? capacite * static_cast<int32_t>(sizeof(uint64_t)) : 0) +
           (capacite + 1) * static_cast<int32_t>(sizeof(Node*));
  }

  Node* allocLeaf() const {
    Node* n = ::new (FAllocLeaf->ZeroAlloc()) Node{};
    if (motsPrefixe > 0) {
      n->prefixes = reinterpret_cast<uint64_t*>(n->keys() + maxkeys + 1);
      if (motsPrefixe > 1) n->suites = n->prefixes + maxkeys + 1;
      if (motsPrefixe > 2) n->fins = n->suites + maxkeys + 1;
    }
    return n;
  }
  Node* allocInner() const {
    Node* n = ::new (FAllocInner->ZeroAlloc()) Node{};
    if (motsPrefixe == 0) {
      n->children = reinterpret_cast<Node**>(n->keys() + maxkeys + 1);
      return n;
    }
    n->prefixes = reinterpret_cast<uint64_t*>(n->keys() + maxkeys + 1);
    n->children = reinterpret_cast<Node**>(n->prefixes + maxkeys + 1);
    if (motsPrefixe > 1) n->suites = reinterpret_cast<uint64_t*>(n->children + maxkeys + 2);
    if (motsPrefixe > 2) n->fins = n->suites + maxkeys + 1;
    return n;
  }
  void releaseLeaf(Node* ANode) const { FAllocLeaf->Liberer(ANode); }
  void releaseInner(Node* ANode) const { FAllocInner->Liberer(ANode); }
  void release(Node* ANode) const { ANode->isLeaf() ? releaseLeaf(ANode) : releaseInner(ANode); }
};

// A place in a leaf, copied by value: the element at index, the place past
// the leaf's last key (index = keysCount) or no place (-1).
struct LeafNodeRef {
  Node* node = nullptr;
  int32_t index = -1;
  bool found = false;

  bool IsValid() const {
    return node != nullptr && static_cast<uint32_t>(index) < static_cast<uint32_t>(node->keysCount);
  }
  // The key at index, 0 outside the leaf's keys.
  uint32_t Value() const { return IsValid() ? node->keys()[index] : 0; }
  // Moves to the next element in order; false past the greatest one (index -1).
  bool Next() {
    if (index < 0) return false;
    if (++index < node->keysCount) [[likely]]
      return true;
    // The move to the next leaf stays here: a call that took the place by address would make the
    // compiler keep the place in memory at every step of a walk.
    Node* suivante = node->pRight;
    if (suivante == nullptr) {
      index = -1;
      return false;
    }
    node = suivante;
    index = 0;
    PrechargerApres(suivante);
    return true;
  }
  // A place past the end of a leaf becomes the first element of the next one.
  void NextRealRef() {
    if (index == node->keysCount && node->pRight != nullptr) {
      node = node->pRight;
      index = 0;
    }
  }
  bool AfterLastElemFromInnerNode() const { return node->pRight != nullptr && index >= node->keysCount; }
  // The place after the greatest element.
  bool IsMaxElem() const { return node->pRight == nullptr && index >= node->keysCount; }
  // The 1-based rank of the place.
  int32_t GetOrder(int32_t ARootSize) const;

private:
  // Asks for the leaf after the one after AFeuille, just reached by a walk.
  static void PrechargerApres(const Node* AFeuille);
};

// The comparison of the default order (unsigned numbers) against a value.
struct SearcherNumerique {
  uint32_t FValeur;
};

// A searcher and the prefix of the key it searches: in a node with prefixes,
// a stored prefix below or above that one decides the probe alone. The first
// FOctets bytes of every node it visits are asked for on arrival.
template <class Searcher>
struct SearcherPrefixe {
  ImageCle FPrefixe;
  const Searcher& FSuite;
  int32_t FOctets = 0;
};
template <class Searcher>
SearcherPrefixe(ImageCle, const Searcher&, int32_t) -> SearcherPrefixe<Searcher>;

// The first key whose prefix is not below FPrefixe (equal prefixes count as above): a lower
// bound decided by the prefixes alone, in a tree with prefixes. The first FOctets bytes of every
// node it visits are asked for on arrival.
struct SearcherImage {
  ImageCle FPrefixe;
  int32_t FOctets = 0;
};

template <class T>
inline constexpr bool EstSearcherPrefixe = false;
template <class S>
inline constexpr bool EstSearcherPrefixe<SearcherPrefixe<S>> = true;

template <class Searcher>
bool Node::Search(const Searcher& ASearcher, int32_t& AIndex) const {
  const uint32_t* k = keys();
  if constexpr (std::is_same_v<Searcher, SearcherNumerique>) {
    // Keys are unique within a node, so the first key not below the value is
    // where the comparison search would stop.
    const uint32_t v = ASearcher.FValeur;
    int32_t n = keysCount;
    if (n == 0) {
      AIndex = 0;
      return false;
    }
    const uint32_t* base = k;
    while (n > 1) {
      const int32_t moitie = n / 2;
      base = base[moitie] < v ? base + moitie : base;
      n -= moitie;
    }
    AIndex = static_cast<int32_t>(base - k) + (*base < v);
    return AIndex < keysCount && k[AIndex] == v;
  } else if constexpr (std::is_same_v<Searcher, SearcherImage>) {
    const auto* debut = reinterpret_cast<const char*>(this);
    for (int32_t o = 0; o < ASearcher.FOctets; o += 64) __builtin_prefetch(debut + o);
    int32_t n = keysCount;
    if (prefixes == nullptr || n == 0) {
      AIndex = 0;
      return false;
    }
    // Without a branch on the probes: which way a probe goes is as hard to guess as the key,
    // and a wrong guess costs more than the probe.
    const uint64_t cherche = ASearcher.FPrefixe.Haut;
    int32_t base = 0;
    while (n > 1) {
      const int32_t moitie = n / 2;
      base = prefixes[base + moitie] < cherche ? base + moitie : base;
      n -= moitie;
    }
    AIndex = base + (prefixes[base] < cherche);
    // Second words only among the keys whose first word is the searched one (they are read only
    // then: in an inner node they lie after the children).
    if (suites != nullptr) {
      const uint64_t chercheSuite = ASearcher.FPrefixe.Bas;
      if (fins == nullptr) {
        while (AIndex < keysCount && prefixes[AIndex] == cherche && suites[AIndex] < chercheSuite) ++AIndex;
      } else {
        const uint64_t chercheFin = ASearcher.FPrefixe.Fin;
        while (AIndex < keysCount && prefixes[AIndex] == cherche &&
               (suites[AIndex] < chercheSuite || (suites[AIndex] == chercheSuite && fins[AIndex] < chercheFin)))
          ++AIndex;
      }
    }
    return false;
  } else if constexpr (EstSearcherPrefixe<Searcher>) {
    // The probes of a binary search depend on each other, and the child or the keys read after
    // them on the probes: a node out of the cache would cost one memory wait per line it reads,
    // after the wait for its header. Those lines lie at the same place in every node of the tree:
    // asked for together before the header is read, they arrive together.
    const auto* debut = reinterpret_cast<const char*>(this);
    for (int32_t o = 0; o < ASearcher.FOctets; o += 64) __builtin_prefetch(debut + o);
    if (prefixes == nullptr) return Search(ASearcher.FSuite, AIndex);
    const uint64_t cherche = ASearcher.FPrefixe.Haut;
    const uint64_t chercheSuite = ASearcher.FPrefixe.Bas;
    // The second words only where the first ones are equal.
    const auto suite = [&](int32_t AI) -> int32_t {
      if (suites != nullptr) {
        const uint64_t s = suites[AI];
        if (s != chercheSuite) return s < chercheSuite ? -1 : 1;
      }
      if (fins != nullptr) {
        const uint64_t f = fins[AI];
        if (f != ASearcher.FPrefixe.Fin) return f < ASearcher.FPrefixe.Fin ? -1 : 1;
      }
      return ASearcher.FSuite(k[AI]);
    };
    int32_t low = 0;
    int32_t high = keysCount - 1;
    while (low <= high) {
      const int32_t middle = (low + high) / 2;
      const uint64_t p = prefixes[middle];
      const int32_t c = p < cherche ? -1 : p > cherche ? 1 : suite(middle);
      if (c < 0) {
        low = middle + 1;
      } else if (c > 0) {
        high = middle - 1;
      } else {
        AIndex = middle;
        return true;
      }
    }
    AIndex = low;
    return false;
  } else {
    int32_t low = 0;
    int32_t high = keysCount - 1;
    while (low <= high) {
      const int32_t middle = (low + high) / 2;
      const int32_t c = ASearcher(k[middle]);
      if (c < 0) {
        low = middle + 1;
      } else if (c > 0) {
        high = middle - 1;
      } else {
        AIndex = middle;
        return true;
      }
    }
    AIndex = low;
    return false;
  }
}

// Whole-tree algorithms; the set's root changes on splits and shrinks.
namespace btree {

// The place of the key searched by ASearcher, or where it would be inserted.
template <class Searcher>
LeafNodeRef FindRef(Node* ARoot, const Searcher& ASearcher) {
  Node* n = ARoot;
  for (;;) {
    int32_t index;
    const bool trouve = n->Search(ASearcher, index);
    if (n->isLeaf()) return LeafNodeRef{n, index, trouve};
    if (!trouve) {
      n = n->children[index];
      continue;
    }
    // An inner key is the smallest element of the child on its right.
    n = n->children[index + 1];
    while (!n->isLeaf()) n = n->children[0];
    return LeafNodeRef{n, 0, true};
  }
}

template <class Searcher>
bool Contains(const Node* ARoot, const Searcher& ASearcher) {
  const Node* n = ARoot;
  for (;;) {
    int32_t index;
    if (n->Search(ASearcher, index)) return true;
    if (n->isLeaf()) return false;
    n = n->children[index];
  }
}

void InsertAt(const TreeParams& AParams, Node*& ARoot, uint32_t AValue, ImageCle APrefix, const LeafNodeRef& ARef);
// Removes the element at a found reference; the root may be left an inner
// node without a key (see ShrinkRoot).
void DeleteAt(const TreeParams& AParams, const LeafNodeRef& ARef);
void ShrinkRoot(const TreeParams& AParams, Node*& ARoot);
// Gives every node of the subtree back to the allocators.
void ReleaseTree(const TreeParams& AParams, Node* ARoot);

LeafNodeRef FindNThRef(Node* ARoot, int32_t AN);
LeafNodeRef FindNThRefForInsert(Node* ARoot, int32_t AN, bool AIsLast);
LeafNodeRef FindLastRefForInsert(Node* ARoot);

}  // namespace btree

}  // namespace orv
