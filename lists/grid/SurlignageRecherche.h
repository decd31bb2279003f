// Where the words of the incremental search lie in a cell's text as drawn.
// The words are compared with the text upper-cased by the language's rules
// and stripped of diacritics, which may change its length ("ß" gives "SS", a
// decomposed accent vanishes): every hit is mapped back to the characters
// written through the offset map of that transformation, never by equal
// indexes, and never past the text. Pure functions, any thread.
#pragma once

#include <utility>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// Half-open ranges of UTF-16 indexes of ATexte, in the order found: every
// occurrence of every word (already upper case without diacritics), the
// search going on after the end of each hit. An empty word finds nothing.
std::vector<std::pair<size_t, size_t>> PlagesMotsRecherche(StringView ATexte, const std::vector<String>& AMots);

}  // namespace orv
