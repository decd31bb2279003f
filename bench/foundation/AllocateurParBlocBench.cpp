// The block allocator against glibc malloc/free and against the standard
// unsynchronised pool resource: 10 M allocate/free pairs of 32-byte records,
// with a thousand records alive at any time and freed in random order.
#include <cstdlib>
#include <memory_resource>
#include <random>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/object/AllocateurParBloc.h"

namespace orv {
namespace {

using bench::Chronometrer;

// The count comes from a call, so it is set when the program starts and cannot be constexpr like
// the two constants below.
const int kPaires = bench::TailleBanc(10'000'000);
constexpr int kVivants = 1024;
constexpr std::size_t kTaille = 32;

// The fixed seed and the shared static vector make every allocator free the same slots in the same
// order. Cycle calls this before its chronometer starts, so the drawing is not timed.
const std::vector<uint16_t>& Victimes() {
  static const std::vector<uint16_t> v = [] {
    std::vector<uint16_t> t(kPaires);
    std::mt19937 alea(9);
    for (auto& x : t) x = static_cast<uint16_t>(alea() % kVivants);
    return t;
  }();
  return v;
}

template <class Allouer, class Liberer>
double Cycle(Allouer&& AAllouer, Liberer&& ALiberer) {
  const auto& victimes = Victimes();
  std::vector<void*> vivants(kVivants);
  for (auto& p : vivants) p = AAllouer();
  const double t = Chronometrer([&] {
    for (int i = 0; i < kPaires; ++i) {
      // The reference lets the new block take the freed one's slot, so the number alive stays at 1
      // 024 between pairs.
      void*& p = vivants[victimes[i]];
      ALiberer(p);
      p = AAllouer();
      // Writes bytes 8 to 15 of the block, so kTaille must stay at 16 or more.
      static_cast<uint64_t*>(p)[1] = static_cast<uint64_t>(i);
    }
  });
  // The survivors are returned outside the timing, while the caller's allocator still exists.
  for (void* p : vivants) ALiberer(p);
  return t;
}

void BM_Pool(benchmark::State& AState) {
  auto notre = [] {
    TAllocateurParBloc a(kTaille, 3);
    return Cycle([&] { return a.Allouer(); }, [&](void* AP) { a.Liberer(AP); });
  };
  auto malloc_ = [] { return Cycle([] { return std::malloc(kTaille); }, [](void* AP) { std::free(AP); }); };
  auto pmr = [] {
    std::pmr::unsynchronized_pool_resource r;
    // The resource requires the same size and alignment on release as on allocation.
    return Cycle([&] { return r.allocate(kTaille, 8); }, [&](void* AP) { r.deallocate(AP, kTaille, 8); });
  };
  bench::MesurerContreAncres(AState, notre, {{"malloc", malloc_}, {"pmr", pmr}});
}
BENCHMARK(BM_Pool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(5));

}  // namespace
}  // namespace orv
