// Hexadecimal text of byte blocks: keys, hashes and identifiers shown or
// stored as text. Two digits per byte, high nibble first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

String OctetsEnHexa(const uint8_t* aOctets, size_t aNombre, bool aMajuscules);
String ConvertirOctetsEnHexa(const TBytes& aOctets, bool aMajuscules);
bool ValeurChiffreHexa(char16_t aCaractere, uint8_t& aValeur);
// True when aTexte has exactly 2 x aNombre digits, all valid. Stops at the
// first bad digit, the bytes before it already written.
bool HexaEnOctets(StringView aTexte, uint8_t* aSortie, size_t aNombre);
// Raises EConvertError (RS_ValeurHexaIncorrecte) where HexaEnOctets gives false.
void HexaEnOctetsOuErreur(StringView aTexte, uint8_t* aSortie, size_t aNombre);
bool HexaEnTableauOctets(StringView aTexte, TBytes& aOctets);

}  // namespace orv
