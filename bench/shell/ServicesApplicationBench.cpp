// One idle pass of the application services (TServicesApplication::Invoquer(dsiIdle)) over N active
// services that are done at once, against a loop calling N std::function<bool()> held in a vector:
// what the loop pays on each idle turn for the registry, the activity checks and the non-reentrance
// guard. Target: at most 5 times the anchor per service.
#include <functional>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "foundation/object/ServicesApplication.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kPasses = 20000;

class TServiceBench : public TServiceKerbelNonReentrant {
public:
  TServiceBench() : TServiceKerbelNonReentrant(true) {}
  bool Executer() override {
    ++FPassages;
    return true;
  }

private:
  int64_t FPassages = 0;
};

void BM_PasseInactivite(benchmark::State& AState) {
  const auto nombre = static_cast<int>(AState.range(0));
  std::vector<Ref<IServiceKerbel>> services;
  for (int i = 0; i < nombre; ++i) {
    services.emplace_back(Creer<TServiceBench>());
    TServicesApplication::Ajouter(services.back(), dsiIdle, psiIndifferent, true);
  }
  int64_t compteur = 0;
  std::vector<std::function<bool()>> fonctions;
  for (int i = 0; i < nombre; ++i)
    fonctions.emplace_back([&compteur] {
      ++compteur;
      return true;
    });

  auto notre = [&] {
    bool fait = true;
    const double t = Chronometrer([&] {
      for (int p = 0; p < kPasses; ++p) fait = TServicesApplication::Invoquer(dsiIdle) && fait;
    });
    benchmark::DoNotOptimize(fait);
    return t;
  };
  auto ancre = [&] {
    bool fait = true;
    const double t = Chronometrer([&] {
      for (int p = 0; p < kPasses; ++p) {
        bool passe = true;
        for (const auto& f : fonctions) passe = f() && passe;
        fait = passe && fait;
        benchmark::ClobberMemory();
      }
    });
    benchmark::DoNotOptimize(fait);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"std_function", ancre}});
  benchmark::DoNotOptimize(compteur);
  for (const auto& s : services) TServicesApplication::Enlever(s);
}
BENCHMARK(BM_PasseInactivite)
    ->ArgName("services")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
