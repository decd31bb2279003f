// HTML in plain-text places: the marker that tells a list cell to draw its text as HTML (with the
// width at which to lay it out), and the plain text of an HTML fragment (for sorting, searching,
// copying and measuring). The marked texts and the fragments can come from stored data: reading
// them never fails, but for an unterminated entity, which the caller is told of.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView kMarqueurTexteHtml = u"<kerbelhtml!>";

// "<kerbelhtml!>[<value>]<html>"; an empty text stays empty. A value of 0 leaves the reader's width.
String MarquerTexteHtml(StringView AHtml, int32_t AValeur);
// True when the text starts with the marker (case counts).
bool EstTexteHtml(StringView ATexte);
// The HTML of a marked text, and in AValeur the width in brackets after the marker. A width of 0, or
// that is no 32-bit integer, gives ADefaut. A "[" without its "]" gives the text whole (marker
// included) and ADefaut; so does a text without the marker.
String ExtraireTexteHtml(StringView ATexte, int32_t& AValeur, int32_t ADefaut);

// The text without its tags, line and paragraph tags as one blank when enough text follows them,
// entities decoded, no-break spaces as blanks, trimmed. Raises the entity error (Exception) for an
// "&" without its ";".
String ConvertirHtmlEnTexte(StringView AHtml);

}  // namespace orv
