// The B-tree of the sorted indexes against an order-statistics red-black tree
// (__gnu_pbds::tree, which answers the same rank questions) and against
// absl::btree_set (plain ordered set, the practical limit for insertions).
#include <absl/container/btree_set.h>

#include <algorithm>
#include <cstdlib>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <numeric>
#include <random>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/containers/BTree.h"

namespace orv {
namespace {

using bench::Chronometrer;

// A million keys; fewer with ORV_BANC_CLES (the smoke run of the benchmarks under the sanitizers).
int32_t ClesBanc() {
  const char* valeur = std::getenv("ORV_BANC_CLES");
  const long n = valeur != nullptr ? std::strtol(valeur, nullptr, 10) : 0;
  return n > 0 && n <= 1'000'000 ? static_cast<int32_t>(n) : 1'000'000;
}
const int32_t kCles = ClesBanc();

template <class Less>
using Pbds = __gnu_pbds::tree<uint32_t, __gnu_pbds::null_type, Less, __gnu_pbds::rb_tree_tag,
                              __gnu_pbds::tree_order_statistics_node_update>;

// Table articles: an index orders article numbers by a field of the article.
struct ArticleBench {
  uint32_t cle;
  uint32_t autre;
};

const std::vector<ArticleBench>& Articles() {
  static const std::vector<ArticleBench> articles = [] {
    std::vector<ArticleBench> a(kCles);
    std::mt19937 alea(11);
    for (auto& x : a) x = {static_cast<uint32_t>(alea() % (kCles / 2)), 0};
    return a;
  }();
  return articles;
}

struct ComparateurArticles {
  const ArticleBench* articles;
  int32_t Comparer(uint32_t AA, uint32_t AB) const {
    const uint32_t ca = articles[AA].cle;
    const uint32_t cb = articles[AB].cle;
    if (ca != cb) return ca < cb ? -1 : 1;
    return AA < AB ? -1 : (AA > AB ? 1 : 0);
  }
  bool operator()(uint32_t AA, uint32_t AB) const { return Comparer(AA, AB) < 0; }
};

// Keys 0 .. n-1 in the order asked: the article numbers of a table.
std::vector<uint32_t> Cles(bool AAleatoire, uint32_t AGraine) {
  std::vector<uint32_t> cles(kCles);
  std::iota(cles.begin(), cles.end(), 0u);
  if (AAleatoire) std::shuffle(cles.begin(), cles.end(), std::mt19937(AGraine));
  return cles;
}

// Inserts every key, then removes them all (in another random order when
// the insertion was random, in ascending order otherwise).
template <class Ensemble, class Ajouter, class Enlever>
double InsererPuisEnlever(Ensemble& AEnsemble, const std::vector<uint32_t>& AAjouts,
                          const std::vector<uint32_t>& ARetraits, Ajouter&& AAjouter, Enlever&& AEnlever) {
  return Chronometrer([&] {
    for (uint32_t v : AAjouts) AAjouter(AEnsemble, v);
    benchmark::DoNotOptimize(AEnsemble);
    for (uint32_t v : ARetraits) AEnlever(AEnsemble, v);
  });
}

void BTree_InsererEnlever(benchmark::State& AState, bool AAleatoire, bool AParArticles) {
  const auto ajouts = Cles(AAleatoire, 1);
  const auto retraits = AAleatoire ? Cles(true, 2) : ajouts;
  ComparateurArticles comparateur{Articles().data()};
  const NodeComparer comparer =
      AParArticles ? NodeComparer::DeMethode<&ComparateurArticles::Comparer>(comparateur) : NodeComparer{};

  auto notre = [&] {
    BTreeSet s(32, comparer);
    return InsererPuisEnlever(
        s, ajouts, retraits, [](BTreeSet& AE, uint32_t AV) { AE.Add(AV); },
        [](BTreeSet& AE, uint32_t AV) { AE.Remove(AV); });
  };
  auto ancres = [&](auto ALess) {
    using Less = decltype(ALess);
    return std::vector<std::pair<std::string, bench::Mesure>>{
        {"pbds",
         [&, ALess] {
           Pbds<Less> s(ALess);
           return InsererPuisEnlever(
               s, ajouts, retraits, [](auto& AE, uint32_t AV) { AE.insert(AV); },
               [](auto& AE, uint32_t AV) { AE.erase(AV); });
         }},
        {"absl", [&, ALess] {
           absl::btree_set<uint32_t, Less> s(ALess);
           return InsererPuisEnlever(
               s, ajouts, retraits, [](auto& AE, uint32_t AV) { AE.insert(AV); },
               [](auto& AE, uint32_t AV) { AE.erase(AV); });
         }}};
  };
  if (AParArticles) {
    bench::MesurerContreAncres(AState, notre, ancres(comparateur));
  } else {
    bench::MesurerContreAncres(AState, notre, ancres(std::less<uint32_t>()));
  }
}

void BM_BTree_InsererEnlever_Aleatoire(benchmark::State& AState) { BTree_InsererEnlever(AState, true, false); }
void BM_BTree_InsererEnlever_Croissant(benchmark::State& AState) { BTree_InsererEnlever(AState, false, false); }
void BM_BTree_InsererEnlever_AleatoireParArticles(benchmark::State& AState) {
  BTree_InsererEnlever(AState, true, true);
}
void BM_BTree_InsererEnlever_CroissantParArticles(benchmark::State& AState) {
  BTree_InsererEnlever(AState, false, true);
}
BENCHMARK(BM_BTree_InsererEnlever_Aleatoire)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(3));
BENCHMARK(BM_BTree_InsererEnlever_Croissant)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(3));
// Through the articles' comparer a pass with its two anchors lasts 30 to 70 s on a shared core:
// two passes, so that the whole program's run ends within ten minutes.
BENCHMARK(BM_BTree_InsererEnlever_AleatoireParArticles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(2));
BENCHMARK(BM_BTree_InsererEnlever_CroissantParArticles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(2));

