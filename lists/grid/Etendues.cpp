/*
 * Resizes and reorders count-prefixed arrays of widths or heights. AjusterEtendues turns a target
 * count into a change at the end and leaves the checks to ModifierEtendues, while DeplacerEtendue
 * permutes values without touching the count.
 */
#include "lists/grid/Etendues.h"

#include <algorithm>

namespace orv {

void ModifierEtendues(TEtendues& AEtendues, int32_t AIndex, int32_t AMontant, int32_t ADefaut) {
  if (AMontant == 0) return;
  const int32_t ancien = NombreEtendues(AEtendues);
  if (AIndex < 0 || AIndex > ancien) throw EInvalidListOperation(RS_IndexGrilleHorsLimites);
  // The sum is 64-bit so that the limits are tested on the true count; all checks come before the
  // first change to the array.
  const int64_t nouveau = int64_t{ancien} + AMontant;
  if (nouveau < 0) throw EInvalidListOperation(RS_TropDeLignesSupprimees);
  if (nouveau > kEtenduesMax) throw EInvalidListOperation(RS_GrilleTropGrande);
  if (nouveau == 0) {
    TEtendues().swap(AEtendues);
    return;
  }
  // The extra element is the count. Adding 2 at index 3 of 5 entries gives size 8, with elements 4
  // to 7 reset.
  AEtendues.resize(static_cast<size_t>(nouveau) + 1);
  // Removing at the end leaves no entry after the index to reset.
  if (static_cast<size_t>(AIndex) + 1 < AEtendues.size())
    std::fill(AEtendues.begin() + AIndex + 1, AEtendues.end(), ADefaut);
  AEtendues[0] = static_cast<int32_t>(nouveau);
}

void AjusterEtendues(TEtendues& AEtendues, int32_t ANouveauNombre, int32_t ADefaut) {
  const int32_t ancien = NombreEtendues(AEtendues);
  ModifierEtendues(AEtendues, ancien,
                   static_cast<int32_t>(std::clamp<int64_t>(int64_t{ANouveauNombre} - ancien, INT32_MIN, INT32_MAX)),
                   ADefaut);
}

void DeplacerEtendue(TEtendues& AEtendues, int32_t ADe, int32_t AVers) {
  if (AEtendues.empty()) return;
  const int32_t nombre = AEtendues[0];
  // The moved element and its destination are entries, never the count.
  if (ADe < 1 || ADe > nombre || AVers < 1 || AVers > nombre) throw EInvalidListOperation(RS_IndexGrilleHorsLimites);
  const auto de = AEtendues.begin() + ADe;
  const auto vers = AEtendues.begin() + AVers;
  // Moving 1 to 3 turns a, b, c into b, c, a; moving 3 to 1 gives c, a, b.
  if (ADe < AVers)
    std::rotate(de, de + 1, vers + 1);
  else if (ADe > AVers)
    std::rotate(vers, de, de + 1);
}

}  // namespace orv
