// Base64 of a text's bytes in the ANSI code page (1252), without line breaks:
// the value of an HTTP Basic authorisation and of an OAuth2 client's secret.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

String EncoderBase64Ansi(StringView aTexte);

}  // namespace orv
