#pragma once

// The smoke run of the benchmarks (scripts/bancs-fumee.sh, in the sanitized test build) only proves that each
// benchmark still runs and that its two sides still agree. With ORV_BANC_FUMEE set, the sizes that have no
// smaller instance are divided by a hundred and fixed iteration counts become one.

#include <algorithm>
#include <cstdlib>

namespace orv::bench {

inline bool Fumee() {
  static const bool fumee = std::getenv("ORV_BANC_FUMEE") != nullptr;
  return fumee;
}

template <class T>
T TailleBanc(T ATaille) {
  return Fumee() ? std::max<T>(T{1}, static_cast<T>(ATaille / 100)) : ATaille;
}

inline int IterationsBanc(int AIterations) { return Fumee() ? 1 : AIterations; }

}  // namespace orv::bench
