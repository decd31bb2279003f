/*
 * Runs symmetric encryption, random generation and the handling of secrets through the library's
 * EVP layer. An algorithm object fetches its ciphers or its digest once, and a key object picks
 * the cipher that fits its key length and keeps one keyed context per direction. Each message
 * passes through Preparer, which sets its IV or nonce, then Traiter, which moves the data. An
 * authenticated cipher's tag is read after that when encrypting and set before it when decrypting.
 * The contexts carry state between those steps, so two calls in the same direction on one key must
 * not overlap. Encryption describes its failures in a TEchecCrypto, while decryption only returns
 * false.
 */
#include "platform/win/Chiffrement.h"

#include "platform/win/EchecCryptoInterne.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace orv {

// The oldest error the library queued, then the queue emptied.
TEchecCrypto EchecBibliothequeCrypto(StringView AFonction) {
  TEchecCrypto echec;
  echec.Fonction = String(AFonction);
  // Zero when the queue is empty, as when a caller refuses an argument before the library sees it;
  // Texte is then left unset and only Fonction tells what failed.
  echec.Code = static_cast<uint32_t>(ERR_get_error());
  if (echec.Code != 0) {
    // The library gives null for a code it has no reason text for; the generic formatted string
    // then stands in.
    if (const char* raison = ERR_reason_error_string(echec.Code)) {
      echec.Texte = UTF8ToString(raison);
    } else {
      char texte[256] = "";
      ERR_error_string_n(echec.Code, texte, sizeof texte);
      echec.Texte = UTF8ToString(texte);
    }
  }
  // Later errors of the same failure are dropped, so that the next failure does not report one of
  // them as its own.
  ERR_clear_error();
  return echec;
}

namespace {

// 1 GiB fits the library's int lengths with room for the extra block an update may put out. An
// input of 2.5 GiB goes through as 1, 1 and 0.5 GiB.
constexpr size_t kMorceauMax = size_t{1} << 30;

}  // namespace

struct TAlgorithmeCrypto::TDonnees {
  // AES: the three key lengths (16, 24, 32 bytes) in that order; the other ciphers the first only.
  std::array<EVP_CIPHER*, 3> Chiffrements{};
  // Set for the digest algorithms, whose cipher slots all stay null.
  EVP_MD* Empreinte = nullptr;

  // Each fetch gave a reference owned here. The free functions accept null, so unused slots and a
  // partly filled object need no test.
  ~TDonnees() {
    for (EVP_CIPHER* c : Chiffrements) EVP_CIPHER_free(c);
    EVP_MD_free(Empreinte);
  }
};

std::unique_ptr<TAlgorithmeCrypto> TAlgorithmeCrypto::Ouvrir(TAlgorithmeCryptoId AId, TEchecCrypto& AEchec) {
  auto donnees = std::make_unique<TDonnees>();
  auto chiffrement = [&](size_t AI, const char* ANom) {
    donnees->Chiffrements[AI] = EVP_CIPHER_fetch(nullptr, ANom, nullptr);
    // Reads the error queue straight after the failed fetch, before another library call can add
    // to it.
    if (!donnees->Chiffrements[AI]) AEchec = EchecBibliothequeCrypto(u"EVP_CIPHER_fetch");
    return donnees->Chiffrements[AI] != nullptr;
  };
  auto empreinte = [&](const char* ANom) {
    donnees->Empreinte = EVP_MD_fetch(nullptr, ANom, nullptr);
    if (!donnees->Empreinte) AEchec = EchecBibliothequeCrypto(u"EVP_MD_fetch");
    return donnees->Empreinte != nullptr;
  };
  bool ok = false;
  switch (AId) {
    case TAlgorithmeCryptoId::MD5: ok = empreinte("MD5"); break;
    case TAlgorithmeCryptoId::SHA1: ok = empreinte("SHA1"); break;
    case TAlgorithmeCryptoId::SHA256: ok = empreinte("SHA256"); break;
    case TAlgorithmeCryptoId::SHA384: ok = empreinte("SHA384"); break;
    case TAlgorithmeCryptoId::TripleDesCbc: ok = chiffrement(0, "DES-EDE3-CBC"); break;
    case TAlgorithmeCryptoId::AesCbc:
      // Stops at the first length that cannot be fetched, so AEchec describes that one; the
      // ciphers already fetched are released with donnees.
      ok = chiffrement(0, "AES-128-CBC") && chiffrement(1, "AES-192-CBC") && chiffrement(2, "AES-256-CBC");
      break;
    case TAlgorithmeCryptoId::ChaCha20Poly1305: ok = chiffrement(0, "ChaCha20-Poly1305"); break;
  }
  if (!ok) return nullptr;
  return std::unique_ptr<TAlgorithmeCrypto>(new TAlgorithmeCrypto(AId, std::move(donnees)));
}

