// The list grid against Qt's own table widget, side by side in each iteration:
// - "dimensions": a grid of 10 columns brought to N rows. Ours keeps no
//   storage per row until one differs from the default; the anchor is
//   QTableWidget's setRowCount. "ratio_qtablewidget": ours over Qt's.
// - "selection_cellules": N cells selected one by one, then asked for
//   membership of every cell of the block they sit in. Ours answers from an
//   index; the anchor is the selection model of a QTableWidget holding the
//   same cells. Target for both: well below 1.
// Its own main: the toolkit's application (offscreen) exists before any run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableWidget>

#include <cstdlib>
#include <memory>

#include "bench/foundation/Ancre.h"
#include "lists/grid/KerbelListe.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

void BM_DimensionsListe(benchmark::State& AState) {
  const auto lignes = static_cast<int32_t>(AState.range(0));
  auto notre = [&] {
    auto forme = std::make_unique<TForm>(nullptr);
    TKerbelListe* liste = CreerListe(forme.get(), nullptr);
    const double t = bench::Chronometrer([&] { liste->SetDimensions(10, lignes, false); });
    if (liste->RowCount() != lignes) AState.SkipWithError("wrong row count");
    return t;
  };
  auto ancre = [&] {
    QTableWidget table;
    return bench::Chronometrer([&] {
      table.setColumnCount(10);
      table.setRowCount(lignes);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"qtablewidget", ancre}});
}
BENCHMARK(BM_DimensionsListe)
    ->ArgName("lignes")
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SelectionCellules(benchmark::State& AState) {
  const auto cellules = static_cast<int32_t>(AState.range(0));
  constexpr int32_t kColonnes = 10;
  const int32_t lignes = cellules / kColonnes;
  // Every other cell of the block is selected.
  auto notre = [&] {
    TGridCellsSelection selection;
    for (int32_t i = 0; i < cellules; i += 2) selection.Ajouter(TListCoord{i % kColonnes, i / kColonnes});
    int trouvees = 0;
    const double t = bench::Chronometrer([&] {
      for (int32_t y = 0; y < lignes; ++y)
        for (int32_t x = 0; x < kColonnes; ++x) trouvees += selection.Contient(TListCoord{x, y});
    });
    if (trouvees != cellules / 2) AState.SkipWithError("wrong membership");
    return t;
  };
  auto ancre = [&] {
    QTableWidget table(lignes, kColonnes);
    QItemSelectionModel* modele = table.selectionModel();
    for (int32_t i = 0; i < cellules; i += 2)
      modele->select(table.model()->index(i / kColonnes, i % kColonnes), QItemSelectionModel::Select);
    int trouvees = 0;
    const double t = bench::Chronometrer([&] {
      for (int32_t y = 0; y < lignes; ++y)
        for (int32_t x = 0; x < kColonnes; ++x) trouvees += modele->isSelected(table.model()->index(y, x));
    });
    benchmark::DoNotOptimize(trouvees);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"qitemselectionmodel", ancre}});
}
BENCHMARK(BM_SelectionCellules)
    ->ArgName("cellules")
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  orv::TBoucleMessages boucle;
  orv::TApplication application(boucle);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
