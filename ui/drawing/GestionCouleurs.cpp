/*
 * Converts colours between RGB and a hue, luminance and saturation scale of 0 to 240, and builds
 * pastel, darker, lighter or modulated shades by changing those values and converting back.
 * Contrast is computed separately, from linear light, to choose readable text colours. The rest
 * selects colours: by the state of a grid cell, from predefined sets that can also name a colour,
 * or from light and dark pairs chosen by the theme option at each call.
 */
#include "ui/drawing/GestionCouleurs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Format.h"
#include "ui/drawing/Chaines_Couleurs.h"

namespace orv {

namespace {

// Full scale of the three values. The hue is a circle of 240 steps: red at 0, green at 80, blue at
// 160, each sixth being 40 steps.
constexpr int32_t kEchelleTSL = 240;

TColor CouleurDeComposantes(int32_t ARouge, int32_t AVert, int32_t ABleu) {
  // Clamping comes before the narrowing cast, which would otherwise turn 256 into 0.
  const auto octet = [](int32_t AV) { return static_cast<uint8_t>(std::clamp(AV, 0, 255)); };
  return RGB(octet(ARouge), octet(AVert), octet(ABleu));
}

// The value of one component for the hue AH (after M1 and M2 of the conversion).
int32_t ComposanteTeinte(int32_t AM1, int32_t AM2, int32_t AH) {
  // One turn is enough for a hue of 0 to 240 shifted by 80 either way.
  if (AH < 0) AH += kEchelleTSL;
  if (AH > kEchelleTSL) AH -= kEchelleTSL;
  // The component climbs from AM1 to AM2 over 40 steps, stays there up to 120, falls back by 160
  // and then remains at AM1. Adding 20 rounds to nearest: with levels 0 and 240, hue 10 gives 2420
  // / 40 = 60.
  if (AH < 40) return AM1 + ((AM2 - AM1) * AH + 20) / 40;
  if (AH < 120) return AM2;
  if (AH < 160) return AM1 + ((AM2 - AM1) * (160 - AH) + 20) / 40;
  return AM1;
}

double ComposanteLineaire(uint8_t AOctet) {
  const double x = AOctet / 255.0;
  // The sRGB curve is linear near black and a power above; bytes up to 10 take the linear part.
  return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

}  // namespace

TypeTSL ConvertirRGBEnTSL(TColor ACouleur) {
  // System colours are resolved first, because their raw value does not hold red, green and blue
  // components.
  const TColor c = ConvertirCouleurSysteme(ACouleur);
  const int32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  const int32_t max = std::max({r, g, b}), min = std::min({r, g, b});
  TypeTSL tsl;
  const int32_t l = ((max + min) * kEchelleTSL + 255) / 510;
  tsl.Luminance = static_cast<uint16_t>(l);
  // A grey has no hue, so a fixed one is stored, which ConvertirTSLEnRGB ignores at zero
  // saturation. Leaving here also keeps the divisions below from dividing by zero, as ecart and
  // both saturation divisors are then positive.
  if (max == min) {
    tsl.Saturation = 0;
    tsl.Teinte = 160;
    return tsl;
  }
  const int32_t ecart = max - min;
  if (l <= 120)
    tsl.Saturation = static_cast<uint16_t>((ecart * kEchelleTSL + (max + min) / 2) / (max + min));
  else
    tsl.Saturation = static_cast<uint16_t>((ecart * kEchelleTSL + (510 - max - min) / 2) / (510 - max - min));
  // Distance of a component below the largest, from 0 for the largest to 40 for the smallest. The
  // largest component picks the sector, and the other two distances place the hue around it:
  // yellow (255, 255, 0) gives 40 - 0 = 40.
  const auto distance = [&](int32_t AX) { return ((max - AX) * 40 + ecart / 2) / ecart; };
  const int32_t rd = distance(r), gd = distance(g), bd = distance(b);
  int32_t h;
  if (r == max)
    h = bd - gd;
  else if (g == max)
    h = 80 + rd - bd;
  else
    h = 160 + gd - rd;
  // Reds leaning to blue come out negative and wrap: (255, 0, 128) gives 20 - 40 = -20, hence 220.
  if (h < 0) h += kEchelleTSL;
  if (h > kEchelleTSL) h -= kEchelleTSL;
  tsl.Teinte = static_cast<uint16_t>(h);
  return tsl;
}

TColor ConvertirTSLEnRGB(const TypeTSL& ATSL) {
  const int32_t h = ATSL.Teinte, l = ATSL.Luminance, s = ATSL.Saturation;
  if (s == 0) {
    const int32_t gris = l * 255 / kEchelleTSL;
    return CouleurDeComposantes(gris, gris, gris);
  }
  // m2 is the highest level a component reaches and m1 the lowest, placed evenly around the
  // luminance. Pure red (hue 0, luminance 120, saturation 240) gives m2 = 240 and m1 = 0.
  const int32_t m2 = l <= 120 ? (l * (kEchelleTSL + s) + 120) / kEchelleTSL : l + s - (l * s + 120) / kEchelleTSL;
  const int32_t m1 = 2 * l - m2;
  const auto octet = [&](int32_t AH) { return (ComposanteTeinte(m1, m2, AH) * 255 + 120) / kEchelleTSL; };
  // Red and blue read the same curve 80 steps ahead of and behind green. For pure red the hues 80,
  // 0 and -80 yield 255, 0 and 0.
  return CouleurDeComposantes(octet(h + 80), octet(h), octet(h - 80));
}

bool EstCouleurQuasiGrise(TColor ACouleur, uint8_t& ARouge, uint8_t& AVert, uint8_t& ABleu) {
  const TColor c = ConvertirCouleurSysteme(ACouleur);
  // The components are filled in whatever the answer; GetCouleurPastel reuses them for greys.
  ARouge = GetRValue(c);
  AVert = GetGValue(c);
  ABleu = GetBValue(c);
  if (std::abs(ARouge - AVert) < 10 && std::abs(ARouge - ABleu) < 10 && std::abs(AVert - ABleu) < 10) return true;
  return ConvertirRGBEnTSL(c).Saturation < 8;
}

TColor GetCouleurPastel(TColor ACouleur) {
  uint8_t r, g, b;
  if (EstCouleurQuasiGrise(ACouleur, r, g, b)) {
    // Greys skip the hue conversion: each component gains 50 and is kept within 180 to 255, so 100
    // becomes 180, 150 becomes 200 and 230 becomes 255.
    const auto adoucir = [](uint8_t AX) { return std::clamp(AX + 50, 180, 255); };
    return CouleurDeComposantes(adoucir(r), adoucir(g), adoucir(b));
  }
  TypeTSL tsl = ConvertirRGBEnTSL(ACouleur);
  // The signed subtraction may go below zero before the floor of 60 applies: 120 becomes 60, 240
  // becomes 140.
  tsl.Saturation = static_cast<uint16_t>(std::max(static_cast<int32_t>(tsl.Saturation) - 100, 60));
  // Luminance is replaced by one of three light levels, so darker colours still end up pale: 120
  // gives 160, 150 gives 200, 180 gives 220.
  tsl.Luminance = tsl.Luminance < 140 ? 160 : tsl.Luminance < 160 ? 200 : 220;
  return ConvertirTSLEnRGB(tsl);
}

TColor ModulerLuminositeSaturation(bool AAppliquer, TColor ACouleur, int32_t APourcentageLuminosite,
                                   int32_t APourcentageSaturation) {
  // Without modulation the colour comes back exactly as given. Otherwise the round trip rounds
  // even at 100 percent: grey 128 has luminance 120 and returns as 127.
  if (!AAppliquer) return ACouleur;
  TypeTSL tsl = ConvertirRGBEnTSL(ACouleur);
  // Percentages are at most 100; anything else stays within the scale.
  const auto moduler = [](uint16_t AValeur, int32_t APourcentage) {
    return static_cast<uint16_t>(std::clamp<int64_t>(int64_t{AValeur} * APourcentage / 100, 0, kEchelleTSL));
  };
  tsl.Luminance = moduler(tsl.Luminance, APourcentageLuminosite);
  tsl.Saturation = moduler(tsl.Saturation, APourcentageSaturation);
  return ConvertirTSLEnRGB(tsl);
}

TColor AssombrirCouleur(TColor ACouleur, uint32_t AQuantite) {
  TypeTSL tsl = ConvertirRGBEnTSL(ACouleur);
  // The test comes first because the unsigned difference would wrap; luminance 30 darkened by 50
  // stops at 0, black.
  tsl.Luminance = AQuantite > tsl.Luminance ? 0 : static_cast<uint16_t>(tsl.Luminance - AQuantite);
  return ConvertirTSLEnRGB(tsl);
}

TColor EclaircirCouleur(TColor ACouleur, uint32_t AQuantite) {
  TypeTSL tsl = ConvertirRGBEnTSL(ACouleur);
  // The sum is made in 64 bits so that a huge amount cannot wrap before it is capped at 240,
  // white.
  tsl.Luminance = static_cast<uint16_t>(std::min<uint64_t>(kEchelleTSL, uint64_t{tsl.Luminance} + AQuantite));
  return ConvertirTSLEnRGB(tsl);
}

double GetLuminanceRelative(TColor ACouleur) {
  const TColor c = ConvertirCouleurSysteme(ACouleur);
  // The weights add up to 1, so the result runs from 0 for black to 1 for white, green counting
  // most.
  return 0.2126 * ComposanteLineaire(GetRValue(c)) + 0.7152 * ComposanteLineaire(GetGValue(c)) +
         0.0722 * ComposanteLineaire(GetBValue(c));
}

double GetRapportContraste(TColor ACouleur1, TColor ACouleur2) {
  // The 0.05 terms keep the divisor above zero. Inverting a ratio below 1 makes the order of the
  // colours irrelevant; results go from 1 to 21, for black and white.
  const double rapport = (GetLuminanceRelative(ACouleur1) + 0.05) / (GetLuminanceRelative(ACouleur2) + 0.05);
  return rapport < 1 ? 1 / rapport : rapport;
}

TColor ChoisirCouleurTexteContrastee(TColor ACouleurFond) {
  // White wins as soon as it reaches 4.5, even where black would contrast more: grey 118 gets
  // white (about 4.54), grey 119 gets black (about 4.48). When white fails, black has at least 21
  // / 4.5, about 4.67.
  return GetRapportContraste(ACouleurFond, clWhite) >= 4.5 ? clWhite : clBlack;
}

TColor ChoisirCouleurTexteLisible(TColor AFond, TColor APrevue, TColor AAutre) {
  constexpr TColor kPresqueNoir = RGB(32, 32, 32);
  TColor meilleure = APrevue;
  // Candidates are in order of preference: the first that reaches the threshold is returned, even
  // if a later one contrasts more.
  for (TColor candidate : {APrevue, AAutre, TColor{clWhite}, kPresqueNoir}) {
    if (candidate == clNone) continue;
    const double contraste = GetRapportContraste(AFond, candidate);
    if (contraste >= kContrasteTexteLisible) return candidate;
    // The strict comparison keeps the earlier candidate on a tie.
    if (contraste > GetRapportContraste(AFond, meilleure)) meilleure = candidate;
  }
  return meilleure;
}

TColor GetCouleurSelonEtatCellule(TListZiZDrawState AEtat, const std::array<TColor, 9>& ACouleurs) {
  if (AEtat.Contient(gdDeactivate)) return ACouleurs[8];
  // Entries 0 to 3 serve cells that cannot be edited and 4 to 7 the others, each group ordered
  // first alternate, second alternate, fixed, ordinary; entry 8 is for deactivated cells and
  // overrides the rest. An editable fixed cell without an alternate state takes 4 + 2 = 6.
  // Selection plays no part here.
  const size_t base = AEtat.Contient(gdNotEditable) ? 0 : 4;
  if (AEtat.Contient(gdAlternate1)) return ACouleurs[base];
  if (AEtat.Contient(gdAlternate2)) return ACouleurs[base + 1];
  if (AEtat.Contient(gdFixed)) return ACouleurs[base + 2];
  return ACouleurs[base + 3];
}

const std::array<TJeuxCouleurs, 17>& GetJeuxCouleursPredefinis() {
  // The order of the sets matters to NommerCouleur, which stops at the first match: RGB(218, 229,
  // 242) appears in two sets and is named after the earlier one. The table is static, so the
  // returned reference stays valid.
  static constexpr std::array<TJeuxCouleurs, 17> kJeux{{
      {RGB(199, 199, 199), RGB(179, 179, 179), RGB(115, 115, 115), RGB(85, 85, 85), u"GRIS"},
      {RGB(226, 226, 226), RGB(217, 219, 220), RGB(107, 110, 119), RGB(75, 75, 75), u"NEUTRE"},
      {RGB(237, 213, 219), RGB(248, 194, 205), RGB(185, 51, 95), RGB(145, 28, 66), RS_JeuCouleursFramboise},
      {RGB(241, 215, 217), RGB(255, 181, 185), RGB(194, 59, 68), RGB(151, 32, 40), RS_JeuCouleursFraise},
      {RGB(238, 215, 204), RGB(250, 185, 157), RGB(208, 87, 34), RGB(172, 64, 17), RS_JeuCouleursCitrouille},
      {RGB(241, 219, 189), RGB(255, 202, 128), RGB(225, 132, 0), RGB(185, 97, 3), RS_JeuCouleursMandarine},
      {RGB(234, 215, 227), RGB(228, 193, 216), RGB(157, 68, 127), RGB(107, 23, 78), RS_JeuCouleursMure},
      {RGB(233, 223, 238), RGB(220, 197, 247), RGB(136, 85, 163), RGB(106, 50, 136), RS_JeuCouleursLavande},
      {RGB(220, 217, 237), RGB(200, 186, 246), RGB(112, 92, 177), RGB(73, 53, 140), RS_JeuCouleursPrune},
      {RGB(218, 229, 242), RGB(181, 214, 249), RGB(50, 115, 181), RGB(17, 75, 136), RS_JeuCouleursBleu},
      {RGB(218, 229, 242), RGB(170, 224, 240), RGB(2, 129, 166), RGB(4, 95, 121), RS_JeuCouleursBleuOcean},
      {RGB(212, 233, 233), RGB(158, 222, 220), RGB(21, 135, 134), RGB(9, 102, 101), RS_JeuCouleursBleuCanard},
      {RGB(209, 233, 218), RGB(161, 229, 198), RGB(10, 155, 106), RGB(5, 124, 84), RS_JeuCouleursEmeraude},
      {RGB(219, 228, 200), RGB(205, 232, 147), RGB(105, 154, 0), RGB(84, 122, 4), RS_JeuCouleursFeuille},
      {RGB(228, 218, 221), RGB(204, 190, 194), RGB(135, 115, 121), RGB(111, 89, 96), RS_JeuCouleursTaupe},
      {RGB(226, 220, 205), RGB(222, 203, 149), RGB(147, 122, 51), RGB(122, 99, 33), RS_JeuCouleursChocolat},
      {RGB(211, 159, 39), RGB(181, 142, 51), RGB(122, 92, 13), RGB(122, 92, 13), RS_JeuCouleursTabrix},
  }};
  return kJeux;
}

String NommerCouleur(TColor ACouleur) {
  String nom;
  for (const TJeuxCouleurs& jeu : GetJeuxCouleursPredefinis()) {
    const std::array<std::pair<TColor, StringView>, 4> nuances{{{jeu.CouleurClaire, u"Claire"},
                                                                 {jeu.CouleurMoyen, u"Moyen"},
                                                                 {jeu.CouleurFoncee, u"Fonce"},
                                                                 {jeu.CouleurSombre, u"Sombre"}}};
    for (const auto& [couleur, mot] : nuances) {
      // The comparison uses the value as given, without resolving system colours.
      if (couleur == ACouleur) {
        nom = Format(u"[JC%s] %s", {jeu.Nom, mot});
        break;
      }
    }
    // The break above leaves only the loop over shades; this one ends the search through the sets.
    if (!nom.empty()) break;
  }
  if (nom.empty()) {
    static constexpr std::array<std::pair<TColor, StringView>, 5> kGrisNeutres{{{RGB(248, 248, 248), u"Light"},
                                                                                {RGB(246, 246, 246), u"Legere"},
                                                                                {RGB(237, 237, 237), u"Legere2"},
                                                                                {RGB(217, 219, 220), u"Moyen1"},
                                                                                {RGB(197, 197, 197), u"Moyen2"}}};
    for (const auto& [couleur, mot] : kGrisNeutres) {
      if (couleur == ACouleur) {
        nom = Format(u"[JC%s] %s", {StringView(u"Neutre"), mot});
        break;
      }
    }
  }
  // A colour without a name yields its ColorToString text followed by a space.
  return Format(u"%s %s", {ColorToString(ACouleur), nom});
}

bool EstModeSombre() { return OptionsLibrairies().GestionThemesVCL.ModeSombre; }

namespace {

// The chosen value may be a system colour such as clWindowText, which must be resolved before its
// components are read.
TColor SelonTheme(TColor AClair, TColor ASombre) { return EstModeSombre() ? ASombre : AClair; }

TColor Accent(bool AVarianteClaire, TColor ANormale, TColor AClaire) {
  // The dark theme forces the light variant, so AVarianteClaire makes a difference only in the
  // light theme.
  return AVarianteClaire || EstModeSombre() ? AClaire : ANormale;
}

}  // namespace

TColor GetCouleurFond() { return SelonTheme(RGB(248, 248, 248), clBlack); }
TColor GetCouleurFondClair() { return SelonTheme(clWhite, RGB(107, 110, 119)); }
TColor GetCouleurFondGris() { return SelonTheme(RGB(226, 226, 226), RGB(75, 75, 75)); }
TColor GetCouleurFondSaisie(bool ADesactive) {
  return ADesactive ? SelonTheme(RGB(237, 237, 237), RGB(107, 110, 119)) : SelonTheme(clWhite, clBlack);
}
TColor GetCouleurTexte(bool AActif) {
  return AActif ? SelonTheme(clWindowText, clWhite) : SelonTheme(RGB(107, 110, 119), RGB(128, 128, 128));
}
TColor GetCouleurPictogramme(bool AActif) {
  return AActif ? SelonTheme(RGB(75, 75, 75), clWhite) : SelonTheme(RGB(197, 197, 197), RGB(107, 110, 119));
}
TColor GetCouleurBordure() { return SelonTheme(RGB(197, 197, 197), clWhite); }
TColor GetCouleurGrisFonce() { return SelonTheme(RGB(107, 110, 119), RGB(246, 246, 246)); }
TColor GetCouleurLien() { return SelonTheme(RGB(20, 82, 210), RGB(88, 137, 239)); }
// The black and white getters exchange their results in the dark theme, so text in one over a fill
// in the other stays readable.
TColor GetCouleurNoire() { return SelonTheme(clBlack, clWhite); }
TColor GetCouleurBlanche() { return SelonTheme(clWhite, clBlack); }
// This colour and the menu background are the same in both themes.
TColor GetCouleurSelection() { return RGB(1, 117, 228); }
TColor GetCouleurTexteSelection() { return clHighlightText; }
TColor GetCouleurFondMenu() { return RGB(249, 249, 249); }

TColor GetCouleurRouge(bool AVarianteClaire) {
  return Accent(AVarianteClaire, RGB(220, 0, 30), RGB(245, 139, 145));
}
TColor GetCouleurVerte(bool AVarianteClaire) { return Accent(AVarianteClaire, RGB(0, 128, 0), RGB(192, 220, 192)); }
TColor GetCouleurBleue(bool AVarianteClaire) { return Accent(AVarianteClaire, RGB(0, 0, 255), RGB(135, 206, 250)); }
TColor GetCouleurBleuClair(bool AVarianteClaire) {
  return Accent(AVarianteClaire, RGB(14, 120, 213), RGB(173, 216, 230));
}
TColor GetCouleurOrange(bool AVarianteClaire) {
  return Accent(AVarianteClaire, RGB(255, 165, 0), RGB(255, 127, 80));
}
TColor GetCouleurGrise(bool AVarianteClaire) {
  return Accent(AVarianteClaire, RGB(107, 110, 119), RGB(217, 219, 220));
}

}  // namespace orv
