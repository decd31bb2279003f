// The fake controller's secret service: the server side of the secret service of the bases, as the
// console's client of it expects to find it. The peer holds one AES key of its own for the whole
// run, in place of the server's certificates: client and support blocks are the peer's encipherment
// of the keys they carry (opaque to the console), and the ciphers it answers are AES ciphers made
// here and sent serialised. Each request the service receives is written to the standard output as
// "secret <method position> cle <1|2>" (the channel key the request came under) before it runs.
#pragma once

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv {

// Registers the service in AListe (the peer's interlocutor's list). ADescriptionCle2: the
// description sent to the consoles asks for key 2, which a console must refuse. Gives the service as
// the peer's own asymmetric manager (RechiffrementBaseFaux.h).
Ref<IGestionChiffrementAsymSecretChiffrementSymetrique> PublierServiceSecretFaux(
    TListeProxiesServicesInvocables& AListe, bool ADescriptionCle2);

}  // namespace orv
