// The domain of a timetable item: the set of cycles (1 to 62) it belongs to,
// kept in one 64-bit word where cycle n is bit n. Domains are compared as
// unsigned words and shown as ranges, "[1..3,5,7..8]". The type carries its
// own comparer, serialiser (one UInt64) and text form, so that tables and
// lists sort, store and show domain fields as such.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/serialisation/AttributsTypes.h"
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

// Writes Valeur as one UInt64 (mSerialise) or reads it back (mDeserialise).
void SerialiserDomaine(TypeModeSerialisation AMode, void* AContenu, IFormatter& AFormateur);

class TComparerDomaine : public TComparerDecl {
public:
  static int32_t ComparerDomaines(const void* AA, const void* AB);
  static Ref<IComparateurNonType> GetComparateur();
};

class TSerializerDomaine : public TSerializerDecl {
public:
  static TSerialiseur_ GetSerialiseur() { return &SerialiserDomaine; }
};

class TStringReprDomaine : public TStringReprDecl {
  ORV_CLASSE(TStringReprDomaine, TStringReprDecl)
public:
  static TClassStringReprDecl Classe();
  String ToStringRepr(const void* AContenu) const override;
};

ORV_ATTRIBUTS_TYPE(TypeDomaine, TComparerDomaine, TSerializerDomaine, TStringReprDomaine);
ORV_ENREGISTREMENT(TypeDomaine, Valeur);

}  // namespace orv
