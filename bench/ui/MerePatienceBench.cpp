// A long import reporting its progress: 100 000 values given to a shown wait
// window showing a percentage, which hands the messages on at each value, so
// that its gauge paints its frames at its own pace while the values come.
// Anchor: the toolkit's progress bar, shown with its percentage, handed the
// messages at each value as well and painting the same frames: the values are
// kept as they come and the bar is given one at as many evenly spread values
// as our gauge painted frames (the bar repaints at once when its text
// changes). Target: at most 2 times the anchor.
#include <QApplication>
#include <QProgressBar>
#include <algorithm>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "platform/vcl/Forms.h"
#include "ui/wait/KBFichePatience.h"
#include "ui/wait/KBGaugeInfinie.h"

namespace orv {
namespace {

using bench::Chronometrer;

const int kValeurs = bench::TailleBanc(100000);

// Never a bound nor the value already held: each call is a real change.
int ValeurNumero(int AI) { return 1 + AI % 98; }

void BM_ValeursFenetreAttente(benchmark::State& AState) {
  Ref<TFabriqueMerePatience> fabrique = Creer<TFabriqueMerePatience>(false);
  const Guid id = CreateGUID();
  fabrique->Instancier(id, TKBPatienceOptions{KBPOPourcentageProgression, KBPOForcerProcessMessage},
                       u"Import des élèves");
  TKBMerePatience* fenetre = fabrique->Fenetre(id);
  fenetre->Afficher();
  QCoreApplication::processEvents();
  const TAnimationThread* animation = fenetre->JaugeInfinie()->ThreadAnimation();
  if (animation == nullptr) {
    AState.SkipWithError("la jauge ne s'anime pas");
    fabrique->Liberer(id);
    return;
  }

  QProgressBar barre;
  barre.setRange(0, 100);
  barre.show();
  QCoreApplication::processEvents();

  // Our frames of the last pass: the anchor paints as many.
  int images = 0;
  int64_t imagesTotal = 0;
  int64_t peinturesAncre = 0;
  auto notre = [&] {
    const int avant = animation->ImagesDessinees();
    const double t = Chronometrer([&] {
      for (int i = 0; i < kValeurs; ++i) fenetre->SetValeur(ValeurNumero(i));
    });
    images = animation->ImagesDessinees() - avant;
    imagesTotal += images;
    return t;
  };
  auto toolkit = [&] {
    // The anchor runs first: its first pass paints as many frames as a pass of ours
    // measured beforehand.
    const int64_t pas = images > 0 ? std::max<int64_t>(1, kValeurs / images) : int64_t{kValeurs} + 1;
    int valeur = 0;
    const double t = Chronometrer([&] {
      for (int i = 0; i < kValeurs; ++i) {
        valeur = ValeurNumero(i);
        if ((i + 1) % pas == 0) {
          barre.setValue(valeur);
          ++peinturesAncre;
        }
        QCoreApplication::processEvents();
      }
    });
    benchmark::DoNotOptimize(valeur);
    return t;
  };
  notre();
  imagesTotal = 0;
  bench::MesurerContreAncres(AState, notre, {{"QProgressBar", toolkit}});
  AState.counters["images"] = benchmark::Counter(static_cast<double>(imagesTotal), benchmark::Counter::kAvgIterations);
  AState.counters["images_ancre"] =
      benchmark::Counter(static_cast<double>(peinturesAncre), benchmark::Counter::kAvgIterations);
  if (fenetre->JaugeInfinie()->Position() != ValeurNumero(kValeurs - 1))
    AState.SkipWithError("la jauge n'a pas reçu la dernière valeur");
  fenetre->Masquer();
  fabrique->Liberer(id);
}
BENCHMARK(BM_ValeursFenetreAttente)
    ->UseManualTime()
    ->Iterations(bench::IterationsBanc(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
