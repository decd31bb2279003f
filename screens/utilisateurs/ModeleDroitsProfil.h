// The rights of the usage profiles selected on the profiles page, as the rights list shows and
// changes one section of them: the check state of a row over all the profiles (ticked, cleared or
// mixed), whether the row may change, and a change written to every profile with the links between
// rights (a sub-right needs its right, a cleared right clears its sub-rights, the access rights keep
// one granted). It keeps no copy of the rights: every state is read through the rights accessor.
// GUI thread only (the accessor's calls are synchronous).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/object/Interface.h"
#include "lists/selection/TypesListeSelec.h"
#include "screens/utilisateurs/TableDroitsProfil.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"

namespace orv {

// Whether a row's box may change: free, imposed (shown, not changeable), or not selectable (grey).
enum class TypeCliquabiliteDroit : uint8_t { Libre, Imposee, NonSelectionnable };

// What decides the locks besides the row.
struct TypeContexteDroitsProfil {
  // The authorisation of the first selected profile (none selected: no lock from it).
  bool AvecProfil = false;
  TypeGenreAutorisation AutorisationPremier = GA_Admin;
  bool SuperAdministrateur = false;
  // Some user is assigned to the first profile in a planning.
  bool PremierAffecte = false;
  bool Monoposte = false;
};

class TModeleDroitsProfil {
public:
  // AExiste tells whether a profile number still exists (the others are skipped); ASection is the
  // enumeration of the rows shown.
  TModeleDroitsProfil(Ref<IGestionDroitsFonctionnelsAdmin> ADroits, std::function<bool(uint32_t)> AExiste,
                      const TypeEnumerationDroitsProfil& ASection, std::vector<uint32_t> AProfils);

  // Cleared without profile; ticked or cleared when every profile agrees, else mixed.
  TypeEtatCoche Etat(const TypeLigneDroitProfil& ALigne) const;
  TypeEtatCoche EtatPosition(int32_t APosition) const;
  TypeCliquabiliteDroit Cliquabilite(const TypeLigneDroitProfil& ALigne,
                                     const TypeContexteDroitsProfil& AContexte) const;

  // Gives AValeur to the row in every selected profile, with the links; each profile's record is
  // read, changed and written back. The number of profiles whose write failed.
  int32_t Appliquer(const TypeLigneDroitProfil& ALigne, bool AValeur);

private:
  // Sets the row in one record with the row's own rules; false when refused (nothing changed).
  bool ModifierDroit(TypeAutorisationsFonctionnellesAdmin& ADroits, const TypeLigneDroitProfil& ALigne,
                     bool AValeur) const;
  // The right a sub-right stands under; nullptr for a right or a header.
  const TypeLigneDroitProfil* Parent(const TypeLigneDroitProfil& ALigne) const;
  std::vector<const TypeLigneDroitProfil*> SousDroits(const TypeLigneDroitProfil& ALigne) const;
  std::vector<uint32_t> ProfilsExistants() const;

  Ref<IGestionDroitsFonctionnelsAdmin> FDroits;
  std::function<bool(uint32_t)> FExiste;
  const TypeEnumerationDroitsProfil& FSection;
  std::vector<uint32_t> FProfils;
};

}  // namespace orv