TAlgorithmeCrypto::TAlgorithmeCrypto(TAlgorithmeCryptoId AId, std::unique_ptr<TDonnees> ADonnees)
    : FId(AId), FDonnees(std::move(ADonnees)) {}

TAlgorithmeCrypto::~TAlgorithmeCrypto() = default;

// The first slot is enough because the three AES ciphers share a 16-byte block. Triple DES gives
// 8, ChaCha20-Poly1305 gives 1 as a stream cipher, and a digest gives 0.
size_t TAlgorithmeCrypto::TailleBloc() const noexcept {
  const EVP_CIPHER* c = FDonnees->Chiffrements[0];
  return c ? static_cast<size_t>(EVP_CIPHER_get_block_size(c)) : 0;
}

// AES accepts 16, 24 or 32 bytes, triple DES 24 and ChaCha20-Poly1305 32; a digest has no cipher
// and refuses every length.
bool TAlgorithmeCrypto::AccepteTailleCle(size_t ATaille) const noexcept {
  for (const EVP_CIPHER* c : FDonnees->Chiffrements)
    if (c && static_cast<size_t>(EVP_CIPHER_get_key_length(c)) == ATaille) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------

struct TCleCrypto::TDonnees {
  // Borrowed from the algorithm object, hence not freed by the destructor.
  const EVP_CIPHER* Chiffrement = nullptr;
  bool Authentifie = false;
  size_t TailleIV = 0;
  size_t TailleBloc = 1;
  EVP_CIPHER_CTX* ContexteChiffrer = nullptr;
  EVP_CIPHER_CTX* ContexteDechiffrer = nullptr;

  ~TDonnees() {
    EVP_CIPHER_CTX_free(ContexteChiffrer);
    EVP_CIPHER_CTX_free(ContexteDechiffrer);
  }
};

TCleCrypto::TCleCrypto(std::unique_ptr<TDonnees> ADonnees) : FDonnees(std::move(ADonnees)) {}
TCleCrypto::~TCleCrypto() = default;

std::unique_ptr<TCleCrypto> TCleCrypto::Generer(const TAlgorithmeCrypto& AAlgorithme, const uint8_t* ACle,
                                                size_t ATaille, TEchecCrypto& AEchec) {
  // Cleared first so that a null result with an empty AEchec means a refused key (null, or of a
  // length no cipher takes), as opposed to a library failure.
  AEchec = {};
  const EVP_CIPHER* chiffrement = nullptr;
  // The lengths of one algorithm differ, so at most one cipher matches: a 24-byte key given to AES
  // selects AES-192.
  for (const EVP_CIPHER* c : AAlgorithme.Donnees().Chiffrements)
    if (c && static_cast<size_t>(EVP_CIPHER_get_key_length(c)) == ATaille) chiffrement = c;
  if (!chiffrement || !ACle) return nullptr;
  auto d = std::make_unique<TDonnees>();
  d->Chiffrement = chiffrement;
  // Decides for every later message whether a nonce and tag are used, or an IV and padding.
  d->Authentifie = (EVP_CIPHER_get_flags(chiffrement) & EVP_CIPH_FLAG_AEAD_CIPHER) != 0;
  d->TailleIV = static_cast<size_t>(EVP_CIPHER_get_iv_length(chiffrement));
  d->TailleBloc = static_cast<size_t>(EVP_CIPHER_get_block_size(chiffrement));
  d->ContexteChiffrer = EVP_CIPHER_CTX_new();
  d->ContexteDechiffrer = EVP_CIPHER_CTX_new();
  if (!d->ContexteChiffrer || !d->ContexteDechiffrer) {
    AEchec = EchecBibliothequeCrypto(u"EVP_CIPHER_CTX_new");
    return nullptr;
  }
  // The key schedules are made once; each message then only sets its chaining value or nonce.
  if (EVP_EncryptInit_ex2(d->ContexteChiffrer, chiffrement, ACle, nullptr, nullptr) != 1 ||
      EVP_DecryptInit_ex2(d->ContexteDechiffrer, chiffrement, ACle, nullptr, nullptr) != 1) {
    AEchec = EchecBibliothequeCrypto(u"EVP_CipherInit_ex2");
    return nullptr;
  }
  return std::unique_ptr<TCleCrypto>(new TCleCrypto(std::move(d)));
}

namespace {

// Sets the message's chaining value (block cipher) or nonce (authenticated cipher) and padding.
bool Preparer(EVP_CIPHER_CTX* ACtx, bool AAuthentifie, size_t ATailleIVAlgo, const uint8_t* AIV, size_t ATailleIV,
              bool ARemplissage, const uint8_t* ANonce, size_t ATailleNonce, int AChiffrer, TEchecCrypto* AEchec) {
  // Decryption passes a null AEchec; the queue is still emptied, so that its error does not
  // surface in a later, unrelated call.
  auto refus = [&](StringView AFonction) {
    if (AEchec)
      *AEchec = EchecBibliothequeCrypto(AFonction);
    else
      ERR_clear_error();
    return false;
  };
  if (AAuthentifie) {
    // The length goes in before the nonce, because the library reads as many nonce bytes as the
    // context was told. The INT_MAX test comes before the cast, which could otherwise turn a huge
    // length into a small or negative one.
    if (ATailleNonce == 0 || ATailleNonce > INT_MAX ||
        EVP_CIPHER_CTX_ctrl(ACtx, EVP_CTRL_AEAD_SET_IVLEN, static_cast<int>(ATailleNonce), nullptr) != 1)
      return refus(u"EVP_CIPHER_CTX_ctrl");
    if (EVP_CipherInit_ex2(ACtx, nullptr, nullptr, ANonce, AChiffrer, nullptr) != 1)
      return refus(u"EVP_CipherInit_ex2");
    return true;
  }
  // Stands in when the caller gives no IV: a null pointer would set none, and the message would
  // depend on what the context held before.
  std::array<uint8_t, EVP_MAX_IV_LENGTH> zeros{};
  const uint8_t* iv = zeros.data();
  if (ATailleIV > 0) {
    if (ATailleIV != ATailleIVAlgo) {
      // The library takes no IV length and would read its fixed count, so 8 bytes given to AES-CBC
      // would be read as 16. It is refused here without calling the library, hence the code 0.
      if (AEchec) *AEchec = {u"EVP_CipherInit_ex2", 0, u"invalid iv length"};
      return false;
    }
    iv = AIV;
  }
  if (EVP_CipherInit_ex2(ACtx, nullptr, nullptr, ATailleIVAlgo ? iv : nullptr, AChiffrer, nullptr) != 1)
    return refus(u"EVP_CipherInit_ex2");
  // Set for each message, since messages sharing the context may differ. Without padding, the
  // final step fails unless the total is a multiple of the block size.
  if (EVP_CIPHER_CTX_set_padding(ACtx, ARemplissage ? 1 : 0) != 1) return refus(u"EVP_CIPHER_CTX_set_padding");
  return true;
}

// Update over the whole input, by pieces the library's int lengths hold.
bool Traiter(EVP_CIPHER_CTX* ACtx, const uint8_t* AEntree, size_t ATaille, uint8_t* ASortie, size_t& AProduit) {
  // An empty message still makes one update, with a valid address in place of a pointer that may
  // be null.
  static const uint8_t vide = 0;
  if (ATaille == 0) AEntree = &vide;
  do {
    const size_t n = std::min(ATaille, kMorceauMax);
    int produit = 0;
    // AProduit is also the write offset, so the caller sets it to 0 beforehand. An update may hold
    // bytes back: with padded AES-CBC, 20 bytes give 16 here and 16 more at the final step, so
    // ASortie needs room for up to one block beyond the input.
    if (EVP_CipherUpdate(ACtx, ASortie + AProduit, &produit, AEntree, static_cast<int>(n)) != 1) return false;
    AProduit += static_cast<size_t>(produit);
    AEntree += n;
    ATaille -= n;
  } while (ATaille > 0);
  int fin = 0;
  // When decrypting, this is where bad padding or a wrong tag shows, after the updates have
  // already written plaintext.
  if (EVP_CipherFinal_ex(ACtx, ASortie + AProduit, &fin) != 1) return false;
  AProduit += static_cast<size_t>(fin);
  return true;
}

}  // namespace

bool TCleCrypto::Chiffrer(const uint8_t* AIV, size_t ATailleIV, bool ARemplissage, const uint8_t* ANonce,
                          size_t ATailleNonce, uint8_t* ATag, size_t ATailleTag, const uint8_t* AEntree,
                          size_t ATaille, uint8_t* ASortie, size_t& AProduit, TEchecCrypto& AEchec) {
  AProduit = 0;
  EVP_CIPHER_CTX* ctx = FDonnees->ContexteChiffrer;
  if (!Preparer(ctx, FDonnees->Authentifie, FDonnees->TailleIV, AIV, ATailleIV, ARemplissage, ANonce, ATailleNonce,
                1, &AEchec))
    return false;
  if (!Traiter(ctx, AEntree, ATaille, ASortie, AProduit)) {
    AEchec = EchecBibliothequeCrypto(u"EVP_EncryptUpdate");
    return false;
  }
  // The tag exists only once Traiter has run the final step. A zero ATailleTag skips reading it.
  if (FDonnees->Authentifie && ATailleTag > 0 &&
      (ATailleTag > INT_MAX ||
       EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, static_cast<int>(ATailleTag), ATag) != 1)) {
    AEchec = EchecBibliothequeCrypto(u"EVP_CIPHER_CTX_ctrl");
    return false;
  }
  return true;
}

