// The assignment queries of the users: which users may be given a profile on a data server.
#pragma once

#include <cstdint>

#include "database/base/BaseXi.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"

namespace orv {

class TRequetesUtilisateur : public TRequetesXi {
  ORV_CLASSE(TRequetesUtilisateur, TRequetesXi)
public:
  TRequetesUtilisateur(TXiUtilisateur* AUtilisateurs, TXiGroupeUtilisateurs* AGroupes,
                       TXiAffectationUtilisateur* AAffectations, TXiServeurDonnees* AServeursDonnees);

  // Ascending, each once: the existing users, other than the reserved user, that may hold the
  // profile (a GA_Admin profile: only users with FU_AdminBasePotentiel; any other: no super
  // administrator) and have no profile on the data server or already this one.
  TNumerosArticles UtilisateursAffectables(uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe);

protected:
  // The base's.
  TXiUtilisateur* FUtilisateurs;
  TXiGroupeUtilisateurs* FGroupes;
  TXiAffectationUtilisateur* FAffectations;
  TXiServeurDonnees* FServeursDonnees;
};

}  // namespace orv
