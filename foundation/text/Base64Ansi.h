// Base64 (standard alphabet, "=" fill): of bytes, optionally in lines separated
// by CR LF (the text formatters), and of a text's bytes in the ANSI code page
// (1252) without line breaks (the value of an HTTP Basic authorisation and of
// an OAuth2 client's secret); and the bytes back from such a text (the text
// formatters, certificates in identity-provider metadata).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/rtl/String.h"

namespace orv {

// With AColonnes > 0, a CR LF follows every AColonnes characters (none after the last).
String EncoderBase64(std::span<const uint8_t> AOctets, size_t AColonnes = 0);
String EncoderBase64Ansi(StringView ATexte);
// Blanks and line breaks are skipped and the fill may be left out. False, with
// AOctets unspecified, for any other character, a character after the fill or
// a last group of a single character.
bool DecoderBase64(StringView ATexte, TBytes& AOctets);

}  // namespace orv
