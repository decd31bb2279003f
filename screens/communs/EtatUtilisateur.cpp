/*
 * Maps a user's state to the font of his cell, and a double-authentication mode to its pictogram.
 */
#include "screens/communs/EtatUtilisateur.h"

namespace orv {

TColor TEtatUTIBase::NewFontColor(TMode AMode) {
  switch (AMode) {
    // A TColor holds red in its low byte, so 255 is pure red.
    case TMode::desactive: return 255;
    case TMode::supprime: return 0xC0C0C0;
    case TMode::ras: break;
  }
  return clNone;
}

TFontStyles TEtatUTIBase::NewFontStyles(TMode, TFontStyles AStyles) { return AStyles; }

void TEtatUTIDessin::TSetTypeOptionsAffichageCellule::Desactive(TypeOptionsAffichageCellule& AOptions) {
  AOptions.FontColor = NewFontColor(TMode::desactive);
  AOptions.FontStyles = NewFontStyles(TMode::desactive, AOptions.FontStyles);
}

uint16_t PictoModeDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode) {
  switch (AMode) {
    case MGDA_Inactive: return 0xE98A;
    case MGDA_NotificationSeulement: return 0xE996;
    case MGDA_SaisieCodePIN: return 0xE997;
    // A mode without a pictogram falls through to 0, which callers must treat as no glyph.
    default: break;
  }
  return 0;
}

}  // namespace orv
