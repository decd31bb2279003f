// The reading of a tag's attributes for the HTML parser: names, quoted values, the flag attributes
// and the declarations of a "style" attribute, each handed to the node. The tag's text comes from
// the document (outside input): what cannot be read ends the reading of the tag's attributes, and
// a value is applied only once its closing quote was found before any ">" or NUL.
#pragma once

#include <cstddef>

#include "platform/rtl/String.h"

namespace orv {

class THtmlContent;

// Reads the attributes in the text of a tag after its name. Names are lower-cased and looked up
// among AttributsHtml (an unknown one is skipped with its value); a value must be in double quotes
// right after "=", else the reading ends; an empty value is ignored; only the eight flag attributes
// are taken without a value. Raises what the node raises (a conversion error for "tobject" or
// "tag").
void ParseTagAttributes(THtmlContent& ANode, StringView ATexte);

// Reads the value that starts at ADebut (just after its opening quote) and hands it to the node
// (AAttribute: its position in AttributsHtml, -1 to skip it): one value, or each declaration of a
// "style". The position just after the closing quote, or npos when the text, a NUL or a ">" came
// first (that value is then not applied).
size_t ParseAttributeValue(THtmlContent& ANode, int32_t AAttribute, StringView ATexte, size_t ADebut);

}  // namespace orv
