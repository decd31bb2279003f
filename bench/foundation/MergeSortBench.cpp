// The merge sort of article arrays against std::stable_sort with the same
// comparison (through the article, as the engine sorts before loading an
// index), on random, sorted, reversed and 90 % sorted input.
#include <algorithm>
#include <random>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/containers/MergeSort.h"

namespace orv {
namespace {

using bench::Chronometrer;

// Both the articles and the swaps of the 90 % sorted input are counted from this size, so changing
// it scales the two together.
const int32_t kArticles = bench::TailleBanc<int32_t>(1'000'000);

struct ArticleTri {
  uint32_t cle;
  uint32_t numero;
};

enum class Forme { Aleatoire, Triee, Inverse, Triee90 };

// The result holds pointers into AArticles, so that vector must outlive it and must not
// reallocate. The shuffling generator has its own fixed seed, which gives every run the same
// order.
std::vector<const ArticleTri*> Entree(const std::vector<ArticleTri>& AArticles, Forme AForme) {
  std::vector<const ArticleTri*> v(AArticles.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = &AArticles[i];
  auto croissant = [](const ArticleTri* AA, const ArticleTri* AB) { return AA->cle < AB->cle; };
  std::mt19937 alea(21);
  switch (AForme) {
    case Forme::Aleatoire:
      std::shuffle(v.begin(), v.end(), alea);
      break;
    case Forme::Triee:
      std::stable_sort(v.begin(), v.end(), croissant);
      break;
    case Forme::Inverse:
      // The reversal comes after a stable sort, so articles with equal keys end up in descending
      // position as well.
      std::stable_sort(v.begin(), v.end(), croissant);
      std::reverse(v.begin(), v.end());
      break;
    case Forme::Triee90:
      std::stable_sort(v.begin(), v.end(), croissant);
      // Each swap touches two positions: 1,000,000 articles get 100,000 swaps, disturbing at most
      // 200,000 places. Below ten articles the loop does not run, so the modulo never meets an
      // empty vector.
      for (int32_t i = 0; i < kArticles / 10; ++i) std::swap(v[alea() % v.size()], v[alea() % v.size()]);
      break;
  }
  return v;
}

void Tri(benchmark::State& AState, Forme AForme) {
  std::vector<ArticleTri> articles(kArticles);
  std::mt19937 alea(20);
  for (int32_t i = 0; i < kArticles; ++i) articles[i] = {static_cast<uint32_t>(alea()), static_cast<uint32_t>(i)};
  const auto entree = Entree(articles, AForme);
  auto notre = [&] {
    // The copy is made before the clock starts. Sorting entree itself would hand later runs an
    // already sorted input.
    auto v = entree;
    return Chronometrer([&] {
      // The keys are compared rather than subtracted: 0 minus 4294967295 wraps to 1 in 32 bits and
      // would order the two the wrong way round.
      TMergeSort<const ArticleTri*>::Sort(v, [](const ArticleTri* AA, const ArticleTri* AB) {
        return AA->cle < AB->cle ? -1 : (AA->cle > AB->cle ? 1 : 0);
      });
    });
  };
  auto ancre = [&] {
    auto v = entree;
    return Chronometrer([&] {
      std::stable_sort(v.begin(), v.end(),
                       [](const ArticleTri* AA, const ArticleTri* AB) { return AA->cle < AB->cle; });
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"stable_sort", ancre}});
}

void BM_TimSort_Aleatoire(benchmark::State& AState) { Tri(AState, Forme::Aleatoire); }
void BM_TimSort_Triee(benchmark::State& AState) { Tri(AState, Forme::Triee); }
void BM_TimSort_Inverse(benchmark::State& AState) { Tri(AState, Forme::Inverse); }
void BM_TimSort_Triee90(benchmark::State& AState) { Tri(AState, Forme::Triee90); }
BENCHMARK(BM_TimSort_Aleatoire)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(5));
BENCHMARK(BM_TimSort_Triee)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(5));
BENCHMARK(BM_TimSort_Inverse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(5));
BENCHMARK(BM_TimSort_Triee90)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(5));

}  // namespace
}  // namespace orv
