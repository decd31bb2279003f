// The console's standard fonts: "Arial" at 8 points (7 for the small kind),
// with four size levels adding 0 to 3 points. Each initialiser sets the
// name, size, style, colour and character set of the font, in that order,
// and does nothing without a font.
#pragma once

#include <cstdint>

#include "platform/rtl/Couleurs.h"
#include "platform/vcl/Graphics.h"

namespace orv {

enum TypeFontName : uint8_t { fontDefault, fontSmall, fontChasseFixe };

void InitialiserPolice(TFont* AFont, TFontStyles AStyle, int32_t ATaille, TColor ACouleur);
// "Arial" 8, regular, in the theme's text colour.
void InitialiserPoliceStandard(TFont* AFont);
// "Arial" 8, bold, in the colour (clWindowText stands for the theme's text colour).
void InitialiserPoliceGras(TFont* AFont, TColor ACouleur);
// "Arial" 9, regular, clWindowText.
void InitialiserPoliceTaille9(TFont* AFont);
// "Arial" at the size of the current level, regular, in the theme's text colour.
void InitialiserPoliceStandardNiveau(TFont* AFont);

// The current size level (0, normal: nothing changes it).
int32_t GetNiveauTaillePolice();
// The base size of the kind (8, 7 or 8) plus the level (0..3, bounded).
int32_t GetTaillePolice(int32_t ANiveau, TypeFontName AType);

}  // namespace orv
