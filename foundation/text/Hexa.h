// Hexadecimal text of byte blocks: keys, hashes and identifiers shown or
// stored as text. Two digits per byte, high nibble first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

String OctetsEnHexa(const uint8_t* AOctets, size_t ANombre, bool AMajuscules);
String ConvertirOctetsEnHexa(const TBytes& AOctets, bool AMajuscules);
bool ValeurChiffreHexa(char16_t ACaractere, uint8_t& AValeur);
// True when aTexte has exactly 2 x aNombre digits, all valid. Stops at the
// first bad digit, the bytes before it already written.
bool HexaEnOctets(StringView ATexte, uint8_t* ASortie, size_t ANombre);
// Raises EConvertError (RS_ValeurHexaIncorrecte) where HexaEnOctets gives false.
void HexaEnOctetsOuErreur(StringView ATexte, uint8_t* ASortie, size_t ANombre);
bool HexaEnTableauOctets(StringView ATexte, TBytes& AOctets);

}  // namespace orv
