// The authorities a TLS client may use to complete a server's chain without trusting them: the
// certificates of the "CA" stores. They fill the gaps of the chain the server sends, but a chain
// must still end at a trusted root (the system's authorities or the "ROOT" stores). Used by the
// SMTP TLS sessions and the HTTPS transfers when they prepare their OpenSSL context.
#pragma once

#include <openssl/ssl.h>

#include <vector>

namespace orv {

class TCertificatX509;

// Makes the context's verification of the peer's chain also draw on these certificates, as
// untrusted material. The context keeps its own references: the certificates may go afterwards.
// False when the library refuses (nothing changed then).
bool AjouterIntermediairesNonFiables(SSL_CTX* AContexte, const std::vector<const TCertificatX509*>& ACertificats);

}  // namespace orv
