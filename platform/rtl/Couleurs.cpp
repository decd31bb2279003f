#include "platform/rtl/Couleurs.h"

namespace orv {

namespace {

struct NomCouleur {
  TColor Couleur;
  StringView Nom;
};

constexpr NomCouleur kNomsCouleurs[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clSkyBlue, u"clSkyBlue"},
    {clAliceblue, u"clAliceblue"},
    {clWindow, u"clWindow"},
    {clWindowText, u"clWindowText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clBtnFace, u"clBtnFace"},
    {clGrayText, u"clGrayText"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clNone, u"clNone"},
};

}  // namespace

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

TColor ColorToRGB(TColor AColor) {
  if (AColor >= 0) return AColor;
  const uint32_t indice = static_cast<uint32_t>(AColor) & 0xFF;
  return indice < PaletteSysteme().size() ? PaletteSysteme()[indice] : 0;
}

String ColorToString(TColor AColor) {
  for (const NomCouleur& n : kNomsCouleurs)
    if (n.Couleur == AColor) return String(n.Nom);
  static constexpr char16_t kChiffres[] = u"0123456789ABCDEF";
  String texte(9, u'$');
  const uint32_t valeur = static_cast<uint32_t>(AColor);
  for (int i = 0; i < 8; ++i) texte[8 - i] = kChiffres[(valeur >> (4 * i)) & 0xF];
  return texte;
}

}  // namespace orv
