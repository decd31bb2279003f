#include "ui/pictograms/DessinPiktFont.h"

#include "platform/rtl/Unicode.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

HFONTMEMOIRE ChargerPolicePikt(HMODULE AModule) {
  TBytes octets;
  if (!TrouverRessource(AModule, RT_RCDATA, u"PiktFont", octets)) return 0;
  uint32_t nombre = 0;
  return AddFontMemResourceEx(octets, nombre);
}

TColor CouleurPiktFont(TypePiktFontColor ACouleur, TypePiktFontState AEtat) {
  if (AEtat == efsDisabled) return GetCouleurPictogramme(false);
  const bool claire = AEtat == efsDown;
  switch (ACouleur) {
    case fcRed: return GetCouleurRouge(claire);
    case fcGreen: return GetCouleurVerte(claire);
    case fcBlue: return GetCouleurBleue(claire);
    case fcLightBlue: return GetCouleurBleuClair(claire);
    case fcOrange: return GetCouleurOrange(claire);
    case fcGrayed: return GetCouleurGrise(claire);
    case fcWhite: return GetCouleurBlanche();
    case fcBlack: return GetCouleurNoire();
    case fcNone:
    case fcBaseColor: break;
  }
  return claire ? GetCouleurBlanche() : GetCouleurPictogramme(true);
}

bool EstTextePikt(StringView ATexte) {
  size_t position = 0;
  while (position < ATexte.size())
    if (LireCaractere(ATexte, position) > 0xE000) return true;
  return false;
}

StringView NomPoliceTexteSigne(StringView ATexte) {
  size_t position = 0;
  if (ATexte.empty() || EstChiffreDecimal(LireCaractere(ATexte, position))) return u"Calibri";
  return u"Tahoma";
}

}  // namespace orv
