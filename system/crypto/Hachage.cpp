/*
 * Computes digests of memory, text and streams with the algorithm chosen by a BCrypt
 * pseudo-handle, which is only translated into a TAlgorithmeEmpreinte. Bytes and text go through
 * Hacher; streams are read in pieces unless they are in memory. The SHA-256 and MD5 shortcuts add
 * a check of the digest's size.
 */
#include "system/crypto/Hachage.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "platform/win/Empreinte.h"

namespace orv {

namespace {

// An unknown handle raises here, before any data is read.
TAlgorithmeEmpreinte Algorithme(uint64_t APseudoHandle) {
  switch (APseudoHandle) {
    case BCRYPT_MD5_ALG_HANDLE: return TAlgorithmeEmpreinte::MD5;
    case BCRYPT_SHA1_ALG_HANDLE: return TAlgorithmeEmpreinte::SHA1;
    case BCRYPT_SHA256_ALG_HANDLE: return TAlgorithmeEmpreinte::SHA256;
    case BCRYPT_SHA384_ALG_HANDLE: return TAlgorithmeEmpreinte::SHA384;
    case BCRYPT_SHA512_ALG_HANDLE: return TAlgorithmeEmpreinte::SHA512;
    default: throw Exception(Format(RS_PseudoHandleNonGere, {APseudoHandle}));
  }
}

// Takes the digest by value and returns it, so that it can wrap a computation in a single
// expression.
TBytes VerifierTaille(TBytes AEmpreinte, size_t AAttendue) {
  if (AEmpreinte.size() != AAttendue) throw Exception(String(RS_TailleHachageIncorrecte));
  return AEmpreinte;
}

constexpr size_t kTailleSha256 = 32;
constexpr size_t kTailleMd5 = 16;
constexpr int64_t kTailleMorceauFlux = 16384;

}  // namespace

int TailleEmpreinte(uint64_t APseudoHandle) {
  const int taille = TEmpreinte::Taille(Algorithme(APseudoHandle));
  if (taille <= 0) throw Exception(String(RS_TailleHachageIncorrecte));
  return taille;
}

TBytes Hacher(uint64_t APseudoHandle, const void* AData, size_t ATaille) {
  TEmpreinte e(Algorithme(APseudoHandle));
  e.Ajouter(AData, ATaille);
  return e.Terminer();
}

TBytes HacherOctets(uint64_t APseudoHandle, const TBytes& AData) {
  return Hacher(APseudoHandle, AData.data(), AData.size());
}

// The digest is that of the UTF-8 bytes, not of the UTF-16 text: "é" is hashed as the two bytes C3
// A9.
TBytes HacherChaine(uint64_t APseudoHandle, StringView ATexte) {
  std::string utf8 = UTF8Encode(ATexte);
  return Hacher(APseudoHandle, utf8.data(), utf8.size());
}

// Hashes the whole stream, wherever its position is, and leaves that position as it was.
TBytes HacherFlux(uint64_t APseudoHandle, TStream& AFlux) {
  // A memory stream is hashed in one piece over its memory.
  if (auto* memoire = dynamic_cast<TMemoryStream*>(&AFlux))
    return Hacher(APseudoHandle, memoire->Memory(), static_cast<size_t>(memoire->Size()));
  TEmpreinte e(Algorithme(APseudoHandle));
  const int64_t position = AFlux.Position();
  try {
    const int64_t taille = AFlux.Size();
    AFlux.SetPosition(0);
    std::vector<uint8_t> morceau(kTailleMorceauFlux);
    // A stream of 40000 bytes is read as 16384, 16384 and 7232; an empty one skips the loop and
    // gives the digest of no data.
    for (int64_t lu = 0; lu < taille;) {
      int64_t n = std::min<int64_t>(kTailleMorceauFlux, taille - lu);
      AFlux.ReadBuffer(morceau.data(), n);
      e.Ajouter(morceau.data(), static_cast<size_t>(n));
      lu += n;
    }
  } catch (...) {
    // The position is put back on failure too, so the caller can go on using the stream.
    AFlux.SetPosition(position);
    throw;
  }
  AFlux.SetPosition(position);
  return e.Terminer();
}

TBytes CalculerSha256Flux(TStream& AFlux) {
  return VerifierTaille(HacherFlux(BCRYPT_SHA256_ALG_HANDLE, AFlux), kTailleSha256);
}
TBytes CalculerMd5Flux(TStream& AFlux) {
  return VerifierTaille(HacherFlux(BCRYPT_MD5_ALG_HANDLE, AFlux), kTailleMd5);
}

TBytes CalculerSha256(const TBytes& AData) {
  return VerifierTaille(HacherOctets(BCRYPT_SHA256_ALG_HANDLE, AData), kTailleSha256);
}
TBytes CalculerSha256Chaine(StringView ATexte) {
  return VerifierTaille(HacherChaine(BCRYPT_SHA256_ALG_HANDLE, ATexte), kTailleSha256);
}
TBytes CalculerMd5(const TBytes& AData) {
  return VerifierTaille(HacherOctets(BCRYPT_MD5_ALG_HANDLE, AData), kTailleMd5);
}
TBytes CalculerMd5Chaine(StringView ATexte) {
  return VerifierTaille(HacherChaine(BCRYPT_MD5_ALG_HANDLE, ATexte), kTailleMd5);
}

// Digests of different sizes compare as different, without an error.
bool EmpreintesEgales(const TBytes& AA, const TBytes& AB) { return AA == AB; }

}  // namespace orv
