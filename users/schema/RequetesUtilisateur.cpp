#include "users/schema/RequetesUtilisateur.h"

namespace orv {

TRequetesUtilisateur::TRequetesUtilisateur(TXiUtilisateur* AUtilisateurs, TXiGroupeUtilisateurs* AGroupes,
                                           TXiAffectationUtilisateur* AAffectations,
                                           TXiServeurDonnees* AServeursDonnees)
    : FUtilisateurs(AUtilisateurs),
      FGroupes(AGroupes),
      FAffectations(AAffectations),
      FServeursDonnees(AServeursDonnees) {}

TNumerosArticles TRequetesUtilisateur::UtilisateursAffectables(uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe) {
  TypeGroupeUtilisateurs groupe;
  const bool groupeAdmin = FGroupes->LireGroupe(ANumeroGroupe, groupe) && groupe.Autorisations == GA_Admin;
  TypeEnsemble<uint32_t> affectables;
  for (uint32_t numero : FUtilisateurs->GetNumeros()) {
    const auto* utilisateur = static_cast<const TypeUtilisateur*>(FUtilisateurs->ContenuOuNil(numero));
    if (utilisateur == nullptr) continue;
    if (groupeAdmin ? !utilisateur->FonctionsUtilisateur.Contient(FU_AdminBasePotentiel)
                    : TXiUtilisateur::EstSuperAdministrateur(*utilisateur))
      continue;
    if (FUtilisateurs->EstUtilisateurReserve(numero)) continue;
    const uint32_t groupeActuel = FAffectations->GroupeDeUtilisateur(numero, ANumeroServeurDonnees);
    if (groupeActuel == 0 || groupeActuel == ANumeroGroupe) affectables.Ajouter(numero);
  }
  return affectables.EnTableau();
}

}  // namespace orv
