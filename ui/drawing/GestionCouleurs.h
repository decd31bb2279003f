// The colour arithmetic and the colours every drawn control of the console
// shares: hue, luminance and saturation on a 0..240 scale, derived colours,
// the contrast rule for text, the theme colours (light and dark), the colour
// of a grid cell by its state and the predefined colour sets. Every colour is
// resolved (system colours to their value, clNone reading as white) before
// any arithmetic. Called from the GUI thread; nothing here keeps state.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/properties/JeuxCouleurs.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "ui/drawing/EtatDessin.h"

namespace orv {

// A colour as hue, luminance and saturation, each 0..240 (hue 160 for a grey).
struct TypeTSL {
  uint16_t Teinte = 0;
  uint16_t Luminance = 0;
  uint16_t Saturation = 0;
  friend constexpr bool operator==(const TypeTSL&, const TypeTSL&) = default;
};

// Integer steps, truncating: a colour does not always come back exactly (most
// greys come back one lower, 128 as 127; black, white and the primaries do).
TypeTSL ConvertirRGBEnTSL(TColor ACouleur);
TColor ConvertirTSLEnRGB(const TypeTSL& ATSL);

// The red, green and blue bytes of the colour, and whether it is nearly grey:
// its components differ by less than 10 two by two, or its saturation is
// below 8.
bool EstCouleurQuasiGrise(TColor ACouleur, uint8_t& ARouge, uint8_t& AVert, uint8_t& ABleu);

// The soft variant of a colour (the background of the chosen button of a group).
TColor GetCouleurPastel(TColor ACouleur);
// The luminance and saturation scaled by the percentages (at most 100), the
// hue kept; the colour unchanged when AAppliquer is false.
TColor ModulerLuminositeSaturation(bool AAppliquer, TColor ACouleur, int32_t APourcentageLuminosite,
                                   int32_t APourcentageSaturation);
// The luminance lowered by the amount (0 at least), or raised (240 at most).
TColor AssombrirCouleur(TColor ACouleur, uint32_t AQuantite);
TColor EclaircirCouleur(TColor ACouleur, uint32_t AQuantite);

// Relative luminance (0..1) and contrast ratio (at least 1) as the usual
// accessibility rules define them.
double GetLuminanceRelative(TColor ACouleur);
double GetRapportContraste(TColor ACouleur1, TColor ACouleur2);
// White when white text reaches a contrast of 4.5 on the background, else black.
TColor ChoisirCouleurTexteContrastee(TColor ACouleurFond);
// The contrast below which a text is not readable on its background.
inline constexpr double kContrasteTexteLisible = 4.5;
// The colour to write on AFond: APrevue when it reaches kContrasteTexteLisible there, else the first
// of AAutre (clNone: none), white and near-black that does, else the one of the highest contrast.
// The background is kept; only a text nobody could read changes colour.
TColor ChoisirCouleurTexteLisible(TColor AFond, TColor APrevue, TColor AAutre = clNone);

// One of the nine colours of the table by the state of the cell (gdSelected
// is the caller's): deactivated 8; not editable: alternate 1 → 0, alternate
// 2 → 1, fixed → 2, else 3; editable: 4, 5, 6, else 7.
TColor GetCouleurSelonEtatCellule(TListZiZDrawState AEtat, const std::array<TColor, 9>& ACouleurs);

// The seventeen predefined colour sets, in the order users see them.
const std::array<TJeuxCouleurs, 17>& GetJeuxCouleursPredefinis();

// A text for debugging: the colour's name or hexadecimal value, then the
// predefined set and shade it is ("$00CDC2F8 [JCFramboise] Moyen").
String NommerCouleur(TColor ACouleur);

// Whether the dark theme is on, read from the library options at every call.
bool EstModeSombre();

// Theme colours: each its light-theme or dark-theme value.
TColor GetCouleurFond();
TColor GetCouleurFondClair();
TColor GetCouleurFondGris();
TColor GetCouleurFondSaisie(bool ADesactive = false);
TColor GetCouleurTexte(bool AActif = true);
TColor GetCouleurPictogramme(bool AActif = true);
TColor GetCouleurBordure();
TColor GetCouleurGrisFonce();
TColor GetCouleurLien();
TColor GetCouleurNoire();
TColor GetCouleurBlanche();
TColor GetCouleurSelection();
TColor GetCouleurTexteSelection();
TColor GetCouleurFondMenu();

// Accent colours: the normal value in the light theme, the light variant when
// asked for or in the dark theme.
TColor GetCouleurRouge(bool AVarianteClaire = false);
TColor GetCouleurVerte(bool AVarianteClaire = false);
TColor GetCouleurBleue(bool AVarianteClaire = false);
TColor GetCouleurBleuClair(bool AVarianteClaire = false);
TColor GetCouleurOrange(bool AVarianteClaire = false);
TColor GetCouleurGrise(bool AVarianteClaire = false);

}  // namespace orv
