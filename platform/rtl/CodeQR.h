// The QR code of a text, as the windows draw it: a square of modules, dark or light, the quiet zone
// around it included. The encoder (libqrencode) is reached only here; the drawing is the caller's.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// The modules of a QR code, row by row, top row first; true for a dark module.
struct TypeMatriceQR {
  int Cote = 0;  // modules on a side, quiet zone included; 0 for no code
  std::vector<uint8_t> Modules;

  bool Sombre(int AX, int AY) const { return Modules[static_cast<size_t>(AY) * Cote + AX] != 0; }
};

// The code of the UTF-8 bytes of ATexte (byte mode, error correction level L, the smallest version
// that holds them) framed by AZoneCalme light modules on each side. An empty text, or one too long
// for any version, gives no code (Cote 0).
TypeMatriceQR MatriceCodeQR(StringView ATexte, int AZoneCalme);

}  // namespace orv
