// The description of the cryptographic library's last failure, for the platform's units over it.
#pragma once

#include "platform/win/Chiffrement.h"

namespace orv {

// The oldest error the library queued (function, code, text), then the queue emptied.
TEchecCrypto EchecBibliothequeCrypto(StringView AFonction);

}  // namespace orv
