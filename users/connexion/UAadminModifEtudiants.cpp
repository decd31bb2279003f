#include "users/connexion/UAadminModifEtudiants.h"

#include <array>

#include "platform/win/Ressources.h"
#include "users/connexion/Chaines_Connexion.h"

namespace orv {

namespace {

constexpr std::array<TypeItemAutorisationUA, 13> cItemsUAMEtu = {{
    {RS_UAMEtu_Etudiants, -1},
    {RS_UAMEtu_Creer, 26},
    {RS_UAMEtu_Modifier, 28},
    {RS_UAMEtu_Supprimer, 27},
    {RS_UAMEtu_RazMotDePasse, 29},
    {RS_UAMEtu_Organismes, -1},
    {RS_UAMEtu_FinConsulter, 103},
    {RS_UAMEtu_FinEditer, 104},
    {RS_UAMEtu_Parents, -1},
    {RS_UAMEtu_ParCreer, 61},
    {RS_UAMEtu_ParModifier, 63},
    {RS_UAMEtu_ParSupprimer, 62},
    {RS_UAMEtu_ParRazMotDePasse, 64},
}};

constexpr std::array<TypeUA_Modif_Etu, 11> cItemsUAAEtu = {TUAMEtu__Etu,       TUAMEtu_Etu_Creer, TUAMEtu_Etu_Modif,
                                                           TUAMEtu_Etu_Suppr,  TUAMEtu__Org,      TUAMEtu_Fin_Consulter,
                                                           TUAMEtu_Fin_Editer, TUAMEtu__Par,      TUAMEtu_Par_Creer,
                                                           TUAMEtu_Par_Modif,  TUAMEtu_Par_Suppr};

}  // namespace

String TUAadminModifEtudiants::Libelle(TypeUA_Modif_Etu AItem) { return LoadResString(cItemsUAMEtu.at(AItem).Libelle); }

int32_t TUAadminModifEtudiants::Autorisation(TypeUA_Modif_Etu AItem) { return cItemsUAMEtu.at(AItem).Autorisation; }

TypeUA_Modif_Etu TUAadminModifEtudiants::ItemModif(TypeUA_Admin_Etu AItem) { return cItemsUAAEtu.at(AItem); }

bool TUAadminModifEtudiants::Lire(const TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Modif_Etu AItem) {
  return LireItemAutorisationUA(AAutorisations, cItemsUAMEtu.at(AItem));
}

void TUAadminModifEtudiants::Ecrire(TypeAutorisationsFonctionnellesAdmin& AAutorisations, TypeUA_Modif_Etu AItem,
                                    bool AValeur) {
  EcrireItemAutorisationUA(AAutorisations, cItemsUAMEtu.at(AItem), AValeur);
  if (AItem == TUAMEtu_Fin_Editer && AValeur)
    EcrireItemAutorisationUA(AAutorisations, cItemsUAMEtu[TUAMEtu_Fin_Consulter], true);
}

}  // namespace orv
