// Symmetric ciphers and the secure random generator over the system's cryptographic library: the
// algorithms the console names by its 64-bit identifiers (fetched once per thread by the caller),
// key objects that encipher and decipher whole messages, and the wiping of secrets. A failed call
// of the library is described (function, code, text) for the caller's checked-call layer, which
// chooses the message; nothing here raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/rtl/String.h"

namespace orv {

// The failed call of the library: its name, its error code (0 when it queued none) and the text of
// that code.
struct TEchecCrypto {
  String Fonction;
  uint32_t Code = 0;
  String Texte;
};

enum class TAlgorithmeCryptoId : uint8_t { MD5, SHA1, SHA256, SHA384, TripleDesCbc, AesCbc, ChaCha20Poly1305 };

// An algorithm fetched from the library. Not shared between threads.
class TAlgorithmeCrypto {
public:
  // Null and AEchec filled when the library has not got it.
  static std::unique_ptr<TAlgorithmeCrypto> Ouvrir(TAlgorithmeCryptoId AId, TEchecCrypto& AEchec);
  ~TAlgorithmeCrypto();
  TAlgorithmeCrypto(const TAlgorithmeCrypto&) = delete;
  TAlgorithmeCrypto& operator=(const TAlgorithmeCrypto&) = delete;

  TAlgorithmeCryptoId Id() const noexcept { return FId; }
  bool EstChiffrement() const noexcept { return FId >= TAlgorithmeCryptoId::TripleDesCbc; }
  // Cipher block size in bytes (1 for a stream cipher, 0 for a digest).
  size_t TailleBloc() const noexcept;
  // Whether the cipher takes a key of that many bytes.
  bool AccepteTailleCle(size_t ATaille) const noexcept;

  struct TDonnees;
  const TDonnees& Donnees() const noexcept { return *FDonnees; }

private:
  TAlgorithmeCrypto(TAlgorithmeCryptoId AId, std::unique_ptr<TDonnees> ADonnees);
  TAlgorithmeCryptoId FId;
  std::unique_ptr<TDonnees> FDonnees;
};

// A key of a cipher algorithm; keeps its own copy of the key bytes, wiped on destruction. One
// message at a time: not for two threads at once.
class TCleCrypto {
public:
  // Null when the key length does not suit the algorithm (AEchec.Fonction left empty) or the
  // library refuses (AEchec filled).
  static std::unique_ptr<TCleCrypto> Generer(const TAlgorithmeCrypto& AAlgorithme, const uint8_t* ACle,
                                             size_t ATaille, TEchecCrypto& AEchec);
  ~TCleCrypto();
  TCleCrypto(const TCleCrypto&) = delete;
  TCleCrypto& operator=(const TCleCrypto&) = delete;

  // Enciphers a whole message into ASortie, which holds ATaille bytes plus one block. AIV: the
  // chaining value of a block cipher (ATailleIV bytes; none: zeros); ARemplissage: PKCS#7 padding.
  // Authenticated cipher: ANonce of ATailleNonce bytes, and the tag written at ATag (ATailleTag
  // bytes). AProduit: the bytes written at ASortie.
  bool Chiffrer(const uint8_t* AIV, size_t ATailleIV, bool ARemplissage, const uint8_t* ANonce,
                size_t ATailleNonce, uint8_t* ATag, size_t ATailleTag, const uint8_t* AEntree, size_t ATaille,
                uint8_t* ASortie, size_t& AProduit, TEchecCrypto& AEchec);
  // The reverse; false when the library refuses (bad padding, bad tag, wrong length); the
  // library's error queue is then emptied. ASortie holds ATaille bytes plus one block.
  bool Dechiffrer(const uint8_t* AIV, size_t ATailleIV, bool ARemplissage, const uint8_t* ANonce,
                  size_t ATailleNonce, const uint8_t* ATag, size_t ATailleTag, const uint8_t* AEntree,
                  size_t ATaille, uint8_t* ASortie, size_t& AProduit);

private:
  struct TDonnees;
  explicit TCleCrypto(std::unique_ptr<TDonnees> ADonnees);
  std::unique_ptr<TDonnees> FDonnees;
};

// Bytes of the library's secure generator (fed from the system's); false and AEchec filled on
// refusal.
bool GenererOctetsAleatoiresCrypto(void* ABuffer, size_t ATaille, TEchecCrypto& AEchec);

// Overwrites a secret with zeros in a way the compiler does not remove.
void EffacerSecret(void* ABuffer, size_t ATaille) noexcept;

// Whether two secrets of ATaille bytes are equal, in a time that does not depend on where they
// differ (fingerprints and tokens compared against a guess).
bool SecretsEgaux(const void* AA, const void* AB, size_t ATaille) noexcept;

}  // namespace orv
