// The texts the console puts into HTML: escaped (the markup characters and the double quote become
// entities, through the one escaper of the text layer), with their line breaks as <br />, and the
// clean-ups of blanks the writers apply before. GUI thread or any: plain functions.
#pragma once

#include <initializer_list>

#include "platform/rtl/String.h"

namespace orv {

class TEntitesSgml;

// "&" "<" ">" '"' to "&amp;" "&lt;" "&gt;" "&quot;".
String EncoderEnHtml(StringView ATexte);
// The same, for an attribute's value (a title).
String EncoderAttributHtml(StringView ATexte);
// Escaped, then every CR LF pair as "<br />" (a lone CR or LF stays).
String EncoderEnHtmlAvecSautsDeLigne(StringView ATexte);
// Escaped, every CR removed, then every LF as "<br />".
String EncoderEnHtmlAvecRetoursLigne(StringView ATexte);

// Removes every character of the list; without AGarderSuitesBlancs, every blank that follows a
// blank too, so that a run of blanks shrinks to one.
void SupprimerCaracteres(String& ATexte, std::initializer_list<char16_t> ACaracteres, bool AGarderSuitesBlancs);
void SupprimerCaracteres(String& ATexte, StringView ACaracteres, bool AGarderSuitesBlancs);
// Trimmed (every character up to the blank, at both ends) and every run of blanks inside as one blank.
String CompacterBlancs(StringView ATexte);

// The entities of a text decoded with the table; when the whole text does not decode, each
// well-formed entity the table knows is, and every other "&" stays as written, so that 'A & B'
// keeps its words. Never raises for the text.
String DecoderEntitesTolerant(StringView ATexte, const TEntitesSgml& AEntites);

}  // namespace orv
