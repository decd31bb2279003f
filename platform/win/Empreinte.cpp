/*
 * Computes a digest by feeding an OpenSSL context piece by piece. The constructor chooses the
 * algorithm, Ajouter may follow as often as needed, and Terminer closes the computation. A failing
 * library call becomes an exception that carries the library's own error.
 */
#include "platform/win/Empreinte.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

const EVP_MD* Algorithme(TAlgorithmeEmpreinte AAlgorithme) {
  switch (AAlgorithme) {
    case TAlgorithmeEmpreinte::MD5: return EVP_md5();
    case TAlgorithmeEmpreinte::SHA1: return EVP_sha1();
    case TAlgorithmeEmpreinte::SHA256: return EVP_sha256();
    case TAlgorithmeEmpreinte::SHA384: return EVP_sha384();
    case TAlgorithmeEmpreinte::SHA512: break;
  }
  return EVP_sha512();
}

[[noreturn]] void EchecOpenSsl(StringView AFonction) {
  // Takes the oldest queued error, then empties the queue so that leftovers are not blamed on a
  // later call. With nothing queued the code is 0 and the text stays empty.
  const unsigned long code = ERR_get_error();
  char texte[256] = "";
  if (code != 0) ERR_error_string_n(code, texte, sizeof texte);
  ERR_clear_error();
  throw Exception(Format(RS_EchecHachage, {static_cast<uint32_t>(code), UTF8ToString(texte), AFonction}));
}

}  // namespace

struct TEmpreinte::TContexte {
  struct Liberer {
    void operator()(EVP_MD_CTX* AC) const { EVP_MD_CTX_free(AC); }
  };
  std::unique_ptr<EVP_MD_CTX, Liberer> Contexte;
};

TEmpreinte::TEmpreinte(TAlgorithmeEmpreinte AAlgorithme) : FContexte(std::make_unique<TContexte>()) {
  FContexte->Contexte.reset(EVP_MD_CTX_new());
  if (!FContexte->Contexte) EchecOpenSsl(u"EVP_MD_CTX_new");
  if (EVP_DigestInit_ex(FContexte->Contexte.get(), Algorithme(AAlgorithme), nullptr) != 1)
    EchecOpenSsl(u"EVP_DigestInit_ex");
}

TEmpreinte::~TEmpreinte() = default;

void TEmpreinte::Ajouter(const void* AOctets, size_t ATaille) {
  // An empty piece never reaches the library, so a null pointer with size 0 is accepted.
  if (ATaille && EVP_DigestUpdate(FContexte->Contexte.get(), AOctets, ATaille) != 1)
    EchecOpenSsl(u"EVP_DigestUpdate");
}

TBytes TEmpreinte::Terminer() {
  // Sized for the longest digest, then cut to the length written, 32 bytes for SHA-256.
  TBytes resultat(EVP_MAX_MD_SIZE);
  unsigned int taille = 0;
  if (EVP_DigestFinal_ex(FContexte->Contexte.get(), resultat.data(), &taille) != 1)
    EchecOpenSsl(u"EVP_DigestFinal_ex");
  resultat.resize(taille);
  return resultat;
}

int TEmpreinte::Taille(TAlgorithmeEmpreinte AAlgorithme) {
  const int taille = EVP_MD_get_size(Algorithme(AAlgorithme));
  return taille > 0 && taille <= EVP_MAX_MD_SIZE ? taille : 0;
}

}  // namespace orv
