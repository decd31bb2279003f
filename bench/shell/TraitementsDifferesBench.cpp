// One pass of the deferred-treatment manager over a queue of N waiting treatments and one ready
// treatment at the end (queued again before each pass): the copy of the queue, one state query per
// treatment, the run of the ready one and its removal. Anchor: copying a vector of N + 1 counted
// references plus N + 1 virtual calls. Target: at most 3 times the anchor.
#include <vector>

#include "bench/foundation/Ancre.h"
#include "platform/loop/BouclePrincipale.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kPassesTraitements = 2000;

class TTraitementBench : public TTraitementDiffere {
public:
  explicit TTraitementBench(bool APret) : TTraitementDiffere(true), FPret(APret) {}
  bool Executer() override {
    ++FExecutions;
    return true;
  }
  TypeEtatTraitementDiffere GetEtatExecution(bool) override { return FPret ? ETD_AExecuter : ETD_EnAttente; }

private:
  bool FPret;
  int64_t FExecutions = 0;
};

void BM_PasseTraitements(benchmark::State& AState) {
  const auto attente = static_cast<size_t>(AState.range(0));
  TBoucleMessages boucle;
  TEnregistrementBouclePrincipale enregistrement(boucle);
  Ref<TGestionTraitementDiffere> gestion = Creer<TGestionTraitementDiffere>(true);
  std::vector<Ref<ITraitementDiffere>> file;
  for (size_t i = 0; i < attente; ++i) {
    file.emplace_back(Creer<TTraitementBench>(false));
    gestion->Ajouter(file.back(), false);
  }
  const Ref<ITraitementDiffere> pret = Creer<TTraitementBench>(true);
  file.push_back(pret);

  auto notre = [&] {
    bool fait = true;
    const double t = Chronometrer([&] {
      for (int p = 0; p < kPassesTraitements; ++p) {
        gestion->Ajouter(pret, false);
        fait = gestion->ExecuterTraitement(false) && fait;
      }
    });
    benchmark::DoNotOptimize(fait);
    return t;
  };
  auto ancre = [&] {
    int etats = 0;
    const double t = Chronometrer([&] {
      for (int p = 0; p < kPassesTraitements; ++p) {
        const std::vector<Ref<ITraitementDiffere>> copie = file;
        for (const auto& traitement : copie) etats += traitement->GetEtatExecution(false);
        benchmark::ClobberMemory();
      }
    });
    benchmark::DoNotOptimize(etats);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"copie_appels", ancre}});
  gestion->Terminer();
}
BENCHMARK(BM_PasseTraitements)
    ->ArgName("attente")
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
