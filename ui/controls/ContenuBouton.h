// The inside of a drawn button: its caption with a pictogram, a picture or a
// plus sign, placed by the button's alignments and layout and drawn on the
// face the caller painted. The drawn controls use it for their buttons and
// their value boxes' pictograms. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"

namespace orv {

// Where the caption and the picture went (empty when not drawn).
struct TRectsContenuBouton {
  TRect Texte;
  TRect Image;
};

// What the content is and how it is placed. AlignTexte and AlignImage: 0
// left, 1 right, 2 centre; Layout 0, 1 or 2 as the picture-and-text
// placement gives them (2: the caption centred over the whole rectangle,
// drawn before the picture). The pictogram takes the size the rectangle
// gives it; the plus sign is placed as a picture of TaillePlus.
struct TContenuBouton {
  String Caption;
  const TypeInfoChar* Picto = nullptr;  // a pictogram, or
  const TGraphic* Image = nullptr;      // a picture at its own size
  bool SignePlus = false;               // a plus sign in the picture's place
  TSize TaillePlus;                     // the plus sign's own size
  int Espacement = 2;                   // between picture and caption
  TSize TextExtent;                     // the caption's measured size
  TColor Couleur = clNone;              // what lies behind the pictogram
  uint8_t Layout = 0;
  uint8_t AlignTexte = 2;
  uint8_t AlignImage = 2;
  bool ImageAGauche = false;
};

// Draws the content in ARect with the canvas font (the caption on one line,
// cut with "..." when it does not fit) and answers where each part went.
TRectsContenuBouton DessinerContenuBouton(TCanvas& ACanvas, const TRect& ARect, const TContenuBouton& AContenu);

// The descriptor's pictogram (glyphs, sign, outline) in ARect, placed by
// AAlignH (0 left, 1 right, 2 centre) and centred vertically, its glyphs as
// high as the rectangle's shorter side. Answers the glyph box. The canvas's
// font and brush are put back.
TRect DessinerPictoDansRect(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& APicto, uint8_t AAlignH);

}  // namespace orv
