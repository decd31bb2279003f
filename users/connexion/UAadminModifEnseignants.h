// The tree of the teachers' and staff's functional authorisations shown by the profile screens:
// each item has its label and, for a leaf, the authorisation it reads and writes. The items of
// the administration enumeration (no password reset) go through the item of the same meaning.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "users/connexion/DroitsFonctionnels.h"

namespace orv {

ORV_ENUMERATION(TypeUA_Modif_Ens, uint8_t, TUAMEns__Ens_Enseignant, TUAMEns_Ens_Creer, TUAMEns_Ens_Modif,
                TUAMEns_Ens_Suppr, TUAMEns_Ens_Raz_mdp, TUAMEns_Ens_ApportDepassable, TUAMEns__Ens_Personnel,
                TUAMEns_Ens_VoirGererPersonnel);
ORV_ENUMERATION(TypeUA_Admin_Ens, uint8_t, TUAAEns__Ens_Enseignant, TUAAEns_Ens_Creer, TUAAEns_Ens_Modif,
                TUAAEns_Ens_Suppr, TUAAEns_Ens_ApportDepassable, TUAAEns__Ens_Personnel,
                TUAAEns_Ens_VoirGererPersonnel);

class TUAadminModifEnseignants {
public:
  static String Libelle(TypeUA_Modif_Ens AItem);
  static String Libelle(TypeUA_Admin_Ens AItem) { return Libelle(ItemModif(AItem)); }
  // The authorisation of a leaf; -1 for a heading.
  static int32_t Autorisation(TypeUA_Modif_Ens AItem);
  static TypeUA_Modif_Ens ItemModif(TypeUA_Admin_Ens AItem);

  // A heading reads false and ignores writes.
  static bool Lire(const TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Modif_Ens AItem);
  static bool Lire(const TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Admin_Ens AItem) {
    return Lire(AAutorisations, ItemModif(AItem));
  }
  static void Ecrire(TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Modif_Ens AItem, bool AValeur);
  static void Ecrire(TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Admin_Ens AItem, bool AValeur) {
    Ecrire(AAutorisations, ItemModif(AItem), AValeur);
  }
};

}  // namespace orv
