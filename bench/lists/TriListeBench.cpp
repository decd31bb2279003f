// A change of sort on the list panel against the sort alone, side by side in
// each iteration: "tri_liste": 100 000 rows, 1 000 of them selected, 200 of
// them 40 pixels high ("hautes" 200; 0 for none). Ours: the panel's sort change on the first sort
// cursor, whose owner stable-sorts its display order on the column's keys
// (ascending and descending in turn), the panel keeping the selection and
// the heights around it. The anchor: std::stable_sort of the same order on
// the same keys alone ("ratio_stable_sort", target at most 1.2); a
// QTableView's sort of the same keys through a sorting proxy is reported
// beside it ("ratio_qtableview"). Processor time on both sides: the other
// processes of a loaded machine do not enter the figures.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "bench/lists/PanneauBanc.h"

namespace orv {
namespace {

constexpr int kLignesTri = 100000;

class ModeleClefs : public QAbstractTableModel {
public:
  explicit ModeleClefs(const std::vector<int32_t>& AClefs) : FClefs(AClefs) {}
  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(FClefs.size()); }
  int columnCount(const QModelIndex& = {}) const override { return 1; }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole) return {};
    return FClefs[static_cast<size_t>(AIndex.row())];
  }

private:
  const std::vector<int32_t>& FClefs;
};

void BM_TriListe(benchmark::State& AState) {
  std::vector<int32_t> clefs(kLignesTri);
  std::mt19937 alea(42);
  for (int32_t& c : clefs) c = static_cast<int32_t>(alea() % 5000);

  bench::TPanneauBanc banc(800, 600, kLignesTri, 4, false);
  TKBSkinListe* panneau = banc.Panneau;
  TKerbelListe& liste = banc.Liste();
  TInterfaceurListeEssai* modele = banc.Modele.get();
  std::vector<int32_t> selection;
  for (int32_t i = 0; i < 1000; ++i) selection.push_back(1 + i * 97);
  liste.SetLignesSelectionnees(selection);
  const auto hautes = static_cast<int32_t>(AState.range(0));
  for (int32_t i = 0; i < hautes; ++i) liste.SetHauteurLigne(1 + i * 487, 40);
  panneau->SetNombreTris(1);
  bool decroissant = false;
  panneau->SurTrierColonnes = [&](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges&) {
    modele->TrierSur(clefs, decroissant);
  };
  panneau->Reorganiser();

  auto notre = [&] {
    decroissant = !decroissant;
    const double t = bench::ChronometrerCpu(
        [&] { panneau->AppliquerTri(panneau->GetCurseurTri(1), 1, decroissant ? int8_t{-1} : int8_t{1}); });
    if (liste.NombreLignesSelectionnees() != 1000) AState.SkipWithError("selection lost");
    return t;
  };
  auto ancre = [&] {
    // The order ours will start from, sorted the way ours will sort it.
    std::vector<uint32_t> ordre = modele->Ordre();
    const bool sens = !decroissant;
    const int32_t* c = clefs.data();
    return bench::ChronometrerCpu([&] {
      if (sens)
        std::stable_sort(ordre.begin(), ordre.end(), [c](uint32_t AA, uint32_t AB) { return c[AB - 1] < c[AA - 1]; });
      else
        std::stable_sort(ordre.begin(), ordre.end(), [c](uint32_t AA, uint32_t AB) { return c[AA - 1] < c[AB - 1]; });
      benchmark::DoNotOptimize(ordre.data());
    });
  };
  ModeleClefs source(clefs);
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&source);
  QTableView vue;
  vue.setModel(&proxy);
  vue.resize(800, 600);
  bool sensVue = false;
  auto ancreVue = [&] {
    sensVue = !sensVue;
    return bench::ChronometrerCpu([&] { vue.sortByColumn(0, sensVue ? Qt::DescendingOrder : Qt::AscendingOrder); });
  };
  bench::MesurerContreAncres(AState, notre, {{"stable_sort", ancre}, {"qtableview", ancreVue}});
  liste.Terminer();
}
BENCHMARK(BM_TriListe)
    ->Name("tri_liste")
    ->ArgName("hautes")
    ->Arg(200)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
