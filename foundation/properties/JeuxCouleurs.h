// Colours shared by the skins: the contrast colour sets a user chooses from,
// and the system colours (negative colour values) resolved through a palette.
#pragma once

#include <array>
#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// A colour: 0x00BBGGRR, or a negative value naming a system colour by its
// low byte (0x8000000F is the face of buttons).
using TColor = int32_t;

// The colour of a red, green, blue value written 0xRRGGBB.
constexpr TColor CouleurRVB(uint32_t ARvb) {
  return static_cast<TColor>(((ARvb >> 16) & 0xFF) | (ARvb & 0xFF00) | ((ARvb & 0xFF) << 16));
}

struct TJeuxCouleurs {
  TColor CouleurClaire;
  TColor CouleurMoyen;
  TColor CouleurFoncee;
  TColor CouleurSombre;
  StringView Nom;
};

// The seven contrast colour sets, in the order users see them.
const std::array<TJeuxCouleurs, 7>& JeuxCouleurs();

// The system colours by index (window, text, button face...).
const std::array<TColor, 31>& PaletteSysteme();

// A negative value is replaced by the system colour of index its low byte (0
// beyond the palette); any other value is returned unchanged.
TColor ConvertirCouleurSysteme(TColor ACouleur);

}  // namespace orv
