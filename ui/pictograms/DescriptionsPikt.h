// Pictogram characters in words, for the debugging aids: each character's code ("#F188") and the
// name of its glyph in the code list (" C_icon_bug"), as the list grid's cell descriptions and the
// structure spy's report of what a window draws show them. GUI thread only, after
// DeclarerPictogrammes.
#pragma once

#include <vector>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/String.h"

namespace orv {

// One code and one name per character of the text: "#" and at least four upper-case hexadecimal
// digits; a blank and the glyph's name, or nothing for a character the code list does not name.
// False, with both lists empty, for an empty text.
bool DecrireCaracteresPikt(StringView ATexte, std::vector<String>& ACodes, std::vector<String>& ANoms);

// The first code and name of a cell element's pictogram joined by ":" ("#F188: C_icon_bug").
String DecrirePictogrammeElement(const TypeInfoChar& AInfo);

// "<td>code</td><td>name</td>" per character; "<td></td>" for an empty text.
String CellulesCaracteresPikt(StringView ATexte);

}  // namespace orv
