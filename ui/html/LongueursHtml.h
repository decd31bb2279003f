// The numbers, lengths, border sides and factors of the HTML dialect's attributes and inline CSS,
// as the nodes read them. The texts come from documents the console shows (stored texts, mails,
// pages received): reading never fails on them; what cannot be read reads as 0 or as the
// documented default. Every length, size and count read here is kept within +-kLimiteLongueurHtml
// pixels, so that the layout's integer arithmetic cannot overflow whatever the document says.
// Plain functions, any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "ui/html/VocabulaireHtml.h"

namespace orv {

// No length a real document uses comes near it.
inline constexpr int32_t kLimiteLongueurHtml = 1'000'000;

// The value within +-kLimiteLongueurHtml, truncated towards 0 (NaN reads as 0).
int32_t BornerLongueurHtml(double AValeur);

// The leading integer of the text as the platform's integer reading takes it: leading blanks and a
// sign, then the digits up to the first character that does not belong to the number. A text whose
// first character cannot start a number gives 0. A number directly followed by "%" gives
// MulDiv(number, APourcentDe, 100).
int32_t ParseNumber(StringView ATexte, int32_t APourcentDe);
// The absolute value of ParseNumber(text, 0): a percentage gives 0.
int32_t ParseAbsNumber(StringView ATexte);
// The unit after the last digit that is directly followed by one: "pt", "px" or "%" (case
// ignored); a blank between number and unit hides the unit. puNotDefined when there is none.
TypeParamUnit ParseUnit(StringView ATexte);
// A length by its unit, ARatio being the canvas font ratio: "pt" sets APixels to
// Trunc(n x ratio x 96 / 72), "px" to Trunc(n x ratio), "%" sets APourcent to n; a number without
// unit sets APixels to n, unscaled, only with ANombresBruts. The other output is left as it is.
TypeParamUnit ParseLength(StringView ATexte, double ARatio, int32_t& APixels, int32_t& APourcent, bool ANombresBruts);
// The one to four values of a "margin", "padding" or "border-width": one value for every side,
// else top, right, bottom and left in that order, the missing sides 0 (two or three values are not
// repeated). Every value is first 0. Percents are kept by side in a rectangle (left, top, right,
// bottom). Whether there was a value.
bool ParseSideLengths(StringView ATexte, double ARatio, TBorderPixels& APixels, TRect& APourcents);
// The pen of a border-style keyword: dotted, dashed, solid (and the solid kinds), none (hidden).
// False, the style left as it is, for any other text.
bool ParseBorderStyle(StringView ATexte, TPenStyle& AStyle);
// One side of "border-left", "border" or "outline": its width (the first item that begins with a
// digit; a width without "pt" or "px" reads as 0), its style (solid when none is given) and its
// colour (GetCouleurBordure when none is given). Without a width, false and nothing changed.
bool ParseBorderSide(StringView ATexte, double ARatio, int32_t& ALargeur, TPenStyle& AStyle, TColor& ACouleur);
// ParseBorderSide for the four sides at once; when it fails, no border at all (widths 0, no line,
// no colour).
void ParseBorderShorthand(StringView ATexte, double ARatio, TBorderPixels& ALargeurs, TBorderStyles& AStyles,
                          TBorderColors& ACouleurs);
// A decimal number written with "." or "," in any locale; 0 when unreadable, and kept within
// +-kLimiteLongueurHtml.
double ParseFloatValue(StringView ATexte);

// The text without the characters up to the blank at both ends.
StringView RognerBlancsHtml(StringView ATexte);
// The pieces between blanks, the empty ones dropped.
std::vector<StringView> DecouperAuxBlancsHtml(StringView ATexte);

}  // namespace orv
