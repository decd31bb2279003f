#include "foundation/containers/BTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <random>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

// Opens the tree to the checker: the root is private to the set.
struct Inspecteur : BTreeSet {
  using BTreeSet::BTreeSet;
  int modifications = 0;
  void BeforeModify() override { ++modifications; }
};

const Node* Racine(const BTreeSet& AS) {
  LeafNodeRef ref = AS.FindNThElementNodeRef(0);  // index -1 on the root
  return ref.node;
}

struct Verificateur {
  int32_t degre;
  NodeComparer comparer;
  NodePrefixer prefixer;  // set: every key, separators included, carries its prefix
  std::vector<std::vector<const Node*>> niveaux;
  std::string erreur;

  int32_t Comparer(uint32_t AA, uint32_t AB) const {
    if (comparer) return comparer(AA, AB);
    return AA < AB ? -1 : (AA > AB ? 1 : 0);
  }
  void Echec(const std::string& AE) {
    if (erreur.empty()) erreur = AE;
  }
  // Returns the smallest and greatest element below n.
  std::pair<uint32_t, uint32_t> Visiter(const Node* AN, size_t ANiveau, bool ARacine) {
    if (niveaux.size() <= ANiveau) niveaux.resize(ANiveau + 1);
    niveaux[ANiveau].push_back(AN);
    // The right-end leaf, filled by keys arriving in order, may hold fewer than the minimum.
    const int32_t minimum = AN->isLeaf() && AN->pRight == nullptr ? 1 : degre - 1;
    if (!ARacine && (AN->keysCount < minimum || AN->keysCount > 2 * degre - 1)) Echec("nombre de clés");
    for (int32_t i = 1; i < AN->keysCount; ++i) {
      if (Comparer(AN->keys()[i - 1], AN->keys()[i]) >= 0) Echec("clés non croissantes");
    }
    if ((AN->prefixes != nullptr) != static_cast<bool>(prefixer)) Echec("nœud avec ou sans préfixes");
    if (AN->suites != nullptr && AN->prefixes == nullptr) Echec("seconds mots sans préfixes");
    for (int32_t i = 0; prefixer && i < AN->keysCount; ++i) {
      if (AN->prefix(i) != prefixer(AN->keys()[i])) Echec("préfixe qui n'est pas celui de sa clé");
    }
    if (AN->isLeaf()) {
      if (AN->size != AN->keysCount) Echec("taille de feuille");
      if (AN->keysCount == 0) return {0, 0};
      return {AN->keys()[0], AN->keys()[AN->keysCount - 1]};
    }
    if (ARacine && AN->keysCount < 1) Echec("racine interne sans clé");
    int32_t total = 0;
    std::pair<uint32_t, uint32_t> bornes;
    for (int32_t i = 0; i <= AN->keysCount; ++i) {
      const Node* c = AN->children[i];
      if (c->pParent != AN) Echec("parent");
      auto b = Visiter(c, ANiveau + 1, false);
      total += c->size;
      if (i > 0 && b.first != AN->keys()[i - 1]) Echec("séparateur différent du plus petit élément");
      if (i == 0) bornes.first = b.first;
      bornes.second = b.second;
    }
    if (total != AN->size) Echec("taille interne");
    return bornes;
  }
  std::string Verifier(const BTreeSet& AS) {
    const Node* r = Racine(AS);
    if (r->pParent != nullptr) return "racine avec parent";
    Visiter(r, 0, true);
    for (const auto& niveau : niveaux) {
      for (size_t i = 0; i < niveau.size(); ++i) {
        if (niveau[i]->pLeft != (i == 0 ? nullptr : niveau[i - 1])) Echec("chaînage gauche");
        if (niveau[i]->pRight != (i + 1 == niveau.size() ? nullptr : niveau[i + 1])) Echec("chaînage droit");
      }
    }
    if (niveaux.size() > 1 && !niveaux.back().empty() && !niveaux.back()[0]->isLeaf()) Echec("feuilles");
    return erreur;
  }
};

std::string Invariants(const BTreeSet& AS, int32_t ADegre, NodeComparer AComparer = {}, NodePrefixer APrefixer = {}) {
  return Verificateur{ADegre, AComparer, APrefixer, {}, {}}.Verifier(AS);
}

