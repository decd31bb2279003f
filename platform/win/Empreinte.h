// Message digests (MD5, SHA-1, SHA-2) computed piece by piece, over the
// system's cryptographic library: what the console's digest functions
// (passwords, tokens, file checks, key derivation) are built on.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/rtl/String.h"

namespace orv {

enum class TAlgorithmeEmpreinte { MD5, SHA1, SHA256, SHA384, SHA512 };

// A call of the library failed: "(function, 0xcode) : reason".
inline constexpr StringView RS_EchecHachage = u"Échec de l'opération de hachage (%2:s, 0x%0:.8x) : %1:s";

class TEmpreinte {
public:
  // Raises Exception (RS_EchecHachage) when the library refuses.
  explicit TEmpreinte(TAlgorithmeEmpreinte AAlgorithme);
  ~TEmpreinte();
  TEmpreinte(const TEmpreinte&) = delete;
  TEmpreinte& operator=(const TEmpreinte&) = delete;

  void Ajouter(const void* AOctets, size_t ATaille);
  // The digest of everything added; the object is then spent.
  TBytes Terminer();

  // The digest's length in bytes; 0 when the library does not say.
  static int Taille(TAlgorithmeEmpreinte AAlgorithme);

private:
  struct TContexte;
  std::unique_ptr<TContexte> FContexte;
};

}  // namespace orv