bool TCleCrypto::Dechiffrer(const uint8_t* AIV, size_t ATailleIV, bool ARemplissage, const uint8_t* ANonce,
                            size_t ATailleNonce, const uint8_t* ATag, size_t ATailleTag, const uint8_t* AEntree,
                            size_t ATaille, uint8_t* ASortie, size_t& AProduit) {
  AProduit = 0;
  EVP_CIPHER_CTX* ctx = FDonnees->ContexteDechiffrer;
  if (!Preparer(ctx, FDonnees->Authentifie, FDonnees->TailleIV, AIV, ATailleIV, ARemplissage, ANonce, ATailleNonce,
                0, nullptr))
    return false;
  if (FDonnees->Authentifie) {
    // The control call takes a non-const pointer, so the tag is copied; the size test before the
    // copy keeps it within the 16 bytes.
    std::array<uint8_t, 16> tag{};
    if (ATailleTag == 0 || ATailleTag > tag.size()) return false;
    std::copy(ATag, ATag + ATailleTag, tag.begin());
    if (EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, static_cast<int>(ATailleTag), tag.data()) != 1) {
      ERR_clear_error();
      return false;
    }
  }
  if (!Traiter(ctx, AEntree, ATaille, ASortie, AProduit)) {
    ERR_clear_error();
    // Erases the plaintext counted so far, which was written before the tag or padding could be
    // checked, so the caller cannot use it by mistake.
    EffacerSecret(ASortie, AProduit);
    AProduit = 0;
    return false;
  }
  return true;
}

