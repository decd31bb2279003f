/*
 * Checks the colour functions: conversion between RGB and hue, luminance and saturation, the
 * shades derived from it, contrast and the choice of a text colour, grid cell colours, the
 * predefined sets with their names, and the theme getters. Most tests run a table of inputs and
 * expected results through one function and print the failing colour in hexadecimal. Conversion is
 * the base of the derived shades, so a failure there can show up in both. Only the theme tests
 * change shared state, the dark mode flag, and their fixture puts it back.
 */
#include "ui/drawing/GestionCouleurs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/properties/JeuxCouleurs.h"
#include "foundation/properties/OptionsLibrairies.h"

namespace orv {
namespace {

// Brings a UTF-16 name to UTF-8, so it can be compared with plain literals and accents stay
// legible in a failure message.
std::string CouleursTexte(StringView ATexte) { return UTF8Encode(ATexte); }

TEST(GestionCouleursConversion, RgbToTsl) {
  struct Cas {
    TColor Couleur;
    TypeTSL Attendu;
  };
  // The values are hue, luminance and saturation, the last two reaching 240 at most. Colours
  // without a hue, from black through grey to white, get hue 160 and saturation 0. clNone is
  // converted as white.
  const TypeTSL blanc{160, 240, 0};
  const Cas cas[] = {
      {clRed, {0, 120, 240}},
      {RGB(0, 255, 0), {80, 120, 240}},
      {clBlue, {160, 120, 240}},
      {clBlack, {160, 0, 0}},
      {RGB(128, 128, 128), {160, 120, 0}},
      {clWhite, blanc},
      {clNone, blanc},
      {clHighlightText, ConvertirRGBEnTSL(ColorToRGB(clHighlightText))},
  };
  // The system colour is resolved by the conversion itself: passing it raw must give the same
  // result as passing what ColorToRGB returns.
  for (const Cas& c : cas) {
    const TypeTSL tsl = ConvertirRGBEnTSL(c.Couleur);
    EXPECT_EQ(tsl, c.Attendu) << std::hex << c.Couleur << ": " << std::dec << tsl.Teinte << ", " << tsl.Luminance
                              << ", " << tsl.Saturation;
  }
  // Proves that the system colour case tests something: if both values were equal, the resolving
  // step could be left out unnoticed.
  EXPECT_NE(ColorToRGB(clHighlightText), clHighlightText);
}

// The integer steps bring most greys back one lower (128 comes back as 127);
// black, white and the primaries come back unchanged.
TEST(GestionCouleursConversion, RoundTrips) {
  // Grey 128 has luminance 120, as the table above shows, and 120 * 255 / 240 is 127.5, which
  // comes back as 127.
  const std::pair<TColor, TColor> cas[] = {
      {clBlack, clBlack},           {clWhite, clWhite}, {RGB(128, 128, 128), RGB(127, 127, 127)},
      {clRed, clRed},               {clLime, clLime},   {clBlue, clBlue},
  };
  for (const auto& [couleur, attendue] : cas)
    EXPECT_EQ(ConvertirTSLEnRGB(ConvertirRGBEnTSL(couleur)), attendue) << std::hex << couleur;
}

TEST(GestionCouleursDerivees, NearGreyAndPastel) {
  uint8_t r = 0, g = 0, b = 0;
  // The gap between the highest and lowest component decides here: 108 - 100 = 8 still passes for
  // grey, 110 - 100 = 10 does not. The three components come back through the reference arguments.
  EXPECT_TRUE(EstCouleurQuasiGrise(RGB(100, 105, 108), r, g, b));
  // Widened to int because gtest would print uint8_t values as characters.
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{100, 105, 108}));
  EXPECT_FALSE(EstCouleurQuasiGrise(RGB(100, 110, 100), r, g, b));
  // clNone reads as white, hence the 255 found in the red component.
  EXPECT_TRUE(EstCouleurQuasiGrise(clNone, r, g, b));
  EXPECT_EQ(r, 255);

