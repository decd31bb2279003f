// The users of a data server: accounts that belong to one data server rather than to the users
// base.
#pragma once

#include <cstdint>

#include "users/schema/TableUTI_ServeurDonnees.h"

namespace orv {

struct TypeUtilisateurServeurDonnees {
  uint32_t Ident = 0;
  Guid Identifiant{};
  String Nom;
  uint32_t NumeroServeurDonnees = 0;
};
ORV_ENREGISTREMENT(TypeUtilisateurServeurDonnees, Ident, Identifiant, Nom, NumeroServeurDonnees);

class TXiUtilisateurServeurDonnees_Base : public TXiClientServeur<TypeUtilisateurServeurDonnees> {
  ORV_CLASSE(TXiUtilisateurServeurDonnees_Base, TXiClientServeur<TypeUtilisateurServeurDonnees>)
public:
  explicit TXiUtilisateurServeurDonnees_Base(TXiServeurDonnees* AServeursDonnees);

  // The inherited references, then NumeroServeurDonnees to the data servers (0 refused).
  void DeclarerReferencements() override;

  // Unique: the identifier; non-unique: the data server.
  TIndexComparaison<TypeUtilisateurServeurDonnees>* FIndexIdentifiant;
  TIndexComparaison<TypeUtilisateurServeurDonnees>* FIndexServeurDonnees;

protected:
  TXiServeurDonnees* FServeursDonnees;  // the base's
};

class TXiUtilisateurServeurDonnees : public TXiUtilisateurServeurDonnees_Base {
  ORV_CLASSE(TXiUtilisateurServeurDonnees, TXiUtilisateurServeurDonnees_Base)
public:
  using TXiUtilisateurServeurDonnees_Base::TXiUtilisateurServeurDonnees_Base;
};

}  // namespace orv
