// Message digests (MD5, SHA-1, SHA-256, SHA-384, SHA-512) of bytes, of the UTF-8 bytes of a text
// or of a whole stream, for password and token digests, file checks, the base secret and key
// derivation. Algorithms are named by the 64-bit values the rest of the console passes around.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/String.h"
#include "platform/win/Empreinte.h"  // RS_EchecHachage

namespace orv {

class TStream;

constexpr uint64_t BCRYPT_MD5_ALG_HANDLE = 0x21;
constexpr uint64_t BCRYPT_SHA1_ALG_HANDLE = 0x31;
constexpr uint64_t BCRYPT_SHA256_ALG_HANDLE = 0x41;
constexpr uint64_t BCRYPT_SHA384_ALG_HANDLE = 0x51;
constexpr uint64_t BCRYPT_SHA512_ALG_HANDLE = 0x61;

inline constexpr StringView RS_TailleHachageIncorrecte = u"La valeur de hachage n'a pas la taille attendue";
inline constexpr StringView RS_PseudoHandleNonGere =
    u"Le pseudo-handle cryptographique %x n'est pas géré sur ce système";

// The algorithm's digest length in bytes.
int TailleEmpreinte(uint64_t APseudoHandle);

TBytes Hacher(uint64_t APseudoHandle, const void* AData, size_t ATaille);
TBytes HacherOctets(uint64_t APseudoHandle, const TBytes& AData);
TBytes HacherChaine(uint64_t APseudoHandle, StringView ATexte);
// The whole stream from its start, whatever its position, which is restored afterwards (also
// on failure).
TBytes HacherFlux(uint64_t APseudoHandle, TStream& AFlux);

// Fixed algorithms; a digest of another length raises "La valeur de hachage n'a pas la taille
// attendue".
TBytes CalculerSha256(const TBytes& AData);
TBytes CalculerSha256Chaine(StringView ATexte);
TBytes CalculerSha256Flux(TStream& AFlux);
TBytes CalculerMd5(const TBytes& AData);
TBytes CalculerMd5Chaine(StringView ATexte);
TBytes CalculerMd5Flux(TStream& AFlux);

bool EmpreintesEgales(const TBytes& AA, const TBytes& AB);

}  // namespace orv
