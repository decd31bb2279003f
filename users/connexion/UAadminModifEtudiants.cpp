/*
 * Holds the same pair of ordinal-indexed tables for students, organisations and parents.
 */
#include "users/connexion/UAadminModifEtudiants.h"

#include <array>

#include "users/connexion/Chaines_Connexion.h"

namespace orv {

namespace {

// The row's position is the item's ordinal, so the order must match TypeUA_Modif_Etu. Group
// headings carry -1. The FinEditer row alone gives a third value, 103, which is the number of the
// FinConsulter row.
constexpr std::array<TypeItemAutorisationUA, 13> cItemsUAMEtu = {{
    {RS_UAMEtu_Etudiants, -1},
    {RS_UAMEtu_Creer, 26},
    {RS_UAMEtu_Modifier, 28},
    {RS_UAMEtu_Supprimer, 27},
    {RS_UAMEtu_RazMotDePasse, 29},
    {RS_UAMEtu_Organismes, -1},
    {RS_UAMEtu_FinConsulter, 103},
    {RS_UAMEtu_FinEditer, 104, 103},
    {RS_UAMEtu_Parents, -1},
    {RS_UAMEtu_ParCreer, 61},
    {RS_UAMEtu_ParModifier, 63},
    {RS_UAMEtu_ParSupprimer, 62},
    {RS_UAMEtu_ParRazMotDePasse, 64},
}};

// The two password resets have no entry, hence 11 items for 13 rows. Position 4 is already
// TUAMEtu__Org, while row 4 above is a reset.
constexpr std::array<TypeUA_Modif_Etu, 11> cItemsUAAEtu = {TUAMEtu__Etu,       TUAMEtu_Etu_Creer, TUAMEtu_Etu_Modif,
                                                           TUAMEtu_Etu_Suppr,  TUAMEtu__Org,      TUAMEtu_Fin_Consulter,
                                                           TUAMEtu_Fin_Editer, TUAMEtu__Par,      TUAMEtu_Par_Creer,
                                                           TUAMEtu_Par_Modif,  TUAMEtu_Par_Suppr};

}  // namespace

const TypeItemAutorisationUA& ItemUA(TypeUA_Modif_Etu AItem) { return cItemsUAMEtu.at(AItem); }

// An ordinal of 11 or more throws std::out_of_range.
TypeUA_Modif_Etu ItemModifUA(TypeUA_Admin_Etu AItem) { return cItemsUAAEtu.at(AItem); }

}  // namespace orv
