// The declarations and small fragments the console writes into its HTML: font and colour styles,
// spans around a text, and the look of links by their kind. Every format is the one the HTML engine
// reads back; empty styles or colours simply drop their part.
#pragma once

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"
#include "ui/html/VocabulaireHtml.h"

namespace orv {

// "font-weight:bold;" (or normal), then " font-style:italic;", " text-decoration:underline;" and
// " text-decoration:line-through;" for the styles set; for no style at all
// "text-decoration:none; font-weight: normal; font-style: normal;".
String ConstruireStyleCssPolice(TFontStyles AStyles);
// "color: ...;" "background-color: ...;" "border: 1px ... solid;" for the font, background and
// frame colours that are set, without separator.
String ConstruireStyleCssCouleurs(const TColorsArray& ACouleurs);
// <span style="colours font">text</span>; the text unchanged when there is neither style nor colour.
// The text is put in as it is: it is HTML already.
String ConstruireSpanStyle(StringView ATexte, TFontStyles AStyles, const TColorsArray& ACouleurs);
// <span attributes style="colours">text</span>; the text unchanged when no colour is set.
String ConstruireSpanAttributs(StringView ATexte, const TColorsArray& ACouleurs, StringView AAttributs);

// The kind of link whose keyword is exactly the text (case counts), else utDefault.
TypeUrlType LireTypeUrl(StringView ATexte);
// A link that lights up on hovering drops its underline, the others get one; the link colour is a
// light cyan on dark backgrounds (utDefaultClair), a deep blue otherwise.
void StyleLienSelonTypeUrl(TypeUrlType AType, TFontStyles& AStyles, TColor& ACouleur);

}  // namespace orv
