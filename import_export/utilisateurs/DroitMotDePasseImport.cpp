/*
 * Decides in order of precedence: no rights service refuses even a super administrator, who
 * otherwise passes without his rights being read.
 */
#include "import_export/utilisateurs/DroitMotDePasseImport.h"

#include "users/connexion/DroitsFonctionnels.h"

namespace orv {

bool PeutImporterMotsDePasse(IGestionDroitsFonctionnelsAdmin* ADroits, bool AEstSuperAdministrateur,
                             uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) {
  if (!ADroits) return false;
  if (AEstSuperAdministrateur) return true;
  TypeAutorisationsFonctionnellesAdmin autorisations;
  // Filled for this one server, so rights held on another do not count.
  ADroits->DroitsUtilisateurServeur(autorisations, ANumeroUtilisateur, ANumeroServeurDonnees);
  return DroitsFonctionnelsDAutorisations(autorisations).Contient(cDroitFonctionnelMotDePasseImport);
}

}  // namespace orv
