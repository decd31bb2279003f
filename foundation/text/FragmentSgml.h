// Markup fragments: escaping the markup characters, turning plain text into
// HTML, decoding named and numeric entities, replacing the characters an
// output encoding cannot hold by entities (HTML mail bodies end up pure
// ASCII), and removing tags.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

class TEncoding;
class TEntitesSgml;

// "&" "<" ">" (and '"' with aGuillemets) to their entities, "&" first.
String EchapperCaracteresHtml(StringView ATexte, bool AGuillemets);
// The inverse, "&amp;" last, so that "&amp;lt;" gives "&lt;".
String DesechapperCaracteresHtml(StringView ATexte, bool AGuillemets);
String SautsDeLigneEnHtml(StringView ATexte);
String TexteEnHtml(StringView ATexte);
// Decodes every entity; aGarderAscii leaves those of characters below 128.
// Raises Exception for an unterminated entity (RS_EntiteNonTerminee_S) or an
// unknown one (RS_EntiteInconnue_S).
String DecoderEntitesSgml(StringView ATexte, const TEntitesSgml& AEntites, bool AGarderAscii);
String RemplacerCaracteresNonEncodablesParEntites(StringView ATexte, const TEncoding& AEncodage,
                                                  const TEntitesSgml& AEntites);
// Every tag becomes one space; aCompacter then halves double spaces and trims.
String SupprimerBalises(StringView ATexte, bool ACompacter);

}  // namespace orv
