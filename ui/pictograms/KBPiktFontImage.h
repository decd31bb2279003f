// The pictogram image control: a light control showing one pictogram, optionally framed, where an
// icon image would stand (title panels, toasts, the assistance window). It only says what to draw;
// the drawing zone keeps the picture and redraws it when invalidated. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Types.h"
#include "ui/drawing/KBDrawingZone.h"

namespace orv {

class TKBPiktFontImage : public TKBCustomDrawingZone {
public:
  // The bug pictogram in the canvas's font colour, unframed, as large as fits, centred.
  explicit TKBPiktFontImage(TComponent* AOwner);

  const TypeInfoChar& InfoChar() const { return FInfoChar; }
  void SetInfoChar(const TypeInfoChar& AInfoChar);
  // The glyph alone, in the colour, normal and at its normal size.
  void DefinirGlyphe(TypeCodeChar ACode, TColor ACouleur);
  bool Encadre() const { return FEncadre; }
  void SetEncadre(bool AValue);
  // The side of the pictogram's square in pixels; 0: the largest square that fits.
  uint16_t GlyphSize() const { return FGlyphSize; }
  void SetGlyphSize(uint16_t AValue);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValue);

  // A scale change takes a given glyph size along.
  void ChangeScale(int AM, int AD) override;

protected:
  void DessinerDansTampon() override;

private:
  TypeInfoChar FInfoChar;
  bool FEncadre = false;
  uint16_t FGlyphSize = 0;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
};

}  // namespace orv
