/*
 * Two constant tables, indexed by enumeration ordinal, give each authorisation item its label and
 * number, and each administration item its modification counterpart.
 */
#include "users/connexion/UAadminModifEnseignants.h"

#include <array>

#include "users/connexion/Chaines_Connexion.h"

namespace orv {

namespace {

// Rows follow the declaration order of TypeUA_Modif_Ens and must move with it: TUAMEns_Ens_Suppr,
// ordinal 3, reads number 15. The two headings carry -1.
constexpr std::array<TypeItemAutorisationUA, 8> cItemsUAMEns = {{
    {RS_UAMEns_Enseignants, -1},
    {RS_UAMEns_Creer, 14},
    {RS_UAMEns_Modifier, 16},
    {RS_UAMEns_Supprimer, 15},
    {RS_UAMEns_RazMotDePasse, 17},
    {RS_UAMEns_ApportDepassable, 18},
    {RS_UAMEns_Personnels, -1},
    {RS_UAMEns_VoirGererPersonnel, 19},
}};

// Without the password reset the ordinals part after Suppr: administration item 4 gives
// modification item 5.
constexpr std::array<TypeUA_Modif_Ens, 7> cItemsUAAEns = {TUAMEns__Ens_Enseignant,
                                                          TUAMEns_Ens_Creer,
                                                          TUAMEns_Ens_Modif,
                                                          TUAMEns_Ens_Suppr,
                                                          TUAMEns_Ens_ApportDepassable,
                                                          TUAMEns__Ens_Personnel,
                                                          TUAMEns_Ens_VoirGererPersonnel};

}  // namespace

// The reference is to a constant that lives as long as the program; at() throws std::out_of_range
// for an ordinal past the table.
const TypeItemAutorisationUA& ItemUA(TypeUA_Modif_Ens AItem) { return cItemsUAMEns.at(AItem); }

TypeUA_Modif_Ens ItemModifUA(TypeUA_Admin_Ens AItem) { return cItemsUAAEns.at(AItem); }

}  // namespace orv
