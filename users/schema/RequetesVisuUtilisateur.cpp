#include "users/schema/RequetesVisuUtilisateur.h"

#include "users/login/NomPersonne.h"

namespace orv {

TRequetesVisuUtilisateur::TRequetesVisuUtilisateur(TXiUtilisateur* AUtilisateurs, TXiVilleBU* AVilles,
                                                   TXiRegionBU* ARegions, TXiPaysBU* APays,
                                                   TXiClientServeur_* AIdSourcesIdentifiants)
    : FUtilisateurs(AUtilisateurs),
      FVilles(AVilles),
      FRegions(ARegions),
      FPays(APays),
      FIdSourcesIdentifiants(AIdSourcesIdentifiants) {}

const TypeUtilisateur* TRequetesVisuUtilisateur::Utilisateur(uint32_t ANumero) const {
  return static_cast<const TypeUtilisateur*>(FUtilisateurs->ContenuOuNil(ANumero));
}

String TRequetesVisuUtilisateur::Dechiffrer(uint32_t ANumero, TypeChaineChiffree TypeUtilisateur::*AChamp) const {
  const TypeUtilisateur* utilisateur = Utilisateur(ANumero);
  return utilisateur == nullptr ? String() : DechiffrerChaine(utilisateur->*AChamp);
}

String TRequetesVisuUtilisateur::CiviliteUtilisateur(uint32_t ANumero) const {
  const TypeUtilisateur* utilisateur = Utilisateur(ANumero);
  return utilisateur == nullptr ? String() : utilisateur->Civilite;
}

String TRequetesVisuUtilisateur::LibelleUtilisateur(uint32_t ANumero, int32_t ALayout) const {
  const TypeUtilisateur* utilisateur = Utilisateur(ANumero);
  if (utilisateur == nullptr) return String();
  return FormaterNomPersonne(utilisateur->Nom, {utilisateur->Prenom}, 0, u"", utilisateur->Civilite, ALayout);
}

String TRequetesVisuUtilisateur::LigneAdresse1(uint32_t ANumero) const {
  return Dechiffrer(ANumero, &TypeUtilisateur::Adresse1);
}
String TRequetesVisuUtilisateur::LigneAdresse2(uint32_t ANumero) const {
  return Dechiffrer(ANumero, &TypeUtilisateur::Adresse2);
}
String TRequetesVisuUtilisateur::LigneAdresse3(uint32_t ANumero) const {
  return Dechiffrer(ANumero, &TypeUtilisateur::Adresse3);
}
String TRequetesVisuUtilisateur::LigneAdresse4(uint32_t ANumero) const {
  return Dechiffrer(ANumero, &TypeUtilisateur::Adresse4);
}
String TRequetesVisuUtilisateur::CodePostalUtilisateur(uint32_t ANumero) const {
  return Dechiffrer(ANumero, &TypeUtilisateur::CodePostal);
}

String TRequetesVisuUtilisateur::NomVille(uint32_t ANumero) const {
  const TypeUtilisateur* utilisateur = Utilisateur(ANumero);
  TypeVilleBU ville;
  if (utilisateur == nullptr || utilisateur->NumeroVille == 0) return String();
  return FVilles->LireEnregistrement(utilisateur->NumeroVille, ville) ? ville.Nom : String();
}

String TRequetesVisuUtilisateur::NomRegion(uint32_t ANumero) const {
  const TypeUtilisateur* utilisateur = Utilisateur(ANumero);
  TypeRegionBU region;
  if (utilisateur == nullptr || utilisateur->NumeroRegion == 0) return String();
  return FRegions->LireEnregistrement(utilisateur->NumeroRegion, region) ? region.Nom : String();
}

String TRequetesVisuUtilisateur::NomPays(uint32_t ANumero) const {
  const TypeUtilisateur* utilisateur = Utilisateur(ANumero);
  TypePaysBU pays;
  if (utilisateur == nullptr || utilisateur->NumeroPays == 0) return String();
  return FPays->LireEnregistrement(utilisateur->NumeroPays, pays) ? pays.Nom : String();
}

}  // namespace orv
