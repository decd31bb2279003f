// The ASCII form of the labels of internationalised names (IDNA 2008 with the Unicode
// compatibility mapping, through libidn2): what the e-mail sender writes in an SMTP envelope when
// the server takes no UTF-8 addresses.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// One label (no dot): "xn--" and its Punycode, lower case. A label of ASCII characters only is
// given back as it is. False, with AAscii untouched, when IDNA refuses the label.
bool EtiquetteIdnaEnAscii(StringView AEtiquette, String& AAscii);

}  // namespace orv
