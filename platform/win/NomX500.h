// Distinguished names as text and back, in the forms the console shows and accepts: values only
// ("Kerbel, FR"), object identifiers ("2.5.4.3=Kerbel") or short keys ("CN=Kerbel, C=FR"),
// relative names in their encoded order or reversed, multi-valued ones joined by " + ", values
// holding separators, quotes or outer spaces quoted with their quotes doubled. Texts typed by an
// administrator and names read from certificates (outside input) both go through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// Forms of a name as text, and their options.
constexpr uint32_t CERT_SIMPLE_NAME_STR = 1;
constexpr uint32_t CERT_OID_NAME_STR = 2;
constexpr uint32_t CERT_X500_NAME_STR = 3;
constexpr uint32_t CERT_NAME_STR_SEMICOLON_FLAG = 0x40000000;
constexpr uint32_t CERT_NAME_STR_NO_PLUS_FLAG = 0x20000000;
constexpr uint32_t CERT_NAME_STR_NO_QUOTING_FLAG = 0x10000000;
constexpr uint32_t CERT_NAME_STR_CRLF_FLAG = 0x08000000;
constexpr uint32_t CERT_NAME_STR_COMMA_FLAG = 0x04000000;
constexpr uint32_t CERT_NAME_STR_REVERSE_FLAG = 0x02000000;

// The text of a DER-encoded name in the form AType (with its options); false when the bytes are
// not one name.
bool NomX500VersTexte(const uint8_t* ADer, size_t ATaille, uint32_t AType, String& ATexte);

// The DER encoding of a name written as text ("CN=…, O=…", keys or object identifiers, quoted
// values; relative names separated by ',' or ';', values of one relative name by '+'); reversed
// first with CERT_NAME_STR_REVERSE_FLAG. Values are PrintableString when they can be, IA5String
// for e-mail addresses and domain components, UTF8String otherwise, so that one text always gives
// the same bytes. False for a text that is not a name.
bool TexteVersNomX500(StringView ATexte, uint32_t AType, TBytes& ADer);

}  // namespace orv
