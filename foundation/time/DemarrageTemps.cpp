#include "foundation/time/DemarrageTemps.h"

#include <mutex>

#include "foundation/containers/ComparateurParDefaut.h"
#include "foundation/text/Note.h"
#include "foundation/time/CustomTime.h"
#include "foundation/time/FormateurDuree.h"
#include "foundation/time/IntervalDateTime.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

int32_t ComparerTableauxIntervalles(const TIntervalDatetimeDynArray& AA, const TIntervalDatetimeDynArray& AB) {
  static const TCompareIntervalDateTimeDynArray croissant(false);
  return croissant.Compare(AA, AB);
}

}  // namespace

void DemarrerUnitesTemps() {
  static std::once_flag comparateurs;
  std::call_once(comparateurs, [] {
    // A grade is a double here: its order becomes that of every double of
    // the containers, which it refines only for the marks of grades.
    ComparateurParDefaut<TypeNote>::Remplacer(&TCompareTypeNote::CompareDistinctes);
    ComparateurParDefaut<TIntervalDatetimeDynArray>::Remplacer(&ComparerTableauxIntervalles);
  });
  ConstAbreviationMinute = LoadResString(RS_ConstAbreviationMinute);
}

}  // namespace orv