// The numeric order through a comparer, and a coarse prefix of it: many keys share a prefix, so that
// both the prefixes and the comparer decide probes.
const NodeComparer kComparateurNumerique([](const void*, uint32_t AA,
                                            uint32_t AB) -> int32_t { return AA < AB ? -1 : (AA > AB ? 1 : 0); },
                                         nullptr);
const NodePrefixer kPrefixeNumerique([](const void*, uint32_t AK) -> ImageCle { return AK >> 6; }, nullptr);
// The same prefix in two words: the second one decides between keys that share the first.
const NodePrefixer kPrefixeDeuxMots(
    [](const void*, uint32_t AK) -> ImageCle {
      return {AK >> 12, (AK >> 6) & 63};
    },
    nullptr);
// The same prefix in three words: the third one decides between keys that share the first two.
const NodePrefixer kPrefixeTroisMots(
    [](const void*, uint32_t AK) -> ImageCle {
      return {AK >> 14, (AK >> 10) & 15, (AK >> 6) & 15};
    },
    nullptr);

TEST(BTree, Degre2AscendantPuisUnSurDeuxGardeLesInvariants) {
  BTreeSet s(2);
  for (uint32_t v = 1; v <= 100; ++v) {
    ASSERT_TRUE(s.Add(v));
    ASSERT_EQ(Invariants(s, 2), "") << "après Add " << v;
  }
  EXPECT_FALSE(s.Add(50));
  for (uint32_t v = 2; v <= 100; v += 2) {
    ASSERT_TRUE(s.Remove(v));
    ASSERT_EQ(Invariants(s, 2), "") << "après Remove " << v;
  }
  EXPECT_FALSE(s.Remove(2));
  EXPECT_EQ(s.Count(), 50);
  std::vector<uint32_t> impairs;
  for (uint32_t v = 1; v <= 100; v += 2) impairs.push_back(v);
  EXPECT_EQ(s.GetItems(), impairs);
  // A removed key is not found again through an inner separator.
  for (uint32_t v = 2; v <= 100; v += 2) EXPECT_FALSE(s.Contains(v)) << v;
}

TEST(BTree, RangsEtReferences) {
  BTreeSet s;
  for (uint32_t v : {20u, 10u, 30u}) s.Add(v);
  EXPECT_EQ(s.FindNThElement(2), 20u);
  EXPECT_EQ(s.FindNThElement(4), 0u);
  EXPECT_EQ(s.FindNThElement(0), 0u);
  LeafNodeRef apres = s.FindNThElementNodeRef(4);
  EXPECT_FALSE(apres.found);
  EXPECT_TRUE(apres.IsMaxElem());
  EXPECT_EQ(apres.Value(), 0u);
  LeafNodeRef trente = s.FindNodeRef(30);
  EXPECT_TRUE(trente.found);
  EXPECT_EQ(s.GetOrder(trente), 3);
  LeafNodeRef absent = s.FindNodeRef(25);
  EXPECT_FALSE(absent.found);
  EXPECT_EQ(absent.Value(), 30u);  // the place where 25 would go
  EXPECT_FALSE(trente.Next());
  EXPECT_EQ(trente.index, -1);
}

TEST(BTree, ParcoursRangsEtInsertionsParReferenceSurPlusieursNiveaux) {
  BTreeSet s(3);
  // Loading from a sorted list, always after the greatest element.
  for (uint32_t v = 0; v < 1000; ++v) s.InsertAtRef(v * 2, s.FindLastRefForInsert());
  ASSERT_EQ(Invariants(s, 3), "");
  LeafNodeRef ref = s.FindNThElementNodeRef(1);
  for (int32_t rang = 1; rang <= 1000; ++rang) {
    ASSERT_TRUE(ref.IsValid());
    ASSERT_EQ(ref.Value(), static_cast<uint32_t>((rang - 1) * 2));
    ASSERT_EQ(s.GetOrder(ref), rang);
    ASSERT_EQ(s.FindNThElement(rang), ref.Value());
    const bool suite = ref.Next();
    ASSERT_EQ(suite, rang < 1000);
  }
  // Insertion by rank: element 1 goes first, 'after element N - 1' keeps order.
  s.InsertAtRef(1, s.FindNThRefForInsert(2, true));
  s.InsertAtRef(0xFFFFFFFFu, s.FindNThRefForInsert(s.Count() + 1, false));
  EXPECT_EQ(s.FindNThElement(2), 1u);
  EXPECT_EQ(s.FindNThElement(s.Count()), 0xFFFFFFFFu);
  s.Remove(0);
  s.InsertAtRef(0, s.FindNThRefForInsert(1, true));  // before the first, in a leaf
  EXPECT_EQ(s.FindNThElement(1), 0u);
  ASSERT_EQ(Invariants(s, 3), "");

  // A place past the end of a leaf becomes the first element of the next one.
  LeafNodeRef fin = s.FindNThElementNodeRef(1);
  const int32_t tailleFeuille = fin.node->keysCount;
  fin.index = tailleFeuille;
  EXPECT_TRUE(fin.AfterLastElemFromInnerNode());
  EXPECT_FALSE(fin.IsMaxElem());
  fin.NextRealRef();
  EXPECT_EQ(fin.index, 0);
  EXPECT_EQ(s.GetOrder(fin), tailleFeuille + 1);
}

