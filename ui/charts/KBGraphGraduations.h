// The value axis of the bar and dot chart: its automatic range, scanned from
// the series before each layout, and the graduation lines, a step of 1, 2,
// 2.5 or 5 times a power of ten that, for an automatic range, widens the
// range to whole steps. Pure computations; the chart draws from them.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/charts/KBGraphObjects.h"

namespace orv {

// The chart's ordinate range and what its scan of the series yields.
struct TypePlageOrdonnees {
  double MinOrd = -10;
  double MaxOrd = 10;
  // The largest number of values of a serie.
  int32_t NbAbscisses = 0;
  // Per abscissa, the signed sum of the bar series' values (NaN as 0).
  std::vector<double> TotauxAbscisses;
};

// With AAutoOrds, the range of the data: their extent for side-by-side bars
// (a single value v widened to v +- 10 %); for stacked bars (AEmpile), from 0
// to the highest stack (the sum of its segments' sizes), widened to the
// values of the dot series; 0 for what stays undefined. Without it only stacked
// bars change something: MinOrd becomes 0. Writes the range as it is, without
// keeping it ordered.
void CalculerPlageOrdonnees(const TSeries& ASeries, bool AAutoOrds, bool AEmpile, TypePlageOrdonnees& APlage);

// The graduation values of [AMin, AMax] into ALines (ascending, no two equal),
// at least AMinLines of them; whole-valued data never gets a step below 1.
// With AAdjust the range is widened to the lines around it, unless the data
// pass the nearest line by no more than a fifth of a step. False, and no
// lines, when AMax is not above AMin or either is not a finite number.
bool ComputeGraduations(const TSeries& ASeries, double& AMin, double& AMax, std::vector<double>& ALines,
                        int32_t AMinLines, bool AAdjust);

}  // namespace orv
