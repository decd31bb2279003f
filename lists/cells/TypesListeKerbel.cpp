#include "lists/cells/TypesListeKerbel.h"

#include "platform/rtl/Format.h"

namespace orv {

void TListZiZDrawInfo::ReinitialiserColonnes() {
  for (auto& partie : FTabIndexCol) partie.fill(-1);
}

void TListZiZDrawInfo::ReinitialiserRows() {
  for (auto& partie : FTabIndexRow) partie.fill(-1);
}

void TypeDelimiteurCadranMatrix::Reinitialiser() {
  for (auto& cadran : FTabLimitesCadransMatrix) cadran.fill(-1);
}

void TypeDelimiteurCadranMatrix::SetLimites(TypeCadranMatrix ACadran, int32_t ADebut, int32_t AFin) {
  FTabLimitesCadransMatrix[ACadran][lDebut] = ADebut;
  FTabLimitesCadransMatrix[ACadran][lFin] = AFin;
}

TypeInfoCumul TypeInfoCumul::CreateLevel(bool AExpanded, int32_t ALevel, int32_t ALevelMax, TypeDessinCumul ADessin) {
  TypeInfoCumul info;
  info.FEstDeploye = AExpanded;
  info.FLevel = ALevel;
  info.FLevelMax = ALevelMax;
  info.DessinCumul = ADessin;
  info.OptionsCumul = TypeOptionsCumul{ocSelectionnable, ocDeployable};
  info.CustomColIndex = -1;
  info.AvecCouleurs = true;
  info.Initialized = true;
  return info;
}

TypeInfoCumul TypeInfoCumul::CreateLigneSeule() {
  TypeInfoCumul info = CreateLevel(false, 1, 1, dcLigne);
  info.OptionsCumul = TypeOptionsCumul{ocSelectionnable};
  return info;
}

String TexteNiveauCumul(int32_t ANiveau) { return String(1, char16_t(0xE95D)) + IntToStr(ANiveau); }

}  // namespace orv
