// A long import reporting its progress: 100 000 values given to a shown wait
// window showing a percentage, against the toolkit's progress bar, shown with
// its percentage, set as often. Target: at most 2 times the anchor. The bar
// repaints at once whenever its text changes, so a pass of the anchor lasts
// seconds: a few iterations say enough.
#include <QApplication>
#include <QProgressBar>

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
  fabrique->Instancier(id, TKBPatienceOptions{KBPOPourcentageProgression}, u"Import des élèves");
  TKBMerePatience* fenetre = fabrique->Fenetre(id);
  fenetre->Afficher();
  QCoreApplication::processEvents();

  QProgressBar barre;
  barre.setRange(0, 100);
  barre.show();
  QCoreApplication::processEvents();

  auto notre = [&] {
    const double t = Chronometrer([&] {
      for (int i = 0; i < kValeurs; ++i) fenetre->SetValeur(ValeurNumero(i));
    });
    QCoreApplication::processEvents();
    return t;
  };
  auto toolkit = [&] {
    const double t = Chronometrer([&] {
      for (int i = 0; i < kValeurs; ++i) barre.setValue(ValeurNumero(i));
    });
    QCoreApplication::processEvents();
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"QProgressBar", toolkit}});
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
