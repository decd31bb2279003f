// The text side of the HTML source editor of the developer tools: the
// keywords it suggests (the HTML engine's own tables), the pretty print that
// puts one tag a line and indents by depth, the colours of a line (tags blue,
// attribute names red, quoted values purple, unknown tag names red with a wavy
// underline), the word under the caret and the suggestions for it, the
// insertion of a chosen keyword (closing a new tag), the indentation keys, and
// the conversion of the text into a string expression of source code. Pure
// text: any thread, no window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/RichEdit.h"

namespace orv {

// The keywords in the engine's order: block tags, inline tags, CSS
// properties, attributes, image data prefixes, then the values.
const std::vector<String>& MotsClesSourceHtml();
// Whether a tag name is a keyword, ignoring case.
bool EstMotCleSourceHtml(StringView ANom);

// One tag a line, indented two spaces a level.
std::vector<String> ReformaterSourceHtml(StringView ATexte);
// The same lines as one text, separated by line feeds.
String TexteReformateSourceHtml(StringView ATexte);

// The formats of a line drawn otherwise than black and plain, in the order
// they apply (a later one wins).
std::vector<TFormatCaracteres> ColorationLigneHtml(StringView ALigne);

// The word under the caret (column AColonne of the line): false when there is
// none or the caret is beyond the line's end.
bool MotSousCurseurHtml(StringView ALigne, int AColonne, int& ADebut, int& AFin);
// Whether the caret stands inside an open tag of the line.
bool DansBaliseOuverteHtml(StringView ALigne, int AColonne);
// The keywords that start with AMot (case-sensitive).
std::vector<String> SuggestionsHtml(StringView AMot);
// The line with the word [ADebut, AFin) replaced by AMotCle, and "></mot>"
// after it when the word starts a new tag; AColonne receives the caret (after
// the keyword).
String InsererSuggestionHtml(StringView ALigne, int ADebut, int AFin, StringView AMotCle, int& AColonne);

// The leading spaces of a line (what Enter copies to the next one).
String IndentationLigne(StringView ALigne);
// Where Home puts the caret on an indented line.
int ColonneDebutHtml(StringView ALigne, int AColonne);
// Backspace at AColonne after a run of at least two spaces: the number of
// spaces to remove (0: an ordinary Backspace), given the line above.
int EspacesAEffacerHtml(StringView ALigne, int AColonne, StringView ALigneDessus);

// "  'a'" then "+ 'b';": the lines as a string expression of source code.
std::vector<String> ConvertirEnChaineSource(const std::vector<String>& ALignes);

}  // namespace orv
