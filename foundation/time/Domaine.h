// The domain of a timetable item: the set of cycles (1 to 62) it belongs to,
// kept in one 64-bit word where cycle n is bit n. Domains are compared as
// unsigned words and shown as ranges, "[1..3,5,7..8]".
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "platform/rtl/String.h"

namespace orv {

using TypeNumeroCycle = uint8_t;  // 1..62
constexpr TypeNumeroCycle NumeroCycleMin = 1;
constexpr TypeNumeroCycle NumeroCycleMax = 62;
// The same 8 bytes seen as a set of cycles.
using TypeNumerosCycles = KbSet<TypeNumeroCycle, NumeroCycleMin, NumeroCycleMax>;

struct TypeDomaine {
  uint64_t Valeur = 0;

  bool Contient(TypeNumeroCycle ACycle) const;
  void Inclure(TypeNumeroCycle ACycle);
  void Exclure(TypeNumeroCycle ACycle);
  TypeNumerosCycles Cycles() const;
  void SetCycles(const TypeNumerosCycles& ACycles);

  // -1, 0 or 1 by the unsigned values.
  static int Comparer(const TypeDomaine& AGauche, const TypeDomaine& ADroite);
  // Runs of two or more cycles as "a..b", single cycles alone, comma
  // separated, in brackets; the empty domain gives "[]".
  String ToString() const;
};

}  // namespace orv
