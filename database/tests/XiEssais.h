// Tables and records shared by the tests of the in-memory tables.
#pragma once

#include <cstdint>

#include "database/tables/Xi.h"
#include "foundation/properties/OptionsLibrairies.h"

namespace orv::test {

struct TypeXiEssai {
  uint32_t Code;
  String Nom;
};

ORV_ENUMERATION(TypeGenreXiEssai, uint8_t, geXiUn, geXiDeux);

struct TypeXiPlat {
  uint32_t Code;
  int32_t Valeur;
  TypeGenreXiEssai Genre;
};

ORV_ENREGISTREMENT(TypeXiEssai, Code, Nom);
ORV_ENREGISTREMENT(TypeXiPlat, Code, Valeur, Genre);

class TXiEssai : public TXi<TypeXiEssai> {
  ORV_CLASSE(TXiEssai, TXi<TypeXiEssai>)
};

class TXiPlat : public TXi<TypeXiPlat> {
  ORV_CLASSE(TXiPlat, TXi<TypeXiPlat>)
};

// Puts the library options back as they were, and the debug numbering counter to its start.
class TRestaurationOptionsXi {
public:
  TRestaurationOptionsXi() : FDebug(OptionsLibrairies().debug), FDecalage(OptionsLibrairies().xi.decalagenumeros) {
    TCustomXi::ReinitialiserDecalageNumeros();
  }
  ~TRestaurationOptionsXi() {
    OptionsLibrairies().debug = FDebug;
    OptionsLibrairies().xi.decalagenumeros = FDecalage;
    TCustomXi::ReinitialiserDecalageNumeros();
  }

private:
  bool FDebug;
  TypeOptionDecalage FDecalage;
};

inline int32_t ComparerCodesXiEssai(const void* AA, const void* AB, int32_t) {
  const uint32_t ca = static_cast<const TypeXiEssai*>(AA)->Code;
  const uint32_t cb = static_cast<const TypeXiEssai*>(AB)->Code;
  return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

}  // namespace orv::test