TEST(BTree, ComparateurInverseEtChercheurDeLAppelant) {
  struct Inverse {
    int32_t Comparer(uint32_t AA, uint32_t AB) const { return AA > AB ? -1 : (AA < AB ? 1 : 0); }
  } inverse;
  const NodeComparer comparer = NodeComparer::DeMethode<&Inverse::Comparer>(inverse);
  BTreeSet s(2, comparer);
  for (uint32_t v = 0; v < 50; ++v) s.Add(v * 3 % 50);
  ASSERT_EQ(Invariants(s, 2, comparer), "");
  std::vector<uint32_t> attendu;
  for (uint32_t v = 50; v-- > 0;) attendu.push_back(v);
  EXPECT_EQ(s.GetItems(), attendu);
  EXPECT_TRUE(s.Contains(7));
  EXPECT_FALSE(s.Contains(50));
  const uint32_t cherche = 42;
  auto chercheur = [&](uint32_t ACle) { return inverse.Comparer(ACle, cherche); };
  LeafNodeRef ref = s.FindNodeRef(NodeSearcher::De(chercheur));
  EXPECT_TRUE(ref.found);
  EXPECT_EQ(s.GetOrder(ref), 50 - 42);
}

TEST(BTree, TransactionsEtClear) {
  Inspecteur s(2);
  for (uint32_t v : {1u, 2u, 3u}) s.Add(v);
  const auto initial = s.GetItems();

  s.InitTrans();
  s.Add(5);
  s.Clear();
  s.Add(7);
  s.Rollback();
  EXPECT_EQ(s.GetItems(), initial);
  EXPECT_EQ(s.NbTransactions(), 0);

  s.InitTrans();
  s.Add(5);
  s.Clear();
  s.Add(7);
  s.Commit();
  EXPECT_EQ(s.GetItems(), (std::vector<uint32_t>{7}));

  s.Clear();
  for (uint32_t v : initial) s.Add(v);
  s.InitTrans();
  s.Add(1);  // present: nothing recorded, no modification
  s.Add(10);
  s.InitTrans();
  s.Clear();
  s.Add(4);
  s.Commit();
  EXPECT_EQ(s.NbTransactions(), 1);
  s.Rollback();
  EXPECT_EQ(s.GetItems(), initial);
  EXPECT_EQ(Invariants(s, 2), "");

  const int avant = s.modifications;
  s.Add(2);
  s.Remove(99);
  EXPECT_EQ(s.modifications, avant);
}

TEST(BTree, CommitOuRollbackSansTransactionEstUneErreurInterne) {
  BTreeSet s;
  s.Add(1);
  const auto erreurInterne = testing::ThrowsMessage<Exception>(testing::StartsWith("Erreur interne"));
  EXPECT_THAT([&] { s.Commit(); }, erreurInterne);
  EXPECT_THAT([&] { s.Rollback(); }, erreurInterne);
  EXPECT_EQ(s.GetItems(), (std::vector<uint32_t>{1}));
}

// Order-statistics reference.
using Reference = __gnu_pbds::tree<uint32_t, __gnu_pbds::null_type, std::less<uint32_t>, __gnu_pbds::rb_tree_tag,
                                   __gnu_pbds::tree_order_statistics_node_update>;

