// The library's objects behind TCertificatX509, shared by the platform's units that hand them to
// the library (TLS sessions, XML signatures). Not for the folders above the platform.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "platform/win/CertificatX509.h"
#include "platform/win/EchecCryptoInterne.h"

namespace orv {

struct TCertificatX509::TDonnees {
  X509* Certificat = nullptr;  // one reference, owned
  EVP_PKEY* Cle = nullptr;     // one reference when there is a private key, owned

  ~TDonnees() {
    EVP_PKEY_free(Cle);
    X509_free(Certificat);
  }
};


}  // namespace orv