  // A near-grey loses its slight tint and comes back as a pure grey, lighter than before; from 250
  // the lift ends at white.
  EXPECT_EQ(GetCouleurPastel(RGB(100, 105, 108)), RGB(180, 180, 180));
  EXPECT_EQ(GetCouleurPastel(RGB(250, 250, 250)), clWhite);
  // A colour: saturation 240 - 100, luminance 120 -> 160.
  EXPECT_EQ(GetCouleurPastel(clRed), RGB(220, 120, 120));
}

TEST(GestionCouleursDerivees, LuminanceAndSaturation) {
  // Grey 128 has luminance 120, so taking 121 away would go below zero; the result stops at black.
  // For red, 120 - 60 = 60 is a quarter of the range, which at full saturation gives 128, 0, 0.
  EXPECT_EQ(AssombrirCouleur(RGB(128, 128, 128), 121), clBlack);
  EXPECT_EQ(AssombrirCouleur(clRed, 60), RGB(128, 0, 0));
  EXPECT_EQ(EclaircirCouleur(clBlack, 240), clWhite);
  // The largest unsigned amount must stop at white. A plain addition would wrap round and give a
  // colour slightly darker than the one passed.
  EXPECT_EQ(EclaircirCouleur(RGB(40, 40, 40), 0xFFFFFFFFu), clWhite);
  // With the first argument false, the colour is returned untouched, even clNone, which is not
  // turned into white.
  EXPECT_EQ(ModulerLuminositeSaturation(false, clNone, 41, 83), clNone);
  // The luminance of white, 240, is brought to 50 percent, 120, which converts back to 127.
  EXPECT_EQ(ModulerLuminositeSaturation(true, clWhite, 50, 100), RGB(127, 127, 127));
}

TEST(GestionCouleursContraste, TextColour) {
  const std::pair<TColor, TColor> cas[] = {
      {clBlack, clWhite},
      {RGB(118, 118, 118), clWhite},
      {RGB(119, 119, 119), clBlack},
      {RGB(248, 248, 248), clBlack},
      {clWhite, clBlack},
  };
  // White is preferred as long as it reaches 4.5, even when black would contrast more. On grey 118
  // white gives 4.54 and black 21 / 4.54, about 4.62, yet white is taken; on 119 white falls to
  // 4.48 and black takes over.
  for (const auto& [fond, texte] : cas) EXPECT_EQ(ChoisirCouleurTexteContrastee(fond), texte) << std::hex << fond;
  EXPECT_NEAR(GetRapportContraste(RGB(118, 118, 118), clWhite), 4.54, 0.005);
  // Ground and text are swapped compared with the line before: the ratio does not depend on their
  // order.
  EXPECT_NEAR(GetRapportContraste(clWhite, RGB(119, 119, 119)), 4.48, 0.005);
  // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminances, so 1.05 / 0.05 = 21 is
  // the highest possible.
  EXPECT_DOUBLE_EQ(GetRapportContraste(clBlack, clWhite), 21.0);
  EXPECT_DOUBLE_EQ(GetLuminanceRelative(clNone), 1.0);
}

