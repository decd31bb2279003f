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

const TypeItemAutorisationUA& ItemUA(TypeUA_Modif_Ens AItem);
TypeUA_Modif_Ens ItemModifUA(TypeUA_Admin_Ens AItem);

using TUAadminModifEnseignants = TArbreAutorisationsUA<TypeUA_Modif_Ens, TypeUA_Admin_Ens>;

}  // namespace orv
