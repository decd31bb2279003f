// A controller's users base is enciphered under the base's own secret, whose keys only the
// controller's secret service gives out; the tests generate their transfer streams under the tests'
// cipher. The fake controller re-enciphers such a stream under a new secret of its own secret
// service before it serves it, so that the console's real reader (which asks that service for the
// keys of the block) reads what the peer sends. Every enciphered string and every enciphered record
// is deciphered with the tests' cipher and enciphered again with the new keys; the servers' run
// states follow unchanged.
#pragma once

#include "platform/rtl/String.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv {

// AFlux: a users-base transfer stream under the tests' cipher (generer_stockage_uti.py flux). Raises
// with the reader's text when the stream cannot be read.
TBytes RechiffrerBaseUtilisateursFaux(const TBytes& AFlux,
                                      const Ref<IGestionChiffrementAsymSecretChiffrementSymetrique>& AGestionAsym);

}  // namespace orv
