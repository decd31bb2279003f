// The tree of the functional authorisations on students, their organisations and financings, and
// their parents, shown by the profile screens: each item has its label and, for a leaf, the
// authorisation it reads and writes (allowing the entry of organisations and financings also allows
// consulting them). The items of the administration enumeration (no password resets) go through
// the item of the same meaning.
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

const TypeItemAutorisationUA& ItemUA(TypeUA_Modif_Etu AItem);
TypeUA_Modif_Etu ItemModifUA(TypeUA_Admin_Etu AItem);

using TUAadminModifEtudiants = TArbreAutorisationsUA<TypeUA_Modif_Etu, TypeUA_Admin_Etu>;

}  // namespace orv
