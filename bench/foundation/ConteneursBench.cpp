// The own sorted set against a sorted std::vector driven by the standard
// algorithms (lower_bound, set_union), and the own hash map against
// std::unordered_map, on row numbers (Cardinal values).
#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/containers/HashMap.h"
#include "foundation/containers/TypeEnsemble.h"

namespace orv {
namespace {

using bench::Chronometrer;

// Measures the set and the map on the same inputs as standard containers. The benchmarks prepare
// inputs outside the timed lambdas, with fixed seeds where they are random, so every run sees the
// same values. MesurerContreAncres then calls the anchor first and our lambda second in each
// iteration, and only the seconds that Chronometrer returns count. Containers filled under the
// clock are declared before it starts and destroyed after it stops, so their release is not timed.
// kValeurs scales all the inputs together.
const uint32_t kValeurs = bench::TailleBanc<uint32_t>(1'000'000);

// 1 M row numbers added in ascending order (the usual order of a selection).
void BM_Ensemble_AjoutsCroissants(benchmark::State& AState) {
  auto notre = [] {
    TypeEnsemble<uint32_t> e;
    const double t = Chronometrer([&] {
      for (uint32_t v = 0; v < kValeurs; ++v) e.Ajouter(v);
    });
    // Using the result keeps the optimiser from dropping the filling loop as dead work.
    benchmark::DoNotOptimize(e.Count());
    return t;
  };
  auto ancre = [] {
    std::vector<uint32_t> e;
    const double t = Chronometrer([&] {
      for (uint32_t v = 0; v < kValeurs; ++v) {
        auto p = std::lower_bound(e.begin(), e.end(), v);
        // The end test must come first, since *p is invalid there. As v only grows, lower_bound
        // gives end() each time and the insertion is an append: no element is shifted, which is
        // the vector's best case.
        if (p == e.end() || *p != v) e.insert(p, v);
      }
    });
    benchmark::DoNotOptimize(e.size());
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"vector", ancre}});
}
BENCHMARK(BM_Ensemble_AjoutsCroissants)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(5));

// 1 M lookups, half present, in a set of 1 M values.
void BM_Ensemble_Recherches(benchmark::State& AState) {
  std::vector<uint32_t> valeurs(kValeurs);
  // Even values 0 to 2 * kValeurs - 2, already sorted and distinct, as the anchor's binary_search
  // needs.
  for (uint32_t i = 0; i < kValeurs; ++i) valeurs[i] = i * 2;
  const TypeEnsemble<uint32_t> e(valeurs);
  std::vector<uint32_t> cherches(kValeurs);
  std::mt19937 alea(1);
  // Draws cover 0 to 2 * kValeurs - 1, and only the even ones are in the set: 6 is found, 7 is
  // not. Hence about one hit in two.
  for (auto& v : cherches) v = alea() % (2 * kValeurs);
  auto notre = [&] {
    uint32_t trouves = 0;
    const double t = Chronometrer([&] {
      for (uint32_t v : cherches) trouves += e.Contient(v);
    });
    benchmark::DoNotOptimize(trouves);
    return t;
  };
  auto ancre = [&] {
    uint32_t trouves = 0;
    const double t = Chronometrer([&] {
      for (uint32_t v : cherches) trouves += std::binary_search(valeurs.begin(), valeurs.end(), v);
    });
    benchmark::DoNotOptimize(trouves);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"vector", ancre}});
}
BENCHMARK(BM_Ensemble_Recherches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(5));

// The union of two sets of 500 k values that overlap by half.
void BM_Ensemble_Union(benchmark::State& AState) {
  std::vector<uint32_t> va(kValeurs / 2), vb(kValeurs / 2);
  std::mt19937 alea(2);
  // Draws may repeat, so a set can hold fewer values than its vector has elements.
  for (auto& v : va) v = alea() % kValeurs;
  for (auto& v : vb) v = alea() % kValeurs;
  const TypeEnsemble<uint32_t> A(va), B(vb);
  // set_union needs sorted ranges, which va and vb are not; the anchor therefore reads the
  // contents of the two sets.
  const std::vector<uint32_t> sa = A.EnTableau(), sb = B.EnTableau();
  auto notre = [&] {
    TypeEnsemble<uint32_t> u;
    const double t = Chronometrer([&] { u.Union(A, B); });
    benchmark::DoNotOptimize(u.Count());
    return t;
  };
  auto ancre = [&] {
    std::vector<uint32_t> u;
    const double t = Chronometrer([&] {
      // The sum of the sizes is the largest possible union, so back_inserter does not reallocate.
      // This one allocation is part of the anchor's time.
      u.reserve(sa.size() + sb.size());
      std::set_union(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(u));
    });
    benchmark::DoNotOptimize(u.size());
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"set_union", ancre}});
}
BENCHMARK(BM_Ensemble_Union)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(bench::IterationsBanc(20));

// 1 M insertions of distinct keys in random order, then 1 M lookups (half
// present).
void BM_HashMap_AjoutsRecherches(benchmark::State& AState) {
  std::vector<uint32_t> cles(kValeurs);
  std::iota(cles.begin(), cles.end(), 0u);
  // A permutation of 0 to kValeurs - 1: no key comes twice, so each insertion adds an entry.
  std::shuffle(cles.begin(), cles.end(), std::mt19937(3));
  std::vector<uint32_t> cherches(kValeurs);
  std::mt19937 alea(4);
  for (auto& v : cherches) v = alea() % (2 * kValeurs);
  auto notre = [&] {
    THashMap<uint32_t, uint32_t> m;
    // 64 bits are needed: a million lookups, half of them finding values that average 500 000, add
    // up to about 2.5 * 10^11.
    uint64_t somme = 0;
    const double t = Chronometrer([&] {
      // Neither map reserves room beforehand, so growth is timed on both sides. The value k + 1
      // makes even key 0 count in the sum.
      for (uint32_t k : cles) m.EssayerAjouter(k, k + 1);
      for (uint32_t k : cherches)
        if (const uint32_t* v = m.Trouver(k)) somme += *v;
    });
    benchmark::DoNotOptimize(somme);
    return t;
  };
  auto ancre = [&] {
    std::unordered_map<uint32_t, uint32_t> m;
    uint64_t somme = 0;
    const double t = Chronometrer([&] {
      for (uint32_t k : cles) m.emplace(k, k + 1);
      for (uint32_t k : cherches) {
        auto p = m.find(k);
        if (p != m.end()) somme += p->second;
      }
    });
    benchmark::DoNotOptimize(somme);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"unordered_map", ancre}});
}
BENCHMARK(BM_HashMap_AjoutsRecherches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(5));

}  // namespace
}  // namespace orv
