/*
 * Draws one pictogram descriptor, framed or not, into the buffer of the drawing zone it derives
 * from. The setters store their value and invalidate without comparing it with the old one. The
 * drawing override then reads those fields afresh, so a setter needs no other work.
 */
#include "ui/pictograms/KBPiktFontImage.h"

#include <algorithm>

#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

TKBPiktFontImage::TKBPiktFontImage(TComponent* AOwner)
    : TKBCustomDrawingZone(AOwner), FInfoChar(TypeInfoChar::CreateBasic(C_icon_bug, clNone, efsNormal, rNormal)) {}

void TKBPiktFontImage::SetInfoChar(const TypeInfoChar& AInfoChar) {
  FInfoChar = AInfoChar;
  Invalidate();
}

void TKBPiktFontImage::DefinirGlyphe(TypeCodeChar ACode, TColor ACouleur) {
  FInfoChar = TypeInfoChar::CreateBasic(ACode, ACouleur, efsNormal, rNormal);
  Invalidate();
}

void TKBPiktFontImage::SetEncadre(bool AValue) {
  FEncadre = AValue;
  Invalidate();
}

void TKBPiktFontImage::SetGlyphSize(uint16_t AValue) {
  FGlyphSize = AValue;
  Invalidate();
}

void TKBPiktFontImage::SetVerticalAlignment(TVerticalAlignment AValue) {
  FVerticalAlignment = AValue;
  Invalidate();
}

void TKBPiktFontImage::ChangeScale(int AM, int AD) {
  TKBCustomDrawingZone::ChangeScale(AM, AD);
  // Size 0 stays automatic. A zero divisor is kept out because MulDiv would answer -1, which the
  // clamp turns into 0. A size of 24 scaled by 3/2 becomes 36.
  if (FGlyphSize != 0 && AD != 0) FGlyphSize = static_cast<uint16_t>(std::clamp(MulDiv(FGlyphSize, AM, AD), 0, 0xFFFF));
}

void TKBPiktFontImage::DessinerDansTampon() {
  TKBCustomDrawingZone::DessinerDansTampon();
  TCanvas& canvas = CanvasDessin();
  const TRect zone{0, 0, Width(), Height()};
  if (FEncadre) {
    canvas.Brush().SetColor(GetCouleurFond());
    canvas.Pen().SetColor(GetCouleurBordure());
    canvas.Rectangle(zone);
  }
  // The disabled state goes on a copy, so the descriptor still has its own state when the control
  // is enabled again.
  TypeInfoChar copie = FInfoChar;
  if (!Enabled()) copie.PictoState = efsDisabled;
  const int cote = FGlyphSize != 0 ? FGlyphSize : std::min(zone.Width(), zone.Height());
  const TRect carre = CalculerRectAligne(cote, cote, zone, 2, static_cast<int>(FVerticalAlignment));
  DessinerPictogramme(canvas, carre, copie, taCenter, taVerticalCenter, clNone);
}

}  // namespace orv