// The text colour a drawing keeps or takes on its ground: the one it meant when readable (4.5), else
// the other it knows, white or near-black, the first readable one.
TEST(GestionCouleursContraste, ReadableTextColour) {
  // The last resort in the choice of a text colour. On grey 128 neither candidate reaches 4.5:
  // white gives about 3.95 and this colour about 4.13, so this one is the better of the two.
  constexpr TColor kPresqueNoir = RGB(32, 32, 32);
  // The first two cases depend on the set at index 1 of JeuxCouleurs(): white must be unreadable
  // on its light shade and black on its dark one. Changing that set may call for other cases here.
  const TColor menthe = JeuxCouleurs()[1].CouleurClaire;
  const TColor vertFonce = JeuxCouleurs()[1].CouleurFoncee;
  const struct {
    TColor Fond, Prevue, Autre, Attendue;
  } cas[] = {
      {menthe, clWhite, clBlack, clBlack},                   // white on a light shade: the other colour
      {vertFonce, clBlack, clWhite, clWhite},                // black on a dark shade: the other colour
      {clWhite, RGB(220, 0, 30), clBlack, RGB(220, 0, 30)},  // red on white is read: kept
      {clBlack, clBlack, clNone, clWhite},                   // no other colour: white
      {clWhite, clWhite, clNone, kPresqueNoir},              // nor white: near-black
  };
  for (const auto& c : cas) {
    const TColor choisie = ChoisirCouleurTexteLisible(c.Fond, c.Prevue, c.Autre);
    EXPECT_EQ(choisie, c.Attendue) << std::hex << c.Fond << " " << c.Prevue;
    // Besides the exact colour, checks the promise behind it: in each of these cases the colour
    // chosen reaches the readable threshold on its ground.
    EXPECT_GE(GetRapportContraste(choisie, c.Fond), kContrasteTexteLisible) << std::hex << c.Fond;
  }
  // The white on mint the current tab had is what the check refuses.
  EXPECT_LT(GetRapportContraste(clWhite, menthe), kContrasteTexteLisible);
  // No readable colour at all (a mid grey, white and near-black both below): the best one.
  EXPECT_EQ(ChoisirCouleurTexteLisible(RGB(128, 128, 128), clWhite, clNone), kPresqueNoir);
}

TEST(GestionCouleursCellule, StateOrder) {
  std::array<TColor, 9> table{};
  // Gives each entry its own value, 100 to 108, so that the colour returned tells which index was
  // picked.
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<TColor>(100 + i);
  const std::pair<TListZiZDrawState, int> cas[] = {
      {{gdDeactivate, gdNotEditable, gdAlternate1, gdFixed}, 8},
      {{gdNotEditable, gdAlternate1, gdAlternate2, gdFixed}, 0},
      {{gdNotEditable, gdAlternate2, gdFixed}, 1},
      {{gdNotEditable, gdFixed, gdSelected}, 2},
      {{gdNotEditable}, 3},
      {{gdAlternate1, gdAlternate2, gdFixed}, 4},
      {{gdAlternate2, gdFixed}, 5},
      {{gdFixed}, 6},
      {{gdSelected}, 7},
      {{}, 7},
  };
  // Deactivated wins over the other states and takes 8. Not editable then selects the group 0 to
  // 3, otherwise 4 to 7. Inside a group the order is alternate 1, alternate 2, fixed, none: not
  // editable with alternate 2 and fixed gives 1. Selected does not change the index.
  for (const auto& [etat, indice] : cas)
    EXPECT_EQ(GetCouleurSelonEtatCellule(etat, table), table[indice]) << "colour " << indice;
  // Pins the position of the state in the set's bytes: 0x20 is bit 5 of the first byte.
  EXPECT_EQ(TListZiZDrawState({gdDeactivate}).Octets()[0], 0x20);
}

