// Runs our code and its anchors side by side in each iteration of a
// benchmark: the iteration time is ours, and one "ratio_<anchor>" counter per
// anchor gives our time over the anchor's (below 1: we are faster).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orv::bench {

// A measure returns the seconds spent in the part it times (set-up excluded).
using Mesure = std::function<double()>;

template <class F>
double Chronometrer(F&& AFonction) {
  const auto debut = std::chrono::steady_clock::now();
  AFonction();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// The processor time the process spent in AFonction (user and system, page
// faults included), in seconds: the other processes of a shared machine do
// not enter it. For single-threaded measures.
template <class F>
double ChronometrerCpu(F&& AFonction) {
  const std::clock_t debut = std::clock();
  AFonction();
  return static_cast<double>(std::clock() - debut) / CLOCKS_PER_SEC;
}

inline void MesurerContreAncres(benchmark::State& AState, const Mesure& ANotre,
                                const std::vector<std::pair<std::string, Mesure>>& AAncres) {
  double notre = 0;
  std::vector<double> ancres(AAncres.size(), 0.0);
  for (auto _ : AState) {
    for (std::size_t i = 0; i < AAncres.size(); ++i) ancres[i] += AAncres[i].second();
    const double t = ANotre();
    AState.SetIterationTime(t);
    notre += t;
  }
  for (std::size_t i = 0; i < AAncres.size(); ++i) {
    const std::string& nom = AAncres[i].first;
    AState.counters[nom + "_ms"] = benchmark::Counter(ancres[i] * 1e3, benchmark::Counter::kAvgIterations);
    AState.counters["ratio_" + nom] = ancres[i] > 0 ? notre / ancres[i] : 0;
  }
}

}  // namespace orv::bench
