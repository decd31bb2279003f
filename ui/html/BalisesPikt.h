// The HTML tag of a pictogram (<piktfont .../>): what list cells, hints, menus and messages write to
// put a pictogram, with its sign, outline, full-frame glyph and colours, into rich text. The
// attributes name the descriptor's enumerations by their names, as the HTML engine reads them.
#pragma once

#include <cstdint>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"

namespace orv {

// The attributes of the tag, each followed by one blank: title, forced outline, outline colour,
// white disc, sign (text or glyph), sign colour, full-frame glyph (code, ratio, colour, outline);
// then piktcode="<the glyph>" and style="<font size, colour, sign alignment, background><AStyleSup>".
// ATaille 0 leaves the font size out.
String ConstruireAttributsPikt(const TypeInfoChar& AInfo, StringView ATitre, int32_t ATaille, StringView AStyleSup);
// <piktfont attributes extra/>.
String ConstruireBalisePikt(const TypeInfoChar& AInfo, StringView ATitre, int32_t ATaille, StringView AStyleSup,
                            StringView AAttributsSup);
// The tag of one glyph in one colour (normal state and size class).
String ConstruireBalisePiktSimple(TypeCodeChar ACode, TColor ACouleur, StringView ATitre, int32_t ATaille,
                                  StringView AStyleSup);

}  // namespace orv
