/*
 * Gives a TLS context a stack of extra certificates and a verification callback that lends them to
 * the chain check as untrusted material. The context owns the stack through an ex-data slot, whose
 * free function releases it, while the callback receives the same pointer as its argument.
 */
#include "platform/win/IntermediairesTls.h"

#include <openssl/x509_vfy.h>

#include <mutex>

#include "platform/win/CertificatX509.h"
#include "platform/win/CertificatX509Interne.h"

namespace orv {

namespace {

void LibererPile(void*, void* APile, CRYPTO_EX_DATA*, int, long, void*) {
  sk_X509_pop_free(static_cast<STACK_OF(X509)*>(APile), X509_free);
}

// The slot of a context that owns its stack of untrusted certificates.
int IndicePile() {
  static int indice = -1;
  static std::once_flag une;
  std::call_once(une, [] { indice = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, LibererPile); });
  return indice;
}

// The library's verification with the peer's chain and the stack together as untrusted material.
int VerifierAvecIntermediaires(X509_STORE_CTX* AVerification, void* APile) {
  STACK_OF(X509)* pair = X509_STORE_CTX_get0_untrusted(AVerification);
  // The copy is shallow and takes no references, so it is released with sk_X509_free, which leaves
  // the certificates alone.
  STACK_OF(X509)* tous = pair ? sk_X509_dup(pair) : sk_X509_new_null();
  if (!tous) return 0;
  auto* pile = static_cast<STACK_OF(X509)*>(APile);
  for (int i = 0; i < sk_X509_num(pile); ++i)
    if (!sk_X509_push(tous, sk_X509_value(pile, i))) {
      sk_X509_free(tous);
      return 0;
    }
  X509_STORE_CTX_set0_untrusted(AVerification, tous);
  const int resultat = X509_verify_cert(AVerification);
  // The peer's own stack must be back in place before the copy is freed, or the verification
  // context would point at freed memory.
  X509_STORE_CTX_set0_untrusted(AVerification, pair);
  // The verified chain holds references of its own.
  sk_X509_free(tous);
  return resultat;
}

}  // namespace

bool AjouterIntermediairesNonFiables(SSL_CTX* AContexte, const std::vector<const TCertificatX509*>& ACertificats) {
  if (ACertificats.empty()) return true;
  const int indice = IndicePile();
  if (indice < 0 || SSL_CTX_get_ex_data(AContexte, indice)) return indice >= 0;
  STACK_OF(X509)* pile = sk_X509_new_null();
  if (!pile) return false;
  for (const TCertificatX509* c : ACertificats) {
    if (!c) continue;
    X509* certificat = c->Donnees().Certificat;
    // The stack needs a reference of its own, because LibererPile drops one per certificate.
    if (!X509_up_ref(certificat)) continue;
    if (!sk_X509_push(pile, certificat)) {
      X509_free(certificat);
      sk_X509_pop_free(pile, X509_free);
      return false;
    }
  }
  // Ownership passes to the context only if this succeeds. The callback is set last, so a failure
  // leaves verification unchanged.
  if (SSL_CTX_set_ex_data(AContexte, indice, pile) != 1) {
    sk_X509_pop_free(pile, X509_free);
    return false;
  }
  SSL_CTX_set_cert_verify_callback(AContexte, VerifierAvecIntermediaires, pile);
  return true;
}

}  // namespace orv
