/*
 * The initialisers all end in InitialiserPolice, the one place that writes to the font; the others
 * only choose the style, size and colour it is given.
 */
#include "ui/drawing/Polices.h"

#include <algorithm>

#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

constexpr StringView kNomPoliceStandard = u"Arial";

}  // namespace

void InitialiserPolice(TFont* AFont, TFontStyles AStyle, int32_t ATaille, TColor ACouleur) {
  if (!AFont) return;
  AFont->SetName(kNomPoliceStandard);
  AFont->SetSize(ATaille);
  AFont->SetStyle(AStyle);
  AFont->SetColor(ACouleur);
  AFont->SetCharset(DEFAULT_CHARSET);
}

void InitialiserPoliceStandard(TFont* AFont) {
  InitialiserPolice(AFont, {}, GetTaillePolice(0, fontDefault), GetCouleurTexte(true));
}

void InitialiserPoliceGras(TFont* AFont, TColor ACouleur) {
  if (ACouleur == clWindowText) ACouleur = GetCouleurTexte(true);
  InitialiserPolice(AFont, {fsBold}, GetTaillePolice(0, fontDefault), ACouleur);
}

// Neither the size level nor the theme's text colour plays a part here.
void InitialiserPoliceTaille9(TFont* AFont) { InitialiserPolice(AFont, {}, 9, clWindowText); }

void InitialiserPoliceStandardNiveau(TFont* AFont) {
  InitialiserPolice(AFont, {}, GetTaillePolice(GetNiveauTaillePolice(), fontDefault), GetCouleurTexte(true));
}

int32_t GetNiveauTaillePolice() { return 0; }

int32_t GetTaillePolice(int32_t ANiveau, TypeFontName AType) {
  const int32_t base = AType == fontSmall ? 7 : 8;
  // The level is bounded before it is added: fontSmall at level 5 gives 7 + 3 = 10, and at level
  // -1 it gives 7.
  return base + std::clamp(ANiveau, 0, 3);
}

}  // namespace orv