TEST(GestionCouleursJeux, PredefinedSets) {
  const TJeuxCouleurs attendus[] = {
      {RGB(199, 199, 199), RGB(179, 179, 179), RGB(115, 115, 115), RGB(85, 85, 85), u"GRIS"},
      {RGB(226, 226, 226), RGB(217, 219, 220), RGB(107, 110, 119), RGB(75, 75, 75), u"NEUTRE"},
      {RGB(237, 213, 219), RGB(248, 194, 205), RGB(185, 51, 95), RGB(145, 28, 66), u"Framboise"},
      {RGB(241, 215, 217), RGB(255, 181, 185), RGB(194, 59, 68), RGB(151, 32, 40), u"Fraise"},
      {RGB(238, 215, 204), RGB(250, 185, 157), RGB(208, 87, 34), RGB(172, 64, 17), u"Citrouille"},
      {RGB(241, 219, 189), RGB(255, 202, 128), RGB(225, 132, 0), RGB(185, 97, 3), u"Mandarine"},
      {RGB(234, 215, 227), RGB(228, 193, 216), RGB(157, 68, 127), RGB(107, 23, 78), u"Mûre"},
      {RGB(233, 223, 238), RGB(220, 197, 247), RGB(136, 85, 163), RGB(106, 50, 136), u"Lavande"},
      {RGB(220, 217, 237), RGB(200, 186, 246), RGB(112, 92, 177), RGB(73, 53, 140), u"Prune"},
      {RGB(218, 229, 242), RGB(181, 214, 249), RGB(50, 115, 181), RGB(17, 75, 136), u"Bleu"},
      {RGB(218, 229, 242), RGB(170, 224, 240), RGB(2, 129, 166), RGB(4, 95, 121), u"Bleu océan"},
      {RGB(212, 233, 233), RGB(158, 222, 220), RGB(21, 135, 134), RGB(9, 102, 101), u"Bleu canard"},
      {RGB(209, 233, 218), RGB(161, 229, 198), RGB(10, 155, 106), RGB(5, 124, 84), u"Emeraude"},
      {RGB(219, 228, 200), RGB(205, 232, 147), RGB(105, 154, 0), RGB(84, 122, 4), u"Feuille"},
      {RGB(228, 218, 221), RGB(204, 190, 194), RGB(135, 115, 121), RGB(111, 89, 96), u"Taupe"},
      {RGB(226, 220, 205), RGB(222, 203, 149), RGB(147, 122, 51), RGB(122, 99, 33), u"Chocolat"},
      {RGB(211, 159, 39), RGB(181, 142, 51), RGB(122, 92, 13), RGB(122, 92, 13), u"Tabrix"},
  };
  const auto& jeux = GetJeuxCouleursPredefinis();
  // Has to be an ASSERT: the loop indexes the expected table with the size of the real one, and a
  // longer list would read past its end.
  ASSERT_EQ(jeux.size(), std::size(attendus));
  // Compares by position and field by field, so the order of the sets is part of what is checked
  // and a failure names the set and the shade.
  for (size_t i = 0; i < jeux.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(jeux[i].CouleurClaire, attendus[i].CouleurClaire);
    EXPECT_EQ(jeux[i].CouleurMoyen, attendus[i].CouleurMoyen);
    EXPECT_EQ(jeux[i].CouleurFoncee, attendus[i].CouleurFoncee);
    EXPECT_EQ(jeux[i].CouleurSombre, attendus[i].CouleurSombre);
    EXPECT_EQ(CouleursTexte(jeux[i].Nom), CouleursTexte(attendus[i].Nom));
  }
}

TEST(GestionCouleursJeux, Naming) {
  const std::pair<TColor, const char*> cas[] = {
      {RGB(248, 194, 205), "$00CDC2F8 [JCFramboise] Moyen"},
      {RGB(1, 2, 3), "$00030201 "},
      {RGB(218, 229, 242), "$00F2E5DA [JCBleu] Claire"},
      {RGB(122, 92, 13), "$000D5C7A [JCTabrix] Fonce"},
      {RGB(217, 219, 220), "$00DCDBD9 [JCNEUTRE] Moyen"},
      {RGB(248, 248, 248), "$00F8F8F8 [JCNeutre] Light"},
      {RGB(197, 197, 197), "$00C5C5C5 [JCNeutre] Moyen2"},
      {clRed, "clRed "},
  };
  // The hexadecimal part is in blue, green, red order: 248, 194, 205 is F8, C2, CD and gives
  // $00CDC2F8. The first match wins: 218, 229, 242 is the light shade of both Bleu and Bleu océan
  // and gets the first name, and Tabrix has equal dark shades, of which Fonce is reported. With no
  // match, the trailing space stays.
  for (const auto& [couleur, attendu] : cas) EXPECT_EQ(CouleursTexte(NommerCouleur(couleur)), attendu);
}

class GestionCouleursTheme : public testing::Test {
protected:
  void TearDown() override { OptionsLibrairies().GestionThemesVCL.ModeSombre = FAvant; }
  // Saved during construction, before the test body touches the flag, so TearDown restores what
  // the rest of the process had.
  const bool FAvant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
};

