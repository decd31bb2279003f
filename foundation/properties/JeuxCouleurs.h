// Colours shared by the skins: the contrast colour sets a user chooses from,
// and the resolution of system colours (negative colour values).
#pragma once

#include <array>
#include <cstdint>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"

namespace orv {

struct TJeuxCouleurs {
  TColor CouleurClaire;
  TColor CouleurMoyen;
  TColor CouleurFoncee;
  TColor CouleurSombre;
  StringView Nom;
};

// The seven contrast colour sets, in the order users see them.
const std::array<TJeuxCouleurs, 7>& JeuxCouleurs();

// A negative value is replaced by the system colour of index its low byte (0
// beyond the palette); any other value is returned unchanged (ColorToRGB).
TColor ConvertirCouleurSysteme(TColor ACouleur);

}  // namespace orv
