// The display queries of the users: the texts the users list shows for a user (civility, name,
// address lines deciphered, town, region and country names).
#pragma once

#include <cstdint>

#include "database/base/BaseXi.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

class TRequetesVisuUtilisateur : public TRequetesXi {
  ORV_CLASSE(TRequetesVisuUtilisateur, TRequetesXi)
public:
  // AIdSourcesIdentifiants: the outside identifiers of the users (may be nil).
  TRequetesVisuUtilisateur(TXiUtilisateur* AUtilisateurs, TXiVilleBU* AVilles, TXiRegionBU* ARegions, TXiPaysBU* APays,
                           TXiClientServeur_* AIdSourcesIdentifiants);

  // Each is empty when the user does not exist.
  String CiviliteUtilisateur(uint32_t ANumero) const;
  // The name in the person-name layout, without the login nor an alternative first name.
  String LibelleUtilisateur(uint32_t ANumero, int32_t ALayout) const;
  // Deciphered with the base's cipher provider.
  String LigneAdresse1(uint32_t ANumero) const;
  String LigneAdresse2(uint32_t ANumero) const;
  String LigneAdresse3(uint32_t ANumero) const;
  String LigneAdresse4(uint32_t ANumero) const;
  String CodePostalUtilisateur(uint32_t ANumero) const;
  // Also empty when the number is 0 or names no article.
  String NomVille(uint32_t ANumero) const;
  String NomRegion(uint32_t ANumero) const;
  String NomPays(uint32_t ANumero) const;

protected:
  // The base's.
  TXiUtilisateur* FUtilisateurs;
  TXiVilleBU* FVilles;
  TXiRegionBU* FRegions;
  TXiPaysBU* FPays;
  TXiClientServeur_* FIdSourcesIdentifiants;

private:
  const TypeUtilisateur* Utilisateur(uint32_t ANumero) const;
  String Dechiffrer(uint32_t ANumero, TypeChaineChiffree TypeUtilisateur::*AChamp) const;
};

}  // namespace orv
