/*
 * Computes the bytes a set occupies: elements 6 to 17 span bytes 0 to 2, giving 3, or 4 once
 * rounded.
 */
#include "foundation/object/KbSet.h"

namespace orv {

int32_t TailleEnsemble(PTypeInfo AType, bool ARondi) {
  const int32_t taille = static_cast<int32_t>(AType->Max / 8 - AType->Min / 8 + 1);
  return ARondi ? ArrondirTaille(taille) : taille;
}

int32_t ArrondirTaille(int32_t ATaille) {
  if (ATaille >= 8) return ATaille;
  int32_t resultat = 1;
  while (resultat < ATaille) resultat *= 2;
  return resultat;
}

}  // namespace orv
