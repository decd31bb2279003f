// Wall-clock timing of one run, for the benchmarks that time our code and its
// anchor side by side in the same iteration.
#pragma once

#include <chrono>

namespace orv {

template <typename F>
double Chronometrer(F&& f) {
  const auto debut = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

}  // namespace orv
