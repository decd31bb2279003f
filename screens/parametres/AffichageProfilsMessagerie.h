// The mail profiles as the profiles window holds them until Valider: one row per profile with what
// became of it in the window, kept by name (one profile per name) for the list.
#pragma once

#include <cstdint>

#include "database/tables/Xi.h"
#include "mail/ParametresSmtp.h"

namespace orv {

ORV_ENUMERATION(TypeStatutModificationProfil, uint8_t, SMP_NonModifie, SMP_Cree, SMP_Modifie);

struct TypeAffProfilMessagerie {
  TypeProfilMessagerie Profil;
  TypeStatutModificationProfil Statut = SMP_NonModifie;
};
ORV_ENREGISTREMENT(TypeAffProfilMessagerie, Profil, Statut);

// The rows with a unique sorted index on the profile's name: an add or a change that would give
// two rows one name is refused (number 0, false).
class TAffichageProfilMessagerie : public TXi<TypeAffProfilMessagerie> {
  ORV_CLASSE(TAffichageProfilMessagerie, TXi<TypeAffProfilMessagerie>)
public:
  TAffichageProfilMessagerie();

  TIndexComparaison<TypeAffProfilMessagerie>* IndexNom() const { return FIndexNom; }
  // The number of the row at a 1-based rank of the name order (0 outside).
  uint32_t NumeroAuRangNom(int32_t ARang) const;

private:
  TIndexComparaison<TypeAffProfilMessagerie>* FIndexNom;
};

}  // namespace orv