TEST_F(GestionCouleursTheme, EveryGetterFollowsTheFlag) {
  struct Cas {
    const char* Nom;
    // A function and not a value: the getter has to be called again after each change of the flag.
    std::function<TColor()> Lire;
    TColor Clair;
    TColor Sombre;
  };
  const Cas cas[] = {
      {"Fond", [] { return GetCouleurFond(); }, RGB(248, 248, 248), clBlack},
      {"FondClair", [] { return GetCouleurFondClair(); }, clWhite, RGB(107, 110, 119)},
      {"FondGris", [] { return GetCouleurFondGris(); }, RGB(226, 226, 226), RGB(75, 75, 75)},
      {"FondSaisie", [] { return GetCouleurFondSaisie(false); }, clWhite, clBlack},
      {"FondSaisieDesactive", [] { return GetCouleurFondSaisie(true); }, RGB(237, 237, 237), RGB(107, 110, 119)},
      {"Texte", [] { return GetCouleurTexte(true); }, clWindowText, clWhite},
      {"TexteInactif", [] { return GetCouleurTexte(false); }, RGB(107, 110, 119), RGB(128, 128, 128)},
      {"Pictogramme", [] { return GetCouleurPictogramme(true); }, RGB(75, 75, 75), clWhite},
      {"PictogrammeInactif", [] { return GetCouleurPictogramme(false); }, RGB(197, 197, 197), RGB(107, 110, 119)},
      {"Bordure", [] { return GetCouleurBordure(); }, RGB(197, 197, 197), clWhite},
      {"GrisFonce", [] { return GetCouleurGrisFonce(); }, RGB(107, 110, 119), RGB(246, 246, 246)},
      {"Lien", [] { return GetCouleurLien(); }, RGB(20, 82, 210), RGB(88, 137, 239)},
      {"Noire", [] { return GetCouleurNoire(); }, clBlack, clWhite},
      {"Blanche", [] { return GetCouleurBlanche(); }, clWhite, clBlack},
      {"Selection", [] { return GetCouleurSelection(); }, RGB(1, 117, 228), RGB(1, 117, 228)},
      {"TexteSelection", [] { return GetCouleurTexteSelection(); }, clHighlightText, clHighlightText},
      {"FondMenu", [] { return GetCouleurFondMenu(); }, RGB(249, 249, 249), RGB(249, 249, 249)},
      {"Rouge", [] { return GetCouleurRouge(); }, RGB(220, 0, 30), RGB(245, 139, 145)},
      {"Verte", [] { return GetCouleurVerte(); }, RGB(0, 128, 0), RGB(192, 220, 192)},
      {"Bleue", [] { return GetCouleurBleue(); }, RGB(0, 0, 255), RGB(135, 206, 250)},
      {"BleuClair", [] { return GetCouleurBleuClair(); }, RGB(14, 120, 213), RGB(173, 216, 230)},
      {"Orange", [] { return GetCouleurOrange(); }, RGB(255, 165, 0), RGB(255, 127, 80)},
      {"Grise", [] { return GetCouleurGrise(); }, RGB(107, 110, 119), RGB(217, 219, 220)},
      {"RougeClair", [] { return GetCouleurRouge(true); }, RGB(245, 139, 145), RGB(245, 139, 145)},
      {"GriseClair", [] { return GetCouleurGrise(true); }, RGB(217, 219, 220), RGB(217, 219, 220)},
  };
  auto& options = OptionsLibrairies().GestionThemesVCL;
  // The flag is switched between two reads of the same getter, so a colour kept from the first
  // read would be noticed. Some rows expect the same colour twice: the selection, the menu ground
  // and the light variants of red and grey do not depend on the mode.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    options.ModeSombre = false;
    EXPECT_FALSE(EstModeSombre());
    EXPECT_EQ(c.Lire(), c.Clair);
    options.ModeSombre = true;
    EXPECT_TRUE(EstModeSombre());
    EXPECT_EQ(c.Lire(), c.Sombre);
  }
}

}  // namespace
}  // namespace orv