// A zero size succeeds without calling the library. After a failure, pieces already filled stay in
// the buffer, and the caller must not use them as a whole.
bool GenererOctetsAleatoiresCrypto(void* ABuffer, size_t ATaille, TEchecCrypto& AEchec) {
  auto* p = static_cast<unsigned char*>(ABuffer);
  while (ATaille > 0) {
    const size_t n = std::min(ATaille, kMorceauMax);
    if (RAND_bytes(p, static_cast<int>(n)) != 1) {
      AEchec = EchecBibliothequeCrypto(u"RAND_bytes");
      return false;
    }
    p += n;
    ATaille -= n;
  }
  return true;
}

void EffacerSecret(void* ABuffer, size_t ATaille) noexcept {
  // Unlike a plain memset, this is not removed by the optimiser when the buffer is never read
  // again.
  if (ABuffer && ATaille) OPENSSL_cleanse(ABuffer, ATaille);
}

bool SecretsEgaux(const void* AA, const void* AB, size_t ATaille) noexcept {
  // The comparison takes the same time wherever the bytes differ, so timing does not reveal how
  // much of a guess matched. Two empty values are equal and their pointers, possibly null, are not
  // read.
  return ATaille == 0 || CRYPTO_memcmp(AA, AB, ATaille) == 0;
}

}  // namespace orv
