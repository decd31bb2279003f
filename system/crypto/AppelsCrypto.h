// Checked calls of the cryptographic library and the algorithms named by the console's 64-bit
// identifiers. A failed call becomes an exception whose text names the call, its error code and
// the library's text for it; each kind of call has its own pattern. Algorithms are fetched once
// per thread, on first need, and freed with the thread (its per-thread finalisers), so that one
// thread never uses another thread's objects.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/win/Chiffrement.h"
#include "system/crypto/Hachage.h"

namespace orv {

inline constexpr StringView RS_EchecOperationChiffrement = u"Échec de l'opération de chiffrement";
inline constexpr StringView RS_ErreurInterneCrypto = u"Erreur interne (%2:s, 0x%0:.8x) : %1:s";
inline constexpr StringView RS_ChiffrementImpossible = u"Chiffrement impossible (%2:s, 0x%0:.8x) : %1:s";
inline constexpr StringView RS_VerificationSignatureEchouee =
    u"La vérification de la signature a échoué (%2:s, 0x%0:.8x) : %1:s";
inline constexpr StringView RS_SignatureImpossible = u"Signature impossible (%2:s, 0x%0:.8x) : %1:s";
inline constexpr StringView RS_NomCertificatImpossible =
    u"Impossible d'obtenir le nom du certificat (%2:s, 0x%0:.8x) : %1:s";

constexpr uint64_t BCRYPT_3DES_CBC_ALG_HANDLE = 0x141;
constexpr uint64_t BCRYPT_AES_CBC_ALG_HANDLE = 0x1A1;
constexpr uint64_t BCRYPT_CHACHA20_POLY1305_ALG_HANDLE = 0x3A1;

// Failures of enciphering, deciphering and signing.
class EExceptionChiffrement : public Exception {
public:
  EExceptionChiffrement() : Exception(String(RS_EchecOperationChiffrement)) {}
  explicit EExceptionChiffrement(String AMessage) : Exception(std::move(AMessage)) {}
};

// "Échec de l'opération de chiffrement"; raised for any result of an unexpected size.
EExceptionChiffrement CreerExceptionChiffrement();

// The kinds of checked calls, each with its pattern and exception class.
enum class TypeAppelCrypto : uint8_t {
  acInterne,                // "Erreur interne": algorithms, keys, random bytes (Exception)
  acHachage,                // "Échec de l'opération de hachage" (Exception)
  acChiffrement,            // "Chiffrement impossible" (EExceptionChiffrement)
  acVerificationSignature,  // "La vérification de la signature a échoué" (EExceptionChiffrement)
  acSignature,              // "Signature impossible" (EExceptionChiffrement)
  acNomCertificat,          // "Impossible d'obtenir le nom du certificat" (Exception)
};

// The pattern filled with the code (eight hexadecimal digits), the library's text and the call.
String TexteEchecCrypto(TypeAppelCrypto AType, const TEchecCrypto& AEchec);
[[noreturn]] void LeverEchecCrypto(TypeAppelCrypto AType, const TEchecCrypto& AEchec);
inline void VerifierAppelCrypto(bool ASucces, TypeAppelCrypto AType, const TEchecCrypto& AEchec) {
  if (!ASucces) LeverEchecCrypto(AType, AEchec);
}

// The calling thread's algorithms, fetched on first request. Not for another thread.
class TCacheHandlesBCrypt {
public:
  TCacheHandlesBCrypt();
  ~TCacheHandlesBCrypt();
  TCacheHandlesBCrypt(const TCacheHandlesBCrypt&) = delete;
  TCacheHandlesBCrypt& operator=(const TCacheHandlesBCrypt&) = delete;

  // The algorithm of an identifier of the table (MD5, SHA-1, SHA-256, SHA-384, 3DES and AES with
  // chaining, ChaCha20-Poly1305), fetched the first time; any other value raises "Le
  // pseudo-handle cryptographique %x n'est pas géré sur ce système". A failed fetch raises the
  // internal-error text and caches nothing.
  TAlgorithmeCrypto& Substituer(uint64_t AHandle);

private:
  std::unique_ptr<TAlgorithmeCrypto> FMd5, FSha1, FSha256, FSha384, FAesCbc, F3DesCbc, FChacha20;
};

class TSingletonCacheHandlesBCrypt {
public:
  // The calling thread's cache, created on first use in the thread (its finaliser registered in
  // the thread's list).
  static TCacheHandlesBCrypt& Get();
  static TAlgorithmeCrypto& Substituer(uint64_t AHandle) { return Get().Substituer(AHandle); }
  // Frees the calling thread's cache.
  static void Finaliser();
};

// The algorithm to use for an identifier, from the calling thread's cache. There are no
// system-wide algorithm objects here: every identifier goes through the cache.
TAlgorithmeCrypto& HandleAlgorithme(uint64_t APseudoHandle);

}  // namespace orv
