/*
 * Translates between the family idents kept in the settings and the family numbers of the loaded
 * users base. Both choices, grouping and current, go through the same two helpers, which look the
 * families table up again on each call, so no pointer to a table is held across a reload.
 */
#include "administration/extensions/ParametresListeUtilisateurs.h"

#include "users/schema/TableUTI_FamilleBU.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// The families' row in the users base's schema.
constexpr int32_t kRangTableFamilles = 2;

}  // namespace

TParametresListeUtilisateurs::TParametresListeUtilisateurs(
    const Ref<IGestionBaseUtilisateurs>& AGestionBaseUtilisateurs)
    : TObjetInterfacable(false), FGestionBaseUtilisateurs(AGestionBaseUtilisateurs) {}

// Answers null at the first missing step: no manager, no base of the expected class, or a table of
// another class at that rank. Callers must test the result.
TXiFamilleBU* TParametresListeUtilisateurs::FamillesChargees(IGestionBaseUtilisateurs* AGestionBaseUtilisateurs) {
  if (!AGestionBaseUtilisateurs) return nullptr;
  auto* base = dynamic_cast<TBaseXiUTI*>(AGestionBaseUtilisateurs->GetBaseXiUTI());
  if (!base) return nullptr;
  return dynamic_cast<TXiFamilleBU*>(base->Tables()[kRangTableFamilles]);
}

uint32_t TParametresListeUtilisateurs::NumeroDeFamille(int32_t AIdent) {
  TXiFamilleBU* familles = FamillesChargees(FGestionBaseUtilisateurs.get());
  // Ident 0 stands for no family and gives number 0 without a search.
  if (!familles || AIdent == 0) return 0;
  return familles->NumeroDIdent(static_cast<uint32_t>(AIdent));
}

void TParametresListeUtilisateurs::IdentDeFamille(uint32_t ANumero, int32_t& AIdent) {
  TXiFamilleBU* familles = FamillesChargees(FGestionBaseUtilisateurs.get());
  // AIdent is left untouched here, so a choice made earlier survives while no base is loaded.
  if (!familles) return;
  AIdent = static_cast<int32_t>(familles->IdentDeNumero(ANumero));
}

uint32_t TParametresListeUtilisateurs::GetNumeroFamilleCumul() { return NumeroDeFamille(FIdentFamilleUtiCumul); }

int32_t TParametresListeUtilisateurs::SetNumeroFamilleCumul(uint32_t ANumero) {
  IdentDeFamille(ANumero, FIdentFamilleUtiCumul);
  // The answer can differ from the field: with ident 7 stored and no base loaded, the call answers
  // 0 but 7 stays stored.
  return FamillesChargees(FGestionBaseUtilisateurs.get()) ? FIdentFamilleUtiCumul : 0;
}

uint32_t TParametresListeUtilisateurs::GetNumeroFamilleCourante() { return NumeroDeFamille(FIdentFamilleUtiCourante); }

int32_t TParametresListeUtilisateurs::SetNumeroFamilleCourante(uint32_t ANumero) {
  IdentDeFamille(ANumero, FIdentFamilleUtiCourante);
  return FamillesChargees(FGestionBaseUtilisateurs.get()) ? FIdentFamilleUtiCourante : 0;
}

}  // namespace orv
