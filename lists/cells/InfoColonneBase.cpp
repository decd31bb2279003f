/*
 * Keeps a column's settings consistent and supplies the neutral answers a descriptor inherits when
 * it overrides nothing. Construction records the width in one of three forms (pixels, a number of
 * characters, or a sample text), then InitialiserDefauts resets the look of the title and the
 * limits, and the setters adjust the result afterwards. That order matters, because look settings
 * made in a constructor are overwritten by the reset. The three title picture setters share a
 * single position field, and the hooks at the end leave the caller's record untouched when they
 * answer False.
 */
#include "lists/cells/InfoColonneBase.h"

#include <algorithm>

#include "platform/rtl/Couleurs.h"

namespace orv {

// FEditable keeps its False initial value and both titles stay empty, as the body sets neither.
TAbstractInfoColonneBase::TAbstractInfoColonneBase(StringView ANom, int32_t ALargeurDPI96, StringView ADefaultHint)
    : Nom(ANom), Largeur(ALargeurDPI96), FLargeurDefautDPI96(ALargeurDPI96), FDefaultHintCelluleTitre(ADefaultHint) {}

TAbstractInfoColonneBase::TAbstractInfoColonneBase(StringView ANom, StringView ATitreCourt, StringView ATitreLong,
                                                   int32_t ALargeur, StringView AHint, bool AToujoursVisible,
                                                   std::shared_ptr<TGraphic> AImage)
    : Nom(ANom),
      Largeur(ALargeur),
      ToujoursVisible(AToujoursVisible),
      FImage(std::move(AImage)),
      FLargeurDefautDPI96(ALargeur),
      FDefaultHintCelluleTitre(AHint) {
  FEditable = true;
  DefinirTitres(ATitreCourt, ATitreLong);
}

// Largeur and FLargeurDefautDPI96 stay 0 here. The width cannot be computed yet, since a virtual
// call made during construction would reach the base's GetLargeurDefaultAuDPI and not the
// descriptor's.
TAbstractInfoColonneBase::TAbstractInfoColonneBase(StringView ANom, StringView ATitreCourt, StringView ATitreLong,
                                                   StringView AHint, TLargeurEnCaracteres ANombreDefaultChar,
                                                   bool AToujoursVisible, std::shared_ptr<TGraphic> AImage)
    : Nom(ANom),
      ToujoursVisible(AToujoursVisible),
      FImage(std::move(AImage)),
      FNombreDefaultChar(ANombreDefaultChar.Nombre),
      FDefaultHintCelluleTitre(AHint) {
  FEditable = true;
  DefinirTitres(ATitreCourt, ATitreLong);
}

TAbstractInfoColonneBase::TAbstractInfoColonneBase(StringView ANom, StringView ATitreCourt, StringView ATitreLong,
                                                   StringView AChaineLargeurInitiale, StringView AHint,
                                                   bool AToujoursVisible, std::shared_ptr<TGraphic> AImage)
    : Nom(ANom),
      ToujoursVisible(AToujoursVisible),
      FImage(std::move(AImage)),
      ChaineLargeurInitialeUC(AChaineLargeurInitiale),
      FDefaultHintCelluleTitre(AHint) {
  FEditable = true;
  DefinirTitres(ATitreCourt, ATitreLong);
}

// An override calls this first and then sets its own values, otherwise they are lost. FImage is
// not reset, so a picture given to the constructor survives, but its position returns to the
// default.
void TAbstractInfoColonneBase::InitialiserDefauts() {
  NombreMinChar = 3;
  NombreMaxChar = 100;
  Borders = kBordsCelluleDefaut;
  DrawTitleLine = true;
  FTitrePicTxtPosition = ptpRightPicCenterTxt;
  FPiktFontTitre = TypeInfoChar();
  FShapeInfosTitre.Reset();
  TitrePersonnalise = false;
  StylePolice = TFontStyles();
  ParametresCouleursTitre = TCtrlColors{clNone, clNone, clNone, 0};
}

// With "Qty" and an empty long title both become "Qty"; when both are empty, both stay empty.
void TAbstractInfoColonneBase::DefinirTitres(StringView ATitreCourt, StringView ATitreLong) {
  TitreCourt = String(ATitreCourt.empty() ? ATitreLong : ATitreCourt);
  TitreLong = String(ATitreLong.empty() ? ATitreCourt : ATitreLong);
}

void TAbstractInfoColonneBase::SetNombreDefaultChar(int32_t AValue) {
  FNombreDefaultChar = AValue;
  // Zero or a negative number is stored but leaves the other width forms and Largeur as they were.
  if (AValue <= 0) return;
  FLargeurDefautDPI96 = 0;
  ChaineLargeurInitialeUC.clear();
  // Computed last, so an override of GetLargeurDefaultAuDPI sees the new count with the two other
  // forms already cleared. A class without an override gets a Largeur of 0.
  if (!FLargeurLuePersistance) Largeur = GetLargeurDefaultAuDPI();
}

void TAbstractInfoColonneBase::SetIsListBreaker(bool AValue) {
  FIsListBreaker = AValue;
  // One way only: passing False later does not bring the title line back.
  if (AValue) DrawTitleLine = false;
}

// Levels 4, 2, 5 read from index 1 give 2 and 5, and True. Levels -1, 2 read from index 0 give -1
// and 2, and False, so AMax can be set even when the answer is False.
bool TAbstractInfoColonneBase::BornesNiveauxStat(int32_t AIndex, int32_t& AMin, int32_t& AMax) const {
  AMin = AMax = -1;
  // A negative index reads from the first record; one past the end skips the loop and leaves both
  // bounds at -1.
  const size_t debut = static_cast<size_t>(std::max(AIndex, 0));
  for (size_t i = debut; i < FStatInfosCell.size(); ++i) {
    const int32_t niveau = FStatInfosCell[i].Level;
    // The first record read replaces the initial -1, which would otherwise always win the minimum
    // over real levels.
    AMin = i == debut ? niveau : std::min(AMin, niveau);
    AMax = i == debut ? niveau : std::max(AMax, niveau);
  }
  return AMin >= 0;
}

// Shares ownership of the picture. A pictogram or shape set earlier is kept, but the position
// given last applies to all of them.
void TAbstractInfoColonneBase::ParametrerImageTitre(std::shared_ptr<TGraphic> AImage, TPicTextPosition APosition) {
  FImage = std::move(AImage);
  FTitrePicTxtPosition = APosition;
}

void TAbstractInfoColonneBase::ParametrerPiktFontTitre(const TypeInfoChar& APiktFontTitre, TPicTextPosition APosition) {
  FPiktFontTitre = APiktFontTitre;
  FTitrePicTxtPosition = APosition;
}

void TAbstractInfoColonneBase::ParametrerShapeTitre(const TShapeInfos& AShapeInfosTitre, TPicTextPosition APosition) {
  FShapeInfosTitre = AShapeInfosTitre;
  FTitrePicTxtPosition = APosition;
}

TAbstractInfoColonneBase::~TAbstractInfoColonneBase() = default;

void TAbstractInfoColonneBase::SetFixed(bool AFixed) {
  FFixed = AFixed;
  // Clearing the fixed state later does not restore ToujoursVisible.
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

// The one hook here whose neutral answer is True.
bool TAbstractInfoColonneBase::CompleterInfosCumul(uint32_t, TypeInfoCumul&, TypeInfosCell&) { return true; }

void TAbstractInfoColonneBase::DessinerCelluleOverlay(int32_t, int32_t, const TRect&, TCanvas&, bool,
                                                      bool& ARafraichir) {
  ARafraichir = false;
}

// AContinuer is cleared so that the caller's earlier value cannot keep the edit going; the key is
// left as received.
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
