/*
 * Resets the index tables of the grid and of its paint matrix to -1, no index, and builds the
 * records of grouped rows with their level.
 */
#include "lists/cells/TypesListeKerbel.h"

#include <algorithm>

namespace orv {

void TListZiZDrawInfo::ReinitialiserColonnes() {
  // A new record holds zeros, and 0 is a real index: until this has run, an empty band reads as
  // one on column 0.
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

TypeInfoCumul TypeInfoCumul::CreateLevel(bool AEstDeploye, int32_t ALevel, int32_t ALevelMax,
                                         TypeDessinCumul ADessinCumul) {
  TypeInfoCumul info;
  info.DessinCumul = ADessinCumul;
  info.OptionsCumul = TypeOptionsCumul{ocDeployable};
  info.FEstDeploye = AEstDeploye;
  info.FLevel = ALevel;
  info.FLevelMax = ALevelMax;
  info.CustomColIndex = -1;
  info.AvecCouleurs = true;
  // A list of one level draws it as the first of two.
  if (ALevel == 0 && ALevelMax > 0) {
    // Level 0 of 1 becomes 1 of 2, and level 0 of 3 becomes 1 of 3; level 0 of 0 does not come
    // here and stays as given.
    info.FLevel = 1;
    info.FLevelMax = std::max(ALevelMax, 2);
  }
  return info;
}

TypeInfoCumul TypeInfoCumul::CreateLigneSeule(bool AEstDeploye, TypeDessinCumul ADessinCumul) {
  return CreateLevel(AEstDeploye, 1, 2, ADessinCumul);
}

}  // namespace orv
