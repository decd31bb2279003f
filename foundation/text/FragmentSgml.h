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
String EchapperCaracteresHtml(StringView aTexte, bool aGuillemets);
// The inverse, "&amp;" last, so that "&amp;lt;" gives "&lt;".
String DesechapperCaracteresHtml(StringView aTexte, bool aGuillemets);
String SautsDeLigneEnHtml(StringView aTexte);
String TexteEnHtml(StringView aTexte);
// Decodes every entity; aGarderAscii leaves those of characters below 128.
// Raises Exception for an unterminated entity (RS_EntiteNonTerminee_S) or an
// unknown one (RS_EntiteInconnue_S).
String DecoderEntitesSgml(StringView aTexte, const TEntitesSgml& aEntites, bool aGarderAscii);
String RemplacerCaracteresNonEncodablesParEntites(StringView aTexte, const TEncoding& aEncodage,
                                                  const TEntitesSgml& aEntites);
// Every tag becomes one space; aCompacter then halves double spaces and trims.
String SupprimerBalises(StringView aTexte, bool aCompacter);

}  // namespace orv
