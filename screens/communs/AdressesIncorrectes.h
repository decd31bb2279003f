// The invalid addresses a server met while sending e-mails, as its administration service returns
// them: a sequence of entries up to the end of the bytes, each a 4-byte value the list does not use,
// then the address and the error message (Int32 length then UTF-8 bytes each). Bytes from the
// server: every length is checked against what is left before anything is kept.
#pragma once

#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

struct TypeAdresseIncorrecte {
  String AdresseEMail;
  String Message;
};

// The entries in the order received; raises a clear error on truncated or damaged bytes.
std::vector<TypeAdresseIncorrecte> LireAdressesIncorrectes(const TBytes& AOctets);

}  // namespace orv
