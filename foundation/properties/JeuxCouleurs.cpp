/*
 * Holds the fixed table of contrast colour sets and passes system colour resolution on to the
 * platform's ColorToRGB.
 */
#include "foundation/properties/JeuxCouleurs.h"

#include "foundation/properties/Chaines_EnumerationsPartagees.h"

namespace orv {

const std::array<TJeuxCouleurs, 7>& JeuxCouleurs() {
  // Static, so the returned reference stays valid for the whole run. Each row follows the field
  // order of TJeuxCouleurs, from light to darkest and then the name; a swapped value would still
  // compile.
  static constexpr std::array<TJeuxCouleurs, 7> jeux{{
      {CouleurRVB(0xEDD5DB), CouleurRVB(0xB9335F), CouleurRVB(0x722241), CouleurRVB(0x461627), RS_Bordeaux},
      {CouleurRVB(0xCAEFE1), CouleurRVB(0x008655), CouleurRVB(0x005734), CouleurRVB(0x003E25), RS_Vert},
      {CouleurRVB(0xC7E7FC), CouleurRVB(0x0E78D5), CouleurRVB(0x004B7B), CouleurRVB(0x003354), RS_Bleu},
      {CouleurRVB(0xB4EBEC), CouleurRVB(0x088488), CouleurRVB(0x0B4E50), CouleurRVB(0x062F32), RS_Turquoise},
      {CouleurRVB(0xFFD89C), CouleurRVB(0xB36205), CouleurRVB(0x4D2E00), CouleurRVB(0x291900), RS_Jaune},
      {CouleurRVB(0xEBDBFF), CouleurRVB(0x935EC7), CouleurRVB(0x4A1B7F), CouleurRVB(0x37135D), RS_Violet},
      {CouleurRVB(0xFFD2D2), CouleurRVB(0xFF5C64), CouleurRVB(0xCE050F), CouleurRVB(0xA52E2F), RS_Corail},
  }};
  return jeux;
}

TColor ConvertirCouleurSysteme(TColor ACouleur) { return ColorToRGB(ACouleur); }

}  // namespace orv