constexpr int NbOperations = 200000;  // about 3 s under the address sanitizer

// Random operations on the tree and on the reference, inside nested
// transactions that are committed or rolled back at random.
// With APrefixes, a tree ordered by a comparer whose keys carry prefixes: every key move must move
// its prefix, and a rollback must put back the prefix a removed key had.
// AMots: the words of the prefixes.
// AEnFin: half the additions append after the greatest key and half the removals take it, as a
// table read in key order and then emptied from its end.
void Differentiel(int32_t ADegre, uint32_t AValeurs, int ANbOperations, uint32_t AGraine, bool APrefixes = false,
                  int32_t AMots = 1, bool AEnFin = false) {
  std::mt19937 alea(AGraine);
  BTreeSet s(ADegre, APrefixes ? kComparateurNumerique : NodeComparer{});
  const NodePrefixer prefixer = !APrefixes   ? NodePrefixer{}
                                : AMots == 3 ? kPrefixeTroisMots
                                : AMots == 2 ? kPrefixeDeuxMots
                                             : kPrefixeNumerique;
  if (APrefixes) s.ActiverPrefixes(prefixer, AMots);
  const NodeComparer comparer = APrefixes ? kComparateurNumerique : NodeComparer{};
  Reference ref;
  std::vector<std::vector<uint32_t>> sauvegardes;  // reference content at each open level
  auto Contenu = [&] { return std::vector<uint32_t>(ref.begin(), ref.end()); };

  for (int op = 0; op < ANbOperations; ++op) {
    uint32_t v = alea() % AValeurs;
    if (AEnFin && !ref.empty() && alea() % 2 == 0) v = *ref.rbegin() + alea() % 2;
    int choix = static_cast<int>(alea() % 1000);
    // Clearing is rare, so that the tree grows to several levels.
    if (choix >= 990 && choix < 993 && alea() % 50 != 0) choix = 0;
    if (choix < 400) {
      ASSERT_EQ(s.Add(v), ref.insert(v).second) << "Add " << v << " op " << op;
    } else if (choix < 750) {
      ASSERT_EQ(s.Remove(v), ref.erase(v) == 1) << "Remove " << v << " op " << op;
    } else if (choix < 850) {
      ASSERT_EQ(s.Contains(v), ref.find(v) != ref.end());
      LeafNodeRef r = s.FindNodeRef(v);
      ASSERT_EQ(r.found, ref.find(v) != ref.end());
      ASSERT_EQ(s.GetOrder(r), static_cast<int32_t>(ref.order_of_key(v)) + 1) << "GetOrder " << v;
    } else if (choix < 950) {
      const int32_t n = static_cast<int32_t>(alea() % (ref.size() + 2));
      const uint32_t attendu = n >= 1 && n <= static_cast<int32_t>(ref.size()) ? *ref.find_by_order(n - 1) : 0;
      ASSERT_EQ(s.FindNThElement(n), attendu) << "FindNThElement " << n;
      LeafNodeRef r = s.FindNThElementNodeRef(n);
      ASSERT_EQ(r.Value(), attendu);
      if (n >= 1 && n <= static_cast<int32_t>(ref.size())) {
        ASSERT_EQ(s.GetOrder(r), n);
      }
    } else if (choix < 960) {
      // Walk from a random rank through the leaf chain.
      const int32_t n = 1 + static_cast<int32_t>(alea() % (ref.size() + 1));
      LeafNodeRef r = s.FindNThElementNodeRef(n);
      for (auto it = ref.find_by_order(n - 1); it != ref.end(); ++it) {
        ASSERT_EQ(r.Value(), *it);
        r.Next();
      }
      ASSERT_FALSE(r.IsValid());
    } else if (choix < 975) {
      s.InitTrans();
      sauvegardes.push_back(Contenu());
    } else if (choix < 990) {
      if (sauvegardes.empty()) continue;
      if (alea() % 2 == 0) {
        s.Commit();
        sauvegardes.pop_back();
      } else {
        s.Rollback();
        ref.clear();
        for (uint32_t x : sauvegardes.back()) ref.insert(x);
        sauvegardes.pop_back();
        ASSERT_EQ(s.GetItems(), Contenu()) << "Rollback op " << op;
      }
      ASSERT_EQ(s.NbTransactions(), static_cast<int32_t>(sauvegardes.size()));
    } else if (choix < 993) {
      s.Clear();
      ref.clear();
    } else {
      ASSERT_EQ(s.Count(), static_cast<int32_t>(ref.size()));
      ASSERT_EQ(Invariants(s, ADegre, comparer, prefixer), "") << "op " << op;
    }
  }
  while (!sauvegardes.empty()) {
    s.Rollback();
    ref.clear();
    for (uint32_t x : sauvegardes.back()) ref.insert(x);
    sauvegardes.pop_back();
  }
  ASSERT_EQ(s.GetItems(), Contenu());
  ASSERT_EQ(Invariants(s, ADegre, comparer, prefixer), "");
}

