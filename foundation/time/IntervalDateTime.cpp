/*
 * Intervals are compared in two ways: inclusion tolerates differences under a millisecond, while
 * ordering is exact, by start and then by end. The list comparer builds on the exact order,
 * running both lists through the same single pass before comparing them item by item.
 */
#include "foundation/time/IntervalDateTime.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv {

namespace {

// Equal within a millisecond.
int ComparerDateTime(TDateTime AA, TDateTime AB) {
  if (std::fabs(AA - AB) < 1.0 / static_cast<double>(MSecsPerDay)) return 0;
  return AA < AB ? -1 : 1;
}

int ComparerValeurs(TDateTime AA, TDateTime AB) {
  if (AA < AB) return -1;
  return AA == AB ? 0 : 1;
}

// One pass: an element smaller than every element after it is exchanged
// with the last one. This does not sort the list; lists are compared after
// exactly this pass.
TIntervalDatetimeDynArray OrdonnerCopieIntervalles(const TIntervalDatetimeDynArray& AA) {
  TIntervalDatetimeDynArray copie(AA);
  const size_t n = copie.size();
  if (n < 2) return copie;
  for (size_t i = 0; i + 1 < n; ++i) {
    // Intervals 1 < 2 < 3 listed as 1, 2, 3 become 3, 2, 1, but 2, 1, 3 becomes 2, 3, 1.
    size_t j = i + 1;
    while (j < n && copie[i] < copie[j]) ++j;
    if (j == n) j = n - 1;
    // True only when the scan reached the end; a scan that stopped early left j on an element that
    // is not greater.
    if (copie[i] < copie[j]) std::swap(copie[i], copie[j]);
  }
  return copie;
}

}  // namespace

bool TypeIntervalDateTime::Contient(TDateTime ADate) const {
  // Both bounds belong to the interval, and no tolerance applies here.
  return DateDebut <= ADate && ADate <= DateFin;
}

bool TypeIntervalDateTime::Inclut(const TypeIntervalDateTime& ALIntervalle) const {
  return ComparerDateTime(DateDebut, ALIntervalle.DateDebut) <= 0 &&
         ComparerDateTime(DateFin, ALIntervalle.DateFin) >= 0;
}

int TypeIntervalDateTime::ComparerIntervalles(const TypeIntervalDateTime& AA, const TypeIntervalDateTime& AB) {
  const int r = ComparerValeurs(AA.DateDebut, AB.DateDebut);
  return r != 0 ? r : ComparerValeurs(AA.DateFin, AB.DateFin);
}

bool TypeIntervalDateTime::operator<(const TypeIntervalDateTime& ADroite) const {
  return ComparerIntervalles(*this, ADroite) < 0;
}

int TCompareIntervalDateTimeDynArray::Compare(const TIntervalDatetimeDynArray& ALeft,
                                              const TIntervalDatetimeDynArray& ARight) const {
  const TIntervalDatetimeDynArray gauche = OrdonnerCopieIntervalles(ALeft);
  const TIntervalDatetimeDynArray droite = OrdonnerCopieIntervalles(ARight);
  if (gauche.empty() || droite.empty()) {
    if (gauche.empty() == droite.empty()) return 0;
    // An empty list comes after a non-empty one, even in descending order, as FDecroissant is not
    // consulted yet.
    return gauche.empty() ? 1 : -1;
  }
  // Only the common length is compared, so extra intervals in the longer list do not affect the
  // result directly.
  const size_t n = std::min(gauche.size(), droite.size());
  for (size_t i = 0; i < n; ++i) {
    // Descending order swaps the operands instead of negating the result.
    const int r = FDecroissant ? TypeIntervalDateTime::ComparerIntervalles(droite[i], gauche[i])
                               : TypeIntervalDateTime::ComparerIntervalles(gauche[i], droite[i]);
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace orv
