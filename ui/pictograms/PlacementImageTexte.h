// A picture beside a caption in the buttons and zones drawn inside lists and editors: where the text
// and the picture (a pictogram, a PNG image or the three dots of a "..." button) go in the control's
// rectangle by three layouts and two alignments, and their drawing. The drawn controls keep the two
// rectangles for their hit tests and hints. GUI thread only.
#pragma once

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

// What to place: the text and its size measured in the control's font; the picture (the three dots
// win over an initialised descriptor, the descriptor over the image; any may be absent); the
// spacing; whether the text box is only as wide as the text; the layout (0, 1 or 2: over the whole
// rectangle, overlapping); the alignments; whether the picture comes first when both align alike.
struct TypeImageEtTexte {
  String Texte;
  TSize TailleTexte;
  bool TroisPoints = false;
  TypeInfoChar Info;
  const TGraphic* Image = nullptr;  // borrowed
  int Espace = 0;
  bool Limiter = false;
  int Disposition = 0;
  TAlignment AlignTexte = taLeftJustify;
  TAlignment AlignImage = taLeftJustify;
  bool ImageDabord = false;
};

// The text's rectangle AX (empty without text) and the picture's AP in ARect; the canvas measures
// the pictogram, nothing is drawn.
void CalculerRectsImageTexte(TCanvas& ACanvas, const TRect& ARect, const TypeImageEtTexte& AElements, TRect& AX,
                             TRect& AP);

// Places and draws: the picture, then the text (layout 2: the text first, under the picture); the
// pictogram on AFondDerriere. With a white disc under the pictogram the canvas's font takes the
// pictogram's colour and keeps it.
void DessinerImageEtTexte(TCanvas& ACanvas, const TRect& ARect, const TypeImageEtTexte& AElements, TColor AFondDerriere,
                          TypeOptionsTexte AOptions, TRect& AX, TRect& AP);

}  // namespace orv
