// The table of people shared by the tests of the sorted indexes.
#pragma once

#include <cstdint>

#include "database/tables/Xi.h"
#include "foundation/properties/OptionsLibrairies.h"

namespace orv::test {

struct TypePersonneIndex {
  uint32_t Code;
  String Nom;
  String Prenom;
  bool Actif;
  uint32_t Valeur;
};

ORV_ENREGISTREMENT(TypePersonneIndex, Code, Nom, Prenom, Actif, Valeur);

class TXiPersonnesIndex : public TXi<TypePersonneIndex> {
  ORV_CLASSE(TXiPersonnesIndex, TXi<TypePersonneIndex>)
};

inline TypePersonneIndex PersonneIndex(uint32_t ACode, String ANom, String APrenom = {}, bool AActif = true,
                                       uint32_t AValeur = 0) {
  return TypePersonneIndex{ACode, std::move(ANom), std::move(APrenom), AActif, AValeur};
}

// Turns the index order checks on for the life of the object.
class TVerificationIndexes {
public:
  explicit TVerificationIndexes(bool AActive = true) : FAvant(OptionsLibrairies().xi.verifindexes) {
    OptionsLibrairies().xi.verifindexes = AActive;
  }
  ~TVerificationIndexes() { OptionsLibrairies().xi.verifindexes = FAvant; }

private:
  bool FAvant;
};

}  // namespace orv::test
