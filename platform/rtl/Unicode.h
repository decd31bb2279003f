// Characters of UTF-16 texts: walking a text one character at a time (a
// surrogate pair is one character, a lone surrogate stands for itself, as the
// console's texts may hold them), the general category that the accent-blind
// comparisons ask for, and the code-point order that breaks their ties. Case
// mapping is in Casse.h, normalisation in Normalisation.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

inline bool EstSubstitut(char16_t AC) { return (AC & 0xF800) == 0xD800; }
inline bool EstSubstitutHaut(char16_t AC) { return (AC & 0xFC00) == 0xD800; }
inline bool EstSubstitutBas(char16_t AC) { return (AC & 0xFC00) == 0xDC00; }

// The character at APosition, which moves past it. A surrogate that is not
// part of a pair is returned as it is.
inline char32_t LireCaractere(StringView ATexte, size_t& APosition) {
  const char16_t c = ATexte[APosition++];
  if (EstSubstitutHaut(c) && APosition < ATexte.size() && EstSubstitutBas(ATexte[APosition]))
    return (char32_t(c) << 10) + ATexte[APosition++] - ((char32_t(0xD800) << 10) + 0xDC00 - 0x10000);
  return c;
}

// The number of UTF-16 code units of a character: 2 outside the basic plane.
inline size_t LongueurUtf16(char32_t AC) { return AC > 0xFFFF ? 2 : 1; }

// Writes the character at APosition, which moves past it; the room is the
// caller's to ensure.
inline void EcrireCaractere(char16_t* ADestination, size_t& APosition, char32_t AC) {
  if (AC <= 0xFFFF) {
    ADestination[APosition++] = static_cast<char16_t>(AC);
  } else {
    ADestination[APosition++] = static_cast<char16_t>((AC >> 10) + 0xD7C0);
    ADestination[APosition++] = static_cast<char16_t>((AC & 0x3FF) | 0xDC00);
  }
}

inline void AjouterCaractere(String& ATexte, char32_t AC) {
  char16_t unites[2];
  size_t n = 0;
  EcrireCaractere(unites, n, AC);
  ATexte.append(unites, n);
}

// Whether the character is a non-spacing mark (general category Mn: the
// combining accents of a decomposed text).
bool EstMarqueNonEspacante(char32_t AC);

// Whether the character is a decimal digit of any script (general category Nd: "7", "٣").
bool EstChiffreDecimal(char32_t AC);

// Whether the character is a letter of any script (general categories L*: "a", "é", "Ж").
bool EstLettre(char32_t AC);

// Whether the character is a punctuation mark (general categories P*: ",", "«", "-").
bool EstPonctuation(char32_t AC);

// Whether the character is a symbol (general categories S*: "+", "€", "°").
bool EstSymbole(char32_t AC);

// -1, 0 or 1 as A sorts before, with or after B in code-point order (a
// character outside the basic plane after every character of it, which the
// order of UTF-16 code units does not give).
int32_t ComparerOrdrePointsDeCode(StringView AA, StringView AB);

}  // namespace orv