TEST(BTree, DifferentielContreUnArbreDeStatistiquesDOrdre) {
  Differentiel(2, 3000, NbOperations / 4, 1);
  Differentiel(3, 20000, NbOperations / 4, 2);
  Differentiel(32, 100000, NbOperations / 2, 3);
}

TEST(BTree, DifferentielAvecPrefixes) {
  Differentiel(2, 3000, NbOperations / 4, 4, true);
  Differentiel(3, 20000, NbOperations / 4, 5, true);
  Differentiel(32, 100000, NbOperations / 4, 6, true);
}

TEST(BTree, DifferentielAvecPrefixesDeDeuxMots) {
  Differentiel(2, 3000, NbOperations / 4, 7, true, 2);
  Differentiel(32, 100000, NbOperations / 4, 8, true, 2);
}

TEST(BTree, DifferentielAvecPrefixesDeTroisMots) {
  Differentiel(2, 3000, NbOperations / 4, 9, true, 3);
  Differentiel(32, 100000, NbOperations / 4, 10, true, 3);
}

// A searcher with a prefix: stored prefixes that differ decide without it, equal ones call it.
TEST(BTree, DifferentielAvecAjoutsEtRetraitsEnFin) {
  Differentiel(2, 3000, NbOperations / 8, 7, false, 1, true);
  Differentiel(3, 20000, NbOperations / 8, 8, true, 1, true);
  Differentiel(32, 100000, NbOperations / 4, 9, true, 2, true);
}

TEST(BTree, ClesArrivantDansLOrdreRemplissentLeursFeuilles) {
  for (const int32_t degre : {2, 3, 32}) {
    BTreeSet s(degre);
    const uint32_t n = 10000;
    for (uint32_t v = 1; v <= n; ++v) ASSERT_TRUE(s.Add(v));
    ASSERT_EQ(Invariants(s, degre), "") << degre;
    int32_t feuilles = 0;
    for (const Node* f = s.FindNThElementNodeRef(1).node; f != nullptr; f = f->pRight) {
      ++feuilles;
      if (f->pRight != nullptr) EXPECT_EQ(f->keysCount, 2 * degre - 1) << degre;
    }
    EXPECT_EQ(feuilles, static_cast<int32_t>((n + 2 * degre - 2) / (2 * degre - 1))) << degre;
    // Removed from the end down to nothing, the tree stays sound.
    for (uint32_t v = n; v >= 1; --v) {
      ASSERT_TRUE(s.Remove(v));
      if (v % 97 == 0) ASSERT_EQ(Invariants(s, degre), "") << degre << " " << v;
    }
    EXPECT_EQ(s.Count(), 0);
  }
}

TEST(BTree, ChercheurAvecPrefixe) {
  BTreeSet s(2, kComparateurNumerique);
  s.ActiverPrefixes(kPrefixeNumerique);
  EXPECT_TRUE(s.AvecPrefixes());
  for (uint32_t v = 0; v < 1000; v += 3) s.Add(v);
  for (uint32_t cherche : {0u, 1u, 63u, 64u, 500u, 501u, 999u, 2000u}) {
    const auto chercheur = [&](uint32_t AK) -> int32_t {
      if ((AK >> 6) != (cherche >> 6)) ADD_FAILURE() << "comparé à " << AK << " de préfixe différent";
      return AK < cherche ? -1 : (AK > cherche ? 1 : 0);
    };
    const LeafNodeRef r = s.FindNodeRef(NodeSearcher::De(chercheur), cherche >> 6);
    EXPECT_EQ(r.found, cherche % 3 == 0 && cherche < 1000) << cherche;
    EXPECT_EQ(s.GetOrder(r), static_cast<int32_t>(std::min(cherche, 1000u) + 2) / 3 + 1) << cherche;
  }
}

