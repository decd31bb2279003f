// The statistics engine against a plain computation, side by side in each iteration.
// "analyse_cellules": 100 000 selected cells (60 % numbers with far more than 30 distinct values,
// 30 % texts, 10 % dates) analysed at once (numeric table, aggregates, grouping units, groups); the
// anchor ("ratio_simple", target 4) makes one pass over the numbers as doubles for their minimum,
// maximum and sum, and groups the texts in a hash map.
#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "lists/essais/MoteurStatsEssai.h"
#include "lists/tables/GenStatsObject.h"
#include "platform/rtl/DateTime.h"

namespace orv {
namespace {

constexpr int32_t kCellulesAnalysees = 100000;

std::vector<TypeInfosCell> SelectionAnalysee() {
  std::mt19937 alea(5);
  std::vector<TypeInfosCell> cellules(kCellulesAnalysees);
  const TDateTime debut = EncodeDate(2023, 1, 1);
  for (int32_t i = 0; i < kCellulesAnalysees; ++i) {
    TypeInfosCell& c = cellules[static_cast<size_t>(i)];
    c.FCellPos = TListCoord{i % 8, i / 8 + 1};
    const uint32_t tirage = alea() % 10;
    if (tirage < 6)
      c.CreateNombre(static_cast<double>(alea() % 100000) / 10, 1, azDefaut, false);
    else if (tirage < 9)
      c.CreateStd(u"texte " + IntToStr(static_cast<int32_t>(alea() % 500)));
    else
      c.CreateDate(debut + alea() % 700, TypeDateTimeFormat{}, 0);
    // The texts are composed once, as the grid does before handing the cells.
    (void)c.ToString(iceStat);
  }
  return cellules;
}

void BM_AnalyseCellules(benchmark::State& AState) {
  const std::vector<TypeInfosCell> cellules = SelectionAnalysee();
  Ref<TMoteurStatsEssai> moteur = Creer<TMoteurStatsEssai>();
  auto notre = [&] {
    // The grid hands over the cells it collected: the copy and the freeing
    // of the previous selection stay outside the measure.
    moteur->AnalyserCellules(-1, std::vector<TypeInfosCell>());
    std::vector<TypeInfosCell> selection = cellules;
    const double t = bench::ChronometrerCpu([&] { moteur->AnalyserCellules(-1, std::move(selection)); });
    if (moteur->GetGroupes().empty()) AState.SkipWithError("no groups");
    return t;
  };
  auto ancre = [&] {
    return bench::ChronometrerCpu([&] {
      std::vector<double> nombres;
      nombres.reserve(cellules.size());
      std::unordered_map<String, int32_t> groupes;
      for (const TypeInfosCell& c : cellules) {
        if (c.FDrawCell == dwNombre || c.FDrawCell == dwDate)
          nombres.push_back(c.FValue);
        else
          ++groupes[c.ToString(iceStat)];
      }
      double min = nombres.front(), max = nombres.front(), somme = 0;
      for (double v : nombres) {
        min = std::min(min, v);
        max = std::max(max, v);
        somme += v;
      }
      benchmark::DoNotOptimize(min + max + somme);
      benchmark::DoNotOptimize(groupes.size());
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"simple", ancre}});
}
BENCHMARK(BM_AnalyseCellules)->Name("analyse_cellules")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
