// How the import windows lay their controls out: one control of the window, in its parent, at
// its designed place.
#pragma once

#include "platform/vcl/Controls.h"

namespace orv {

template <class T>
T& CreerControle(TComponent& AProprietaire, TWinControl& AParent, int AX, int AY, int AW, int AH) {
  T& controle = Creer<T>(AProprietaire);
  controle.SetParent(&AParent);
  controle.SetBounds(AX, AY, AW, AH);
  return controle;
}

// The colour of the name of the format in use.
inline constexpr TColor kCouleurNomFormat = 0xFF0000;

}  // namespace orv