// The descent by a prefix alone ends at the first key whose prefix is not below it, whatever the
// words of the searched prefix (ties on the first word, a second word at its extremes).
TEST(BTree, DescenteParPrefixeSeulDonneLaPremiereCleNonInferieure) {
  struct Cas {
    int32_t Degre;
    int32_t Mots;
  };
  for (const Cas c : {Cas{2, 1}, Cas{32, 1}, Cas{2, 2}, Cas{32, 2}}) {
    const NodePrefixer prefixer = c.Mots == 2 ? kPrefixeDeuxMots : kPrefixeNumerique;
    BTreeSet s(c.Degre, kComparateurNumerique);
    s.ActiverPrefixes(prefixer, c.Mots);
    std::vector<ImageCle> prefixes;
    for (uint32_t v = 5; v < 30000; v += 7) {
      s.Add(v);
      prefixes.push_back(prefixer(v));
    }
    std::vector<ImageCle> cherches = {ImageCle(0, 0), ImageCle(~uint64_t{0}, ~uint64_t{0})};
    for (uint64_t haut : {uint64_t{0}, uint64_t{1}, uint64_t{3}, uint64_t{7}, uint64_t{467}, uint64_t{468}}) {
      for (uint64_t bas : {uint64_t{0}, uint64_t{1}, uint64_t{31}, uint64_t{32}, uint64_t{63}, uint64_t{64},
                           uint64_t{1} << 63, ~uint64_t{0}})
        cherches.push_back(c.Mots == 2 ? ImageCle(haut, bas) : ImageCle(haut + (bas & 1)));
    }
    for (const ImageCle cherche : cherches) {
      const auto dessous = std::count_if(prefixes.begin(), prefixes.end(), [&](ImageCle AP) { return AP < cherche; });
      const LeafNodeRef r = s.FindNodeRefImage(cherche);
      EXPECT_FALSE(r.found);
      EXPECT_EQ(s.GetOrder(r), static_cast<int32_t>(dessous) + 1)
          << "degré " << c.Degre << ", " << c.Mots << " mot(s), préfixe " << cherche.Haut << "/" << cherche.Bas;
    }
  }
}

// The same with three words: ties on the first two words, the third one at its extremes, in the
// leaves (where the third words follow the second ones) and the inner nodes.
TEST(BTree, DescenteParPrefixeSeulDeTroisMotsDonneLaPremiereCleNonInferieure) {
  for (const int32_t degre : {2, 32}) {
    BTreeSet s(degre, kComparateurNumerique);
    s.ActiverPrefixes(kPrefixeTroisMots, 3);
    std::vector<ImageCle> prefixes;
    for (uint32_t v = 5; v < 60000; v += 7) {
      s.Add(v);
      prefixes.push_back(kPrefixeTroisMots(v));
    }
    std::vector<ImageCle> cherches = {ImageCle(0, 0, 0), ImageCle(~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0})};
    for (uint64_t haut : {uint64_t{0}, uint64_t{1}, uint64_t{3}, uint64_t{4}})
      for (uint64_t bas : {uint64_t{0}, uint64_t{5}, uint64_t{15}, uint64_t{16}, ~uint64_t{0}})
        for (uint64_t fin :
             {uint64_t{0}, uint64_t{1}, uint64_t{7}, uint64_t{15}, uint64_t{16}, uint64_t{1} << 63, ~uint64_t{0}})
          cherches.push_back(ImageCle(haut, bas, fin));
    for (const ImageCle cherche : cherches) {
      const auto dessous = std::count_if(prefixes.begin(), prefixes.end(), [&](ImageCle AP) { return AP < cherche; });
      const LeafNodeRef r = s.FindNodeRefImage(cherche);
      EXPECT_FALSE(r.found);
      EXPECT_EQ(s.GetOrder(r), static_cast<int32_t>(dessous) + 1)
          << "degré " << degre << ", préfixe " << cherche.Haut << "/" << cherche.Bas << "/" << cherche.Fin;
    }
  }
}

}  // namespace
}  // namespace orv
