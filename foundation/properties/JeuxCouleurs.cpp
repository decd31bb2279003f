#include "foundation/properties/JeuxCouleurs.h"

#include "foundation/properties/Chaines_EnumerationsPartagees.h"

namespace orv {

const std::array<TJeuxCouleurs, 7>& JeuxCouleurs() {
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

const std::array<TColor, 31>& PaletteSysteme() {
  // The usual light desktop colours.
  static constexpr std::array<TColor, 31> palette{
      CouleurRVB(0xC8C8C8),  // 0 scroll bar
      CouleurRVB(0x000000),  // 1 desktop
      CouleurRVB(0x99B4D1),  // 2 active caption
      CouleurRVB(0xBFCDDB),  // 3 inactive caption
      CouleurRVB(0xF0F0F0),  // 4 menu
      CouleurRVB(0xFFFFFF),  // 5 window
      CouleurRVB(0x646464),  // 6 window frame
      CouleurRVB(0x000000),  // 7 menu text
      CouleurRVB(0x000000),  // 8 window text
      CouleurRVB(0x000000),  // 9 caption text
      CouleurRVB(0xB4B4B4),  // 10 active border
      CouleurRVB(0xF4F7FC),  // 11 inactive border
      CouleurRVB(0xABABAB),  // 12 application workspace
      CouleurRVB(0x0078D7),  // 13 highlight
      CouleurRVB(0xFFFFFF),  // 14 highlighted text
      CouleurRVB(0xF0F0F0),  // 15 button face
      CouleurRVB(0xA0A0A0),  // 16 button shadow
      CouleurRVB(0x6D6D6D),  // 17 grey text
      CouleurRVB(0x000000),  // 18 button text
      CouleurRVB(0x000000),  // 19 inactive caption text
      CouleurRVB(0xFFFFFF),  // 20 button highlight
      CouleurRVB(0x696969),  // 21 dark 3D shadow
      CouleurRVB(0xE3E3E3),  // 22 3D light
      CouleurRVB(0x000000),  // 23 tooltip text
      CouleurRVB(0xFFFFE1),  // 24 tooltip background
      CouleurRVB(0x000000),  // 25 (unused)
      CouleurRVB(0x0066CC),  // 26 hot-tracked item
      CouleurRVB(0xB9D1EA),  // 27 active caption gradient
      CouleurRVB(0xD7E4F2),  // 28 inactive caption gradient
      CouleurRVB(0x3399FF),  // 29 menu highlight
      CouleurRVB(0xF0F0F0),  // 30 menu bar
  };
  return palette;
}

TColor ConvertirCouleurSysteme(TColor ACouleur) {
  if (ACouleur >= 0) return ACouleur;
  const uint32_t indice = static_cast<uint32_t>(ACouleur) & 0xFF;
  return indice < PaletteSysteme().size() ? PaletteSysteme()[indice] : 0;
}

}  // namespace orv
