#include "ui/charts/KBGraphGraduations.h"

#include <array>
#include <cmath>
#include <limits>

#include "foundation/text/MethodesMathematique.h"

namespace orv {

namespace {

// Largest integer not above x + 1e-12, saturated at +-2147483647.
int64_t PlancherTolerant(double AX) { return TMethodesMathematique::DoubleEnEntier(AX, rmDown); }
// The same of x + 0.5.
int64_t ProcheTolerant(double AX) { return TMethodesMathematique::DoubleEnEntier(AX, rmNearest); }

bool ValeursToutesEntieres(const TSeries& ASeries) {
  for (const TSerie* serie : ASeries)
    for (const TGraphValue* valeur : *serie) {
      const double v = valeur->ValDouble;
      if (std::isnan(v)) continue;
      if (std::isfinite(v) && std::trunc(v) != v) return false;
    }
  return true;
}

// 10^AExposant, a negative exponent giving 1/10, 1/100 ...
double PuissanceDeDix(int AExposant) {
  return AExposant >= 0 ? std::pow(10.0, AExposant) : 1.0 / std::pow(10.0, -AExposant);
}

// More step divisions than any range of doubles needs to reach 50 lines.
constexpr int kDivisionsMax = 64;
// Far more lines than a graduation of at most 50 wanted lines gives.
constexpr int64_t kLignesMax = 10000;

}  // namespace

void CalculerPlageOrdonnees(const TSeries& ASeries, bool AAutoOrds, bool AEmpile, TypePlageOrdonnees& APlage) {
  if (!AAutoOrds) {
    if (AEmpile) APlage.MinOrd = 0;
    return;
  }
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  int32_t n = 0;
  for (const TSerie* serie : ASeries) n = std::max(n, serie->Count());
  APlage.NbAbscisses = n;
  APlage.MinOrd = nan;
  APlage.MaxOrd = nan;
  APlage.TotauxAbscisses.assign(static_cast<size_t>(n), 0.0);
  for (int32_t i = 0; i < n; ++i) {
    double& total = APlage.TotauxAbscisses[static_cast<size_t>(i)];
    // The labels show the signed total, but the segments are stacked by
    // their sizes: the stack's height is what the range must hold.
    double hauteur = 0;
    for (const TSerie* serie : ASeries)
      if (serie->SerieKind == skBars && i < serie->Count()) {
        total += serie->Items(i)->ValDoubleNoNan();
        hauteur += std::fabs(serie->Items(i)->ValDoubleNoNan());
      }
    if (AEmpile) APlage.MaxOrd = std::isnan(APlage.MaxOrd) ? hauteur : std::max(APlage.MaxOrd, hauteur);
  }
  if (AEmpile) {
    // The points drawn over the stacks stay inside the range too.
    APlage.MinOrd = 0;
    for (const TSerie* serie : ASeries)
      if (serie->SerieKind == skDots)
        for (const TGraphValue* valeur : *serie) {
          const double v = valeur->ValDouble;
          if (std::isnan(v)) continue;
          APlage.MinOrd = std::min(APlage.MinOrd, v);
          APlage.MaxOrd = std::isnan(APlage.MaxOrd) ? v : std::max(APlage.MaxOrd, v);
        }
  } else {
    for (const TSerie* serie : ASeries)
      for (const TGraphValue* valeur : *serie)
        if (!std::isnan(valeur->ValDouble) && (std::isnan(APlage.MaxOrd) || valeur->ValDouble > APlage.MaxOrd))
          APlage.MaxOrd = valeur->ValDouble;
    APlage.MinOrd = APlage.MaxOrd;
    for (const TSerie* serie : ASeries)
      for (const TGraphValue* valeur : *serie)
        if (!std::isnan(valeur->ValDouble) && valeur->ValDouble < APlage.MinOrd) APlage.MinOrd = valeur->ValDouble;
    if (!std::isnan(APlage.MinOrd) && APlage.MinOrd == APlage.MaxOrd) {
      const double v = APlage.MinOrd;
      APlage.MinOrd = v - std::fabs(v) * 0.1;
      APlage.MaxOrd = v + std::fabs(v) * 0.1;
    }
  }
  if (std::isnan(APlage.MinOrd)) APlage.MinOrd = 0;
  if (std::isnan(APlage.MaxOrd)) APlage.MaxOrd = 0;
}

bool ComputeGraduations(const TSeries& ASeries, double& AMin, double& AMax, std::vector<double>& ALines,
                        int32_t AMinLines, bool AAdjust) {
  ALines.clear();
  if (!std::isfinite(AMin) || !std::isfinite(AMax)) return false;
  if (!(AMin != AMax && AMax > AMin)) return false;
  const double r = AMax - AMin;
  if (!std::isfinite(r)) return false;
  static constexpr std::array<double, 4> kDiviseurs{1, 2, 4, 5};
  const bool toutesEntieres = ValeursToutesEntieres(ASeries);

  double base = PuissanceDeDix(static_cast<int>(std::nearbyint(std::log10(r))));
  double pas = base;
  int64_t nombre = PlancherTolerant(r / pas) + 1;
  size_t pos = 0;
  int64_t premier = 0;

  // Without adjusting, a line one step further must not fall exactly on an
  // end of the range.
  const auto verifierA = [&]() {
    if (AAdjust) return true;
    premier = PlancherTolerant(AMin / pas);
    const double bas = static_cast<double>(premier) * pas;
    const double haut = static_cast<double>(nombre + premier - 1) * pas;
    const double suivant = pos == 4 ? base / 10 : base / kDiviseurs[pos];
    return !(bas + suivant == AMin || bas - suivant == AMin || haut + suivant == AMax || haut - suivant == AMax);
  };
  // Whole-valued data: a fractional step above 1 is refused, one below 1
  // becomes 1.
  const auto verifierB = [&]() {
    if (!toutesEntieres || std::trunc(pas) == pas) return true;
    if (pas > 1) return false;
    pas = 1;
    nombre = PlancherTolerant(r) + 1;
    return true;
  };
  for (int divisions = 0; nombre < AMinLines || !verifierA() || !verifierB(); ++divisions) {
    if (divisions == kDivisionsMax) return false;
    if (pos == 4) {
      base /= 10;
      pos = 0;
    }
    pas = base / kDiviseurs[pos];
    nombre = PlancherTolerant(r / pas) + 1;
    ++pos;
  }
  if (!(pas > 0) || !std::isfinite(pas) || nombre > kLignesMax) return false;

  premier = ProcheTolerant(AMin / pas);
  if (AAdjust) {
    const double bas = static_cast<double>(premier) * pas;
    if (bas < AMin) AMin = bas;
    double haut = static_cast<double>(nombre + premier - 1) * pas;
    if (haut > AMax) AMax = haut;
    if (AMin < bas - pas / 5) {
      --premier;
      ++nombre;
      AMin = static_cast<double>(premier) * pas;
    }
    haut = static_cast<double>(nombre + premier - 1) * pas;
    if (AMax > haut + pas / 5) {
      ++nombre;
      AMax = static_cast<double>(nombre + premier - 1) * pas;
    }
  }
  ALines.reserve(static_cast<size_t>(nombre));
  for (int64_t k = premier; k < premier + nombre; ++k) {
    const double ligne = static_cast<double>(k) * pas;
    // The lines ascend: an equal value can only be the last one.
    if (ALines.empty() || ALines.back() != ligne) ALines.push_back(ligne);
  }
  return true;
}

}  // namespace orv
