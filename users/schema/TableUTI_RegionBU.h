// The regions of the users base: a reference list that the users' region numbers point to, each with a unique
// name.
#pragma once

#include <cstdint>

#include "users/schema/XiCSType.h"

namespace orv {

struct TypeRegionBU {
  uint32_t Ident = 0;
  String Nom;
};
ORV_ENREGISTREMENT(TypeRegionBU, Ident, Nom);

class TXiRegionBU_Base : public TXiClientServeur<TypeRegionBU> {
  ORV_CLASSE(TXiRegionBU_Base, TXiClientServeur<TypeRegionBU>)
public:
  TXiRegionBU_Base();

  TIndexComparaison<TypeRegionBU>* FIndexNom;
};

class TXiRegionBU : public TXiRegionBU_Base {
  ORV_CLASSE(TXiRegionBU, TXiRegionBU_Base)
public:
  // 0 when no region has it.
  uint32_t NumeroRegionDeNom(StringView ANom);
};

}  // namespace orv
