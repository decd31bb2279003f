// The list grid against Qt's own table widget, side by side in each iteration:
// - "dimensions": a grid of 10 columns brought to N rows. Ours keeps no
//   storage per row until one differs from the default; the anchor is a
//   QTableView over a model that tells it its new size (the toolkit's fast
//   path: no item per cell). "ratio_qtableview": ours over Qt's.
// - "selection_cellules": N cells selected one by one, then asked for
//   membership of every cell of the block they sit in. Ours answers from an
//   index; the anchor is the selection model of a QTableWidget holding the
//   same cells. Target for both: well below 1.
// Both build a whole grid (and the anchor its view) untimed for each
// iteration and time a few microseconds: they run a fixed number of
// iterations, or a run with the default minimum time would build grids for
// hours.
// - "geometrie": a draw info, a hit test and a grab-zone test on a grid of N
//   rows, all shown (1 000) or with 99 % hidden as after a search
//   (1 000 000). Ours steps over the hidden rows; the anchor is a QTableView
//   over a model of the rows shown, asked rowAt, columnAt and visualRect. Target: the large case within 1.2 x the small
//   one: "geometrie_masquees" measures the two cases side by side and prints that ratio.
// Its own main: the toolkit's application (offscreen) exists before any run.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTableWidget>

#include <cstdlib>
#include <memory>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "lists/grid/KerbelListe.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

// A model of N rows and C columns with no data: the anchor's geometry only.
class ModeleVide : public QAbstractTableModel {
public:
  explicit ModeleVide(int ALignes, int AColonnes = 10) : FLignes(ALignes), FColonnes(AColonnes) {}
  int rowCount(const QModelIndex& = {}) const override { return FLignes; }
  int columnCount(const QModelIndex& = {}) const override { return FColonnes; }
  QVariant data(const QModelIndex&, int) const override { return {}; }
  // The new size, told to the views as a reset.
  void Redimensionner(int AColonnes, int ALignes) {
    beginResetModel();
    FColonnes = AColonnes;
    FLignes = ALignes;
    endResetModel();
  }

private:
  int FLignes;
  int FColonnes;
};

constexpr int kIterationsGrilles = 50;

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
    ModeleVide modele(0, 0);
    QTableView table;
    table.setModel(&modele);
    const double t = bench::Chronometrer([&] { modele.Redimensionner(10, lignes); });
    if (table.model()->rowCount() != lignes) AState.SkipWithError("wrong row count in the anchor");
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"qtableview", ancre}});
}
BENCHMARK(BM_DimensionsListe)
    ->ArgName("lignes")
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(bench::IterationsBanc(kIterationsGrilles))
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
    ->Iterations(bench::IterationsBanc(kIterationsGrilles))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A grid of N rows and 10 columns, 800 x 600, whose columns and rows can be
// sized; with ACachees, 99 rows in 100 hidden (height 0) as after a search.
TKerbelListe* GrilleGeometrie(TForm& AForme, int32_t ALignes, bool ACachees) {
  TKerbelListe* liste = CreerListe(&AForme, nullptr);
  liste->SetDimensions(10, ALignes, false);
  liste->SetBounds(0, 0, 800, 600);
  liste->SetOptions(liste->Options() + TListOptions{goColSizing, goRowSizing});
  if (ACachees)
    for (int32_t r = 1; r < ALignes; ++r)
      if (r % 100 != 0) liste->SetHauteurLigne(r, 0);
  return liste;
}

constexpr int kRequetesGeometrie = 2000;

// The processor seconds of kRequetesGeometrie draw infos, hit tests and
// grab-zone tests: on a shared core the wall clock counts the other
// processes' turns in it. A measure lasts some hundreds of microseconds, so
// that the two readings of the processor clock (a system call here, about a
// microsecond each) weigh little in it: a cost added to both cases alike
// would bring their ratio closer to 1 than the geometry is.
double MesurerGeometrie(TKerbelListe& AListe) {
  int64_t somme = 0;
  const double t = bench::ChronometrerCpu([&] {
    for (int i = 0; i < kRequetesGeometrie; ++i) {
      TListZiZDrawInfo info;
      AListe.CalcDrawInfo(info);
      const TListCoord c = AListe.CalcCoordFromPoint(100 + i % 200, 500, info);
      int32_t etat = 0, numero = 0, position = 0;
      AListe.CalcSizingState(10, 400 + i % 100, etat, numero, position);
      somme += info.ListBoundaryY + c.Y + numero;
    }
  });
  benchmark::DoNotOptimize(somme);
  return t;
}

void BM_Geometrie(benchmark::State& AState) {
  const auto lignes = static_cast<int32_t>(AState.range(0));
  const bool cachees = AState.range(1) != 0;
  auto forme = std::make_unique<TForm>(nullptr);
  TKerbelListe* liste = GrilleGeometrie(*forme, lignes, cachees);
  // Qt's views hide rows one section at a time (far too slow for a million):
  // its users filter them out of the model instead, so the anchor's model
  // holds only the rows shown.
  QTableView table;
  ModeleVide modele(cachees ? lignes / 100 : lignes);
  table.setModel(&modele);
  table.resize(800, 600);
  table.verticalHeader()->setDefaultSectionSize(18);
  MesurerGeometrie(*liste);  // the index of the rows shown built, as in BM_GeometrieMasquees
  auto notre = [&] { return MesurerGeometrie(*liste); };
  auto ancre = [&] {
    int64_t somme = 0;
    const double t = bench::ChronometrerCpu([&] {
      for (int i = 0; i < kRequetesGeometrie; ++i) {
        const int r = table.rowAt(500);
        const int c = table.columnAt(100 + i % 200);
        somme += r + c + table.visualRect(modele.index(r < 0 ? 0 : r, c < 0 ? 0 : c)).bottom();
        somme += table.rowAt(400 + i % 100);
      }
    });
    benchmark::DoNotOptimize(somme);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"qtableview", ancre}});
}
BENCHMARK(BM_Geometrie)
    ->ArgNames({"lignes", "cachees"})
    ->Args({1000, 0})
    ->Args({1000000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The target itself, measured in one run: the grid of 1 000 000 rows, 99 %
// hidden, against the grid of 1 000 rows all shown, both asked the same
// questions in every iteration, one after the other. Two separate runs on a
// shared machine differ by the load of the moment more than by the code;
// side by side, the load weighs on both. "ratio_toutes_affichees" is the
// large case over the small one: target 1.2 at most.
void BM_GeometrieMasquees(benchmark::State& AState) {
  auto forme = std::make_unique<TForm>(nullptr);
  TKerbelListe* masquees = GrilleGeometrie(*forme, 1000000, true);
  TKerbelListe* affichees = GrilleGeometrie(*forme, 1000, false);
  // The first questions after the heights were set build the index of the
  // rows shown once (about half a second at a million rows): part of the
  // set-up like the grid itself, on both sides, so that the average is the
  // questions' cost whatever the number of iterations.
  MesurerGeometrie(*masquees);
  MesurerGeometrie(*affichees);
  bench::MesurerContreAncres(AState, [&] { return MesurerGeometrie(*masquees); },
                             {{"toutes_affichees", [&] { return MesurerGeometrie(*affichees); }}});
}
BENCHMARK(BM_GeometrieMasquees)->UseManualTime()->Unit(benchmark::kMillisecond);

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
