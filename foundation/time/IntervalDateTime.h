// Date-time intervals (both ends included) and the ordering of lists of them,
// used to sort list columns that show periods.
#pragma once

#include <vector>

#include "platform/rtl/DateTime.h"

namespace orv {

struct TypeIntervalDateTime {
  TDateTime DateDebut = 0;
  TDateTime DateFin = 0;

  TypeIntervalDateTime() = default;
  TypeIntervalDateTime(TDateTime ADAteDebut, TDateTime ADateFin)
      : DateDebut(ADAteDebut), DateFin(ADateFin) {}

  bool Contient(TDateTime ADate) const;
  // The other interval lies within this one (ends compared to the millisecond).
  bool Inclut(const TypeIntervalDateTime& ALIntervalle) const;
  // By start, then by end.
  bool operator<(const TypeIntervalDateTime& ADroite) const;

private:
  friend class TCompareIntervalDateTimeDynArray;
  // -1, 0 or 1; a value that does not compare (NaN) counts as greater.
  static int ComparerIntervalles(const TypeIntervalDateTime& AA, const TypeIntervalDateTime& AB);
};

using TIntervalDatetimeDynArray = std::vector<TypeIntervalDateTime>;

// Compares lists of intervals element by element over their common length,
// after one reordering pass over each; an empty list comes after a non-empty
// one in both directions.
class TCompareIntervalDateTimeDynArray {
public:
  explicit TCompareIntervalDateTimeDynArray(bool ADecroissant) : FDecroissant(ADecroissant) {}

  int Compare(const TIntervalDatetimeDynArray& ALeft, const TIntervalDatetimeDynArray& ARight) const;

private:
  bool FDecroissant;
};

}  // namespace orv
