// Colours in the HTML dialect: written as a CSS name or "#RRGGBB", read from a name, a hexadecimal
// or decimal value, or an rgb()/hsl() function, and the small arrays of colours a node and its
// borders carry. Reading takes outside text (documents, stored options): it never fails on it.
#pragma once

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "ui/html/VocabulaireHtml.h"

namespace orv {

// clNone gives "white"; a colour equal to one of the 147 CSS named colours gives its name with a
// capital first letter ("Red", "Aliceblue"); any other "#RRGGBB" in upper case. System colours are
// resolved first. Where two names share a value (Aqua and Cyan, Fuchsia and Magenta, Gray and Grey
// with their dark, light, slate and dim forms) the first in alphabetical order is written.
String ConvertirCouleurEnCss(TColor ACouleur);

// An empty text reads as black. "#" or "x" then hexadecimal digits RRGGBB (an alpha byte in front
// is dropped); else a CSS colour name, with or without a "cla" in front, case ignored; else an
// integer 0xRRGGBB. The colour is cut to 24 bits. A text none of these reads leaves ADefaut in
// ACouleur and gives false.
bool LireCouleurNommee(StringView ATexte, TColor& ACouleur, TColor ADefaut);

// A text without "(" is read by LireCouleurNommee. One whose first "(" stands at position 4 (from
// 1) or later and holds "rgb" (else "hsl") gives the colour of the first three runs of digits
// after it: rgb(red, green, blue), each cut to a byte; hsl(hue in degrees, saturation %,
// lightness %). Numbers not found count as 0, and a run of digits that ends the text is not taken
// (the closing parenthesis is missing). Any other text with "(" gives ADefaut and false.
bool LireCouleurCss(StringView ATexte, TColor& ACouleur, TColor ADefaut);

// The four sides of the colour LireCouleurCss reads, or ADefaut when it reads nothing.
bool LireCouleurQuatreCotes(StringView ATexte, TBorderColors& ACouleurs, TColor ADefaut);

TColorsArray CouleursHtml(TColor AFond, TColor APolice, TColor ACadre);
// Every colour clNone but the one of AGenre.
TColorsArray CouleursHtmlUnique(TColor ACouleur, TypeFontColorStyle AGenre);
// The three colours clNone.
TColorsArray ViderCouleursHtml();

}  // namespace orv
