#include "lists/cells/InfoColonneBase.h"

namespace orv {

TAbstractInfoColonneBase::TAbstractInfoColonneBase(StringView ANom, int32_t ALargeurDPI96, StringView ADefaultHint)
    : Nom(ANom), Largeur(ALargeurDPI96), FLargeurDefautDPI96(ALargeurDPI96), FDefaultHintCelluleTitre(ADefaultHint) {}

TAbstractInfoColonneBase::~TAbstractInfoColonneBase() = default;

void TAbstractInfoColonneBase::SetFixed(bool AFixed) {
  FFixed = AFixed;
  if (AFixed) ToujoursVisible = false;
}

bool TAbstractInfoColonneBase::TraitVerticalCumul(uint32_t, int32_t, const TypeInfoCumul&) { return false; }
bool TAbstractInfoColonneBase::TraitHorizontalCumul(uint32_t, int32_t, const TypeInfoCumul&) { return false; }

bool TAbstractInfoColonneBase::GetInfosCell(uint32_t, TListZiZDrawState&, TypeInfosCell&) { return false; }

bool TAbstractInfoColonneBase::GetFixedInfosCell(uint32_t, TypeFixedCellKind, int32_t, TListZiZDrawState&,
                                                 TypeInfosCell&) {
  return false;
}

bool TAbstractInfoColonneBase::GetFixedBottomTitleInfosCell(int32_t, TListZiZDrawState&, TypeInfosCell&) {
  return false;
}

bool TAbstractInfoColonneBase::GetTitleInfosCellAtypique(int32_t, TListZiZDrawState&, TypeInfosCell&) { return false; }

bool TAbstractInfoColonneBase::DessinerCumulPersonnalise(uint32_t, const TRect&, const TRect&, TListZiZDrawState,
                                                         TypeInfoCumul&) {
  return false;
}

bool TAbstractInfoColonneBase::CompleterInfosCumul(uint32_t, TypeInfoCumul&, TypeInfosCell&) { return false; }

void TAbstractInfoColonneBase::DessinerCelluleOverlay(int32_t, int32_t, const TRect&, TCanvas&, bool,
                                                      bool& ARafraichir) {
  ARafraichir = false;
}

bool TAbstractInfoColonneBase::AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation&, bool& AContinuer) {
  AContinuer = false;
  return false;
}

bool TAbstractInfoColonneBase::AppliquerProcedureEditionInfosCell(uint32_t, const TypeInfosCell&,
                                                                  TypeToucheDeValidation&, bool& AContinuer) {
  AContinuer = false;
  return false;
}

}  // namespace orv