// 1 M N-th element queries and 1 M ranks of elements on a tree of 1 M keys.
void BM_BTree_Rangs(benchmark::State& AState) {
  const auto cles = Cles(true, 3);
  BTreeSet s;
  Pbds<std::less<uint32_t>> p;
  for (uint32_t v : cles) {
    s.Add(v);
    p.insert(v);
  }
  std::vector<int32_t> rangs(kCles);
  std::mt19937 alea(4);
  for (auto& r : rangs) r = 1 + static_cast<int32_t>(alea() % kCles);
  auto notre = [&] {
    uint64_t somme = 0;
    const double t = Chronometrer([&] {
      for (int32_t r : rangs) somme += s.FindNThElement(r);
      for (uint32_t v : cles) somme += s.GetOrder(s.FindNodeRef(v));
    });
    benchmark::DoNotOptimize(somme);
    return t;
  };
  auto ancre = [&] {
    uint64_t somme = 0;
    const double t = Chronometrer([&] {
      for (int32_t r : rangs) somme += *p.find_by_order(r - 1);
      for (uint32_t v : cles) somme += p.order_of_key(v) + 1;
    });
    benchmark::DoNotOptimize(somme);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"pbds", ancre}});
}
// The anchor's rank questions take some 17 s a pass: two passes.
BENCHMARK(BM_BTree_Rangs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(2));

// In-order walk of 1 M keys through a leaf reference, against a sorted vector.
void BM_BTree_Parcours(benchmark::State& AState) {
  BTreeSet s;
  for (uint32_t v : Cles(true, 5)) s.Add(v);
  const std::vector<uint32_t> trie = s.GetItems();
  auto notre = [&] {
    uint64_t somme = 0;
    const double t = Chronometrer([&] {
      LeafNodeRef ref = s.FindNThElementNodeRef(1);
      do {
        somme += ref.Value();
      } while (ref.Next());
    });
    benchmark::DoNotOptimize(somme);
    return t;
  };
  auto ancre = [&] {
    uint64_t somme = 0;
    const double t = Chronometrer([&] {
      for (uint32_t v : trie) somme += v;
    });
    benchmark::DoNotOptimize(somme);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"vecteur", ancre}});
}
BENCHMARK(BM_BTree_Parcours)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(bench::IterationsBanc(20));

// 100 k insertions into an index of 1 M keys inside a transaction, against
// the same insertions without a journal; then the rollback, and a Clear
// inside a transaction (one journal record, whatever the size).
void BM_BTree_Transaction(benchmark::State& AState) {
  const int32_t kAjouts = kCles / 10;  // 100 000 for a million keys
  std::vector<uint32_t> base(kCles);
  std::vector<uint32_t> ajouts(kAjouts);
  {
    auto toutes = Cles(true, 6);
    toutes.resize(kCles);
    for (int32_t i = 0; i < kCles; ++i) base[i] = toutes[i] * 2;           // even keys in the index
    for (int32_t i = 0; i < kAjouts; ++i) ajouts[i] = toutes[i] * 2 + 1;  // odd keys inserted
  }
  BTreeSet avecJournal;
  BTreeSet sansJournal;
  for (uint32_t v : base) {
    avecJournal.Add(v);
    sansJournal.Add(v);
  }
  double rollback = 0;
  double clear = 0;
  auto notre = [&] {
    avecJournal.InitTrans();
    const double t = Chronometrer([&] {
      for (uint32_t v : ajouts) avecJournal.Add(v);
    });
    rollback += Chronometrer([&] { avecJournal.Rollback(); });
    avecJournal.InitTrans();
    clear += Chronometrer([&] { avecJournal.Clear(); });
    avecJournal.Rollback();
    return t;
  };
  auto ancre = [&] {
    const double t = Chronometrer([&] {
      for (uint32_t v : ajouts) sansJournal.Add(v);
    });
    for (uint32_t v : ajouts) sansJournal.Remove(v);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"sans_journal", ancre}});
  AState.counters["rollback_ms"] = benchmark::Counter(rollback * 1e3, benchmark::Counter::kAvgIterations);
  AState.counters["clear_us"] = benchmark::Counter(clear * 1e6, benchmark::Counter::kAvgIterations);
  if (avecJournal.Count() != kCles) AState.SkipWithError("rollback incomplet");
}
BENCHMARK(BM_BTree_Transaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(10));

}  // namespace
}  // namespace orv
