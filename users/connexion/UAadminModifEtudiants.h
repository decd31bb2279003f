// The tree of the functional authorisations on students, their organisations and financings, and
// their parents, shown by the profile screens: each item has its label and, for a leaf, the
// authorisation it reads and writes. The items of the administration enumeration (no password
// resets) go through the item of the same meaning.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "users/connexion/DroitsFonctionnels.h"

namespace orv {

ORV_ENUMERATION(TypeUA_Modif_Etu, uint8_t, TUAMEtu__Etu, TUAMEtu_Etu_Creer, TUAMEtu_Etu_Modif, TUAMEtu_Etu_Suppr,
                TUAMEtu_Etu_Raz_mdp, TUAMEtu__Org, TUAMEtu_Fin_Consulter, TUAMEtu_Fin_Editer, TUAMEtu__Par,
                TUAMEtu_Par_Creer, TUAMEtu_Par_Modif, TUAMEtu_Par_Suppr, TUAMEtu_Par_Raz_mdp);
ORV_ENUMERATION(TypeUA_Admin_Etu, uint8_t, TUAAEtu__Etu, TUAAEtu_Etu_Creer, TUAAEtu_Etu_Modif, TUAAEtu_Etu_Suppr,
                TUAAEtu__Org, TUAAEtu_Fin_Consulter, TUAAEtu_Fin_Editer, TUAAEtu__Par, TUAAEtu_Par_Creer,
                TUAAEtu_Par_Modif, TUAAEtu_Par_Suppr);

class TUAadminModifEtudiants {
public:
  static String Libelle(TypeUA_Modif_Etu AItem);
  static String Libelle(TypeUA_Admin_Etu AItem) { return Libelle(ItemModif(AItem)); }
  // The authorisation of a leaf; -1 for a heading.
  static int32_t Autorisation(TypeUA_Modif_Etu AItem);
  static TypeUA_Modif_Etu ItemModif(TypeUA_Admin_Etu AItem);

  // A heading reads false and ignores writes. Allowing the entry of organisations and financings
  // also allows consulting them.
  static bool Lire(const TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Modif_Etu AItem);
  static bool Lire(const TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Admin_Etu AItem) {
    return Lire(AAutorisations, ItemModif(AItem));
  }
  static void Ecrire(TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Modif_Etu AItem, bool AValeur);
  static void Ecrire(TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Admin_Etu AItem, bool AValeur) {
    Ecrire(AAutorisations, ItemModif(AItem), AValeur);
  }
};

}  // namespace orv
