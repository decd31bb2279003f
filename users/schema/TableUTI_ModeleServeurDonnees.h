// The data-server models of the users base: named sets of prepared assignments
// (TableUTI_ModeleAffectationUtilisateur) that can be applied to a data server.
#pragma once

#include <cstdint>

#include "users/schema/XiCSType.h"

namespace orv {

struct TypeModeleServeurDonnees {
  uint32_t Ident = 0;
  String NomModeleServeurDonnees;
};
ORV_ENREGISTREMENT(TypeModeleServeurDonnees, Ident, NomModeleServeurDonnees);

class TXiModeleServeurDonnees_Base : public TXiClientServeur<TypeModeleServeurDonnees> {
  ORV_CLASSE(TXiModeleServeurDonnees_Base, TXiClientServeur<TypeModeleServeurDonnees>)
public:
  TXiModeleServeurDonnees_Base();

  // Unique: the name.
  TIndexComparaison<TypeModeleServeurDonnees>* FIndexNom;
};

class TXiModeleServeurDonnees : public TXiModeleServeurDonnees_Base {
  ORV_CLASSE(TXiModeleServeurDonnees, TXiModeleServeurDonnees_Base)
};

}  // namespace orv
