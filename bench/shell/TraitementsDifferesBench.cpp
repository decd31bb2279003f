// One pass of the deferred-treatment manager over a queue of N waiting treatments and one ready
// treatment at the end (queued again before each pass): the copy of the queue, one state query per
// treatment, the run of the ready one and its removal. Anchor: a plain event loop's queue of
// conditional tasks (a condition and an action per task, as std::function) that the loop walks once
// a pass, asking each task's condition, running the ready ones and removing them in place; the ready
// task is queued again before each pass. Target: at most 3 times the anchor.
#include <functional>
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
  // The plain queue: as many waiting tasks, and the ready one queued before each pass.
  struct TTacheFile {
    std::function<bool()> Prete;
    std::function<void()> Executer;
  };
  int64_t executees = 0;
  std::vector<TTacheFile> queue;
  for (size_t i = 0; i < attente; ++i) queue.push_back({[] { return false; }, [&executees] { ++executees; }});
  auto ancre = [&] {
    const double t = Chronometrer([&] {
      for (int p = 0; p < kPassesTraitements; ++p) {
        queue.push_back({[] { return true; }, [&executees] { ++executees; }});
        size_t gardees = 0;
        for (size_t i = 0; i < queue.size(); ++i) {
          if (queue[i].Prete()) {
            queue[i].Executer();
          } else {
            if (gardees != i) queue[gardees] = std::move(queue[i]);
            ++gardees;
          }
        }
        queue.resize(gardees);
        benchmark::ClobberMemory();
      }
    });
    benchmark::DoNotOptimize(executees);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"file_boucle", ancre}});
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
