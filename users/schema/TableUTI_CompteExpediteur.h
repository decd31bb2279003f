// The sender mail accounts of the users base: the account's name (obfuscated), its address and
// recovery key (enciphered), and whether users share it. Each address is used by one account.
#pragma once

#include <cstdint>

#include "system/crypto/ChaineChiffree.h"
#include "system/crypto/Offuscation.h"
#include "users/schema/XiCSType.h"

namespace orv {

struct TypeCompteExpediteur {
  uint32_t Ident = 0;
  TypeLoginOffusque Nom{};
  TypeChaineChiffree Adresse{};
  TypeChaineChiffree CleRecuperation{};
  bool EstPartage = false;
};
ORV_ENREGISTREMENT(TypeCompteExpediteur, Ident, Nom, Adresse, CleRecuperation, EstPartage);

// A new account is all zero.
class TXiCompteExpediteur : public TXiClientServeur<TypeCompteExpediteur> {
  ORV_CLASSE(TXiCompteExpediteur, TXiClientServeur<TypeCompteExpediteur>)
public:
  TXiCompteExpediteur();

  TIndexComparaison<TypeCompteExpediteur>* FIndexAdresse;
};

}  // namespace orv
