// The towns of the users base: a reference list that the users' town numbers point to, each with a unique
// name.
#pragma once

#include <cstdint>

#include "users/schema/XiCSType.h"

namespace orv {

struct TypeVilleBU {
  uint32_t Ident = 0;
  String Nom;
};
ORV_ENREGISTREMENT(TypeVilleBU, Ident, Nom);

class TXiVilleBU_Base : public TXiClientServeur<TypeVilleBU> {
  ORV_CLASSE(TXiVilleBU_Base, TXiClientServeur<TypeVilleBU>)
public:
  TXiVilleBU_Base();

  TIndexComparaison<TypeVilleBU>* FIndexNom;
};

class TXiVilleBU : public TXiVilleBU_Base {
  ORV_CLASSE(TXiVilleBU, TXiVilleBU_Base)
public:
  // 0 when no town has it.
  uint32_t NumeroVilleDeNom(StringView ANom);
};

}  // namespace orv
