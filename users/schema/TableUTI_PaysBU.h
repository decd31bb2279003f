// The countries of the users base: a reference list that the users' country numbers point to,
// with a unique name and a unique nationality.
#pragma once

#include <cstdint>

#include "users/schema/XiCSType.h"

namespace orv {

struct TypePaysBU {
  uint32_t Ident = 0;
  String Code;
  String Nom;
  String Nationalite;
};
ORV_ENREGISTREMENT(TypePaysBU, Ident, Code, Nom, Nationalite);

class TXiPaysBU_Base : public TXiClientServeur<TypePaysBU> {
  ORV_CLASSE(TXiPaysBU_Base, TXiClientServeur<TypePaysBU>)
public:
  TXiPaysBU_Base();

  TIndexComparaison<TypePaysBU>* FIndexNom;
  TIndexComparaison<TypePaysBU>* FIndexNationalite;
};

class TXiPaysBU : public TXiPaysBU_Base {
  ORV_CLASSE(TXiPaysBU, TXiPaysBU_Base)
public:
  // 0 when no country has it.
  uint32_t NumeroPaysDeNom(StringView ANom);
  uint32_t NumeroPaysDeNationalite(StringView ANationalite);
};

}  // namespace orv
