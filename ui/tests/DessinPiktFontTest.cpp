#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/PoliceMemoire.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// The number of pixels darker than mid-grey in the box where a 32-pixel "Pikt-Font" text of the
// character is drawn in black on white.
int PixelsEncres(char16_t ACaractere) {
  TBitmap bitmap;
  bitmap.SetSize(40, 40);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, 40, 40});
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetName(kFamillePictogrammes);
  canvas.Font().SetHeight(-32);
  canvas.Font().SetColor(clBlack);
  const char16_t texte[] = {ACaractere, 0};
  canvas.TextOut(4, 4, texte);
  int encres = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) encres += GetRValue(ColorToRGB(canvas.Pixels(x, y))) < 128;
  return encres;
}

// Whether a test of this process installed the font already: it stays until the process ends.
bool PoliceInstallee = false;

HFONTMEMOIRE InstallerPolicePikt() {
  DeclarerPictogrammes();
  const HFONTMEMOIRE handle = ChargerPolicePikt();
  PoliceInstallee = PoliceInstallee || handle != 0;
  return handle;
}

// Before its installation a canvas asked for "Pikt-Font" draws the glyph's code with a face that
// has no glyph for it: no ink or a hollow box. Installed, the bug's body, legs and head.
TEST(DessinPiktFont, InstalledFontDrawsTheGlyphs) {
  const bool dejaInstallee = PoliceInstallee;
  const int avant = PixelsEncres(C_icon_bug);
  ASSERT_NE(InstallerPolicePikt(), 0);
  const int apres = PixelsEncres(C_icon_bug);
  EXPECT_GT(apres, 200);
  // Run alone or first, the comparison with the fallback's box.
  if (!dejaInstallee) EXPECT_GT(apres, 3 * avant) << "before: " << avant << ", after: " << apres;
  // Another installed code draws too, and space stays blank.
  EXPECT_GT(PixelsEncres(C_icon_lock), 100);
  EXPECT_EQ(PixelsEncres(u' '), 0);
}

// A module without the font, or bytes that are no font: 0, and drawing still works.
TEST(DessinPiktFont, NoFontGivesZero) {
  constexpr HMODULE kModuleSansPolice = 0x5EB0F047;
  RegisterModule(kModuleSansPolice, u"/essai/sans-police");
  EXPECT_EQ(ChargerPolicePikt(kModuleSansPolice), 0);
  UnregisterModule(kModuleSansPolice);
  EXPECT_GE(PixelsEncres(u'A'), 0);

  uint32_t nombre = 7;
  const std::vector<uint8_t> pasUnePolice = {0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x80};
  EXPECT_EQ(AddFontMemResourceEx(pasUnePolice, nombre), 0);
  EXPECT_EQ(nombre, 0u);
  EXPECT_EQ(AddFontMemResourceEx({}, nombre), 0);
  EXPECT_FALSE(RemoveFontMemResourceEx(0));
}

TEST(DessinPiktFont, InstallAndRemove) {
  DeclarerPictogrammes();
  TBytes octets;
  ASSERT_TRUE(TrouverRessource(HInstance(), RT_RCDATA, u"PIKTFONT", octets));
  uint32_t nombre = 0;
  const HFONTMEMOIRE handle = AddFontMemResourceEx(octets, nombre);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(nombre, 1u);
  EXPECT_TRUE(RemoveFontMemResourceEx(handle));
  EXPECT_FALSE(RemoveFontMemResourceEx(handle));
}

TEST(DessinPiktFont, SignColours) {
  struct Cas {
    TypePiktFontColor Couleur;
    TypePiktFontState Etat;
    TColor Attendue;
  };
  const Cas cas[] = {
      {fcRed, efsNormal, GetCouleurRouge(false)},
      {fcRed, efsDown, GetCouleurRouge(true)},
      {fcGreen, efsNormal, GetCouleurVerte(false)},
      {fcBlue, efsDown, GetCouleurBleue(true)},
      {fcLightBlue, efsNormal, GetCouleurBleuClair(false)},
      {fcOrange, efsDown, GetCouleurOrange(true)},
      {fcGrayed, efsNormal, GetCouleurGrise(false)},
      {fcWhite, efsDown, GetCouleurBlanche()},
      {fcBlack, efsNormal, GetCouleurNoire()},
      {fcNone, efsNormal, GetCouleurPictogramme(true)},
      {fcBaseColor, efsNormal, GetCouleurPictogramme(true)},
      {fcNone, efsDown, GetCouleurBlanche()},
      {fcRed, efsDisabled, GetCouleurPictogramme(false)},
      {fcBlack, efsDisabled, GetCouleurPictogramme(false)},
      {fcNone, efsDisabled, GetCouleurPictogramme(false)},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(CouleurPiktFont(c.Couleur, c.Etat), c.Attendue) << int{c.Couleur} << " " << int{c.Etat};
}

// The sign's colour: a fixed one wins over the one asked for, the lock is red by default, the
// disabled state greys every sign, fcBaseColor follows the canvas's font.
TEST(DessinPiktFont, SignWorkingForm) {
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  bitmap.Canvas().Font().SetColor(TColor(0x123456));
  struct Cas {
    TypePiktFontSuperposition Signe;
    TypePiktFontColor Couleur;
    TypePiktFontState Etat;
    TColor Attendue;
    TypeCodeChar Glyphe;
    TypePiktFillMode Remplissage;
    bool AvecCouleur;
  };
  const Cas cas[] = {
      {fsCheckAll, fcRed, efsNormal, GetCouleurVerte(false), C_icon_ok, fmDetoure, true},
      {fsCheckNone, fcNone, efsDown, GetCouleurRouge(true), C_icon_fermeture_widget, fmDetoure, true},
      {fsLock, fcNone, efsNormal, GetCouleurRouge(false), C_icon_lock, fmEllipse, true},
      {fsLock, fcBlue, efsNormal, GetCouleurBleue(false), C_icon_lock, fmEllipse, true},
      {fsNePasDeranger, fcNone, efsNormal, GetCouleurRouge(false), C_icon_ne_pas_deranger, fmEllipse, true},
      {fsUnlock, fcNone, efsNormal, GetCouleurPictogramme(true), C_icon_unlock, fmEllipse, false},
      {fsVS, fcGreen, efsDisabled, GetCouleurPictogramme(false), C_icon_vs, fmRect, true},
      {fsInformation, fcBaseColor, efsNormal, TColor(0x123456), C_icon_info_widget, fmRect, true},
      {fsInformation, fcBaseColor, efsDisabled, GetCouleurPictogramme(false), C_icon_info_widget, fmRect, true},
      {fsNone, fcNone, efsNormal, GetCouleurPictogramme(true), 0, fmDetoure, false},
  };
  for (const Cas& c : cas) {
    TypeInfoSuperpositionInternalReserved travail;
    travail.Origin.Superposition = c.Signe;
    travail.Origin.SuperposClr = c.Couleur;
    CompleterSuperposition(bitmap.Canvas(), travail, c.Etat);
    EXPECT_EQ(travail.SuperposTColor, c.Attendue) << int{c.Signe};
    EXPECT_EQ(travail.SuperposChar, c.Glyphe) << int{c.Signe};
    EXPECT_EQ(travail.FillMode, c.Remplissage) << int{c.Signe};
    TypeInfoChar info;
    info.InfoSuperposition = travail.Origin;
    EXPECT_EQ(SuperpositionAvecCouleur(info), c.AvecCouleur) << int{c.Signe};
  }
  // One row per sign, in the order of the enumeration; every sign but fsNone has a glyph.
  std::vector<TypeCodeChar> glyphes;
  for (const TypeSigneSuperposition& s : SignesSuperposition()) glyphes.push_back(s.Glyphe);
  ASSERT_EQ(glyphes.size(), 59u);
  EXPECT_EQ(glyphes[fsFood], 0xF0F5);
  EXPECT_EQ(glyphes[fsDeploye], 0xE96C);
  EXPECT_EQ(std::count(glyphes.begin(), glyphes.end(), TypeCodeChar{0}), 1);
}

// A 10 x 6 box in the zone (10, 20)-(40, 41): 30 wide, 21 high.
TEST(DessinPiktFont, Placement) {
  struct Cas {
    TVerticalAlignment V;
    TAlignment H;
    TypePiktFontHorsCadre HorsCadre;
    TRect Attendu;
  };
  const Cas cas[] = {
      {taAlignTop, taLeftJustify, hcNone, {10, 20, 20, 26}},
      {taAlignBottom, taRightJustify, hcNone, {30, 35, 40, 41}},
      // (21 - 6) / 2 = 7.5 goes to 8, (30 - 10) / 2 = 10; the bottom stays.
      {taVerticalCenter, taCenter, hcNone, {20, 28, 30, 41}},
      // 30 div 3 = 10, 30 div 4 = 7: the box sticks out of the zone.
      {taAlignTop, taRightJustify, hcMoins1_3, {30, 20, 40, 26}},
      {taAlignTop, taRightJustify, hcMoins1_4, {33, 20, 43, 26}},
      {taAlignTop, taRightJustify, hcACote, {40, 20, 50, 26}},
      // The horizontal overflow is for the right only.
      {taAlignTop, taLeftJustify, hcACote, {10, 20, 20, 26}},
  };
  for (const Cas& c : cas) {
    TypeDrawInfo boite;
    boite.ZoneRect = TRect{10, 20, 40, 41};
    boite.Size = TSize{10, 6};
    boite.VAlign(c.V);
    boite.HAlign(c.H, c.HorsCadre);
    EXPECT_EQ(boite.ZoneRect, c.Attendu) << int{c.V} << " " << int{c.H} << " " << int{c.HorsCadre};
  }
  // A half pixel goes to the even side: (21 - 4) / 2 = 8.5 gives 8, (21 - 2) / 2 = 9.5 gives 10.
  TypeDrawInfo boite;
  boite.ZoneRect = TRect{0, 0, 30, 21};
  boite.Size = TSize{0, 4};
  boite.VAlign(taVerticalCenter);
  EXPECT_EQ(boite.ZoneRect.Top, 8);
  boite.ZoneRect = TRect{0, 0, 30, 21};
  boite.Size = TSize{0, 2};
  boite.VAlign(taVerticalCenter);
  EXPECT_EQ(boite.ZoneRect.Top, 10);

  // The ink's origin moves the left and top; an outline takes two pixels of height and one of shift.
  boite.ZoneRect = TRect{10, 20, 40, 41};
  boite.Origin = TPoint{3, 5};
  boite.FontHeight = 16;
  AppliquerOrigine(boite);
  EXPECT_EQ(boite.ZoneRect, (TRect{7, 15, 40, 41}));
  EXPECT_EQ(boite.FontHeight, 16);
  boite.Detoure = true;
  AppliquerOrigine(boite);
  EXPECT_EQ(boite.ZoneRect, (TRect{5, 11, 41, 42}));
  EXPECT_EQ(boite.FontHeight, 14);
}

// A glyph run takes the target's height, shrunk to fit the width; a text run's ink fills the
// target's height, or its width when wider than high.
TEST(DessinPiktFont, RunLayout) {
  ASSERT_NE(InstallerPolicePikt(), 0);
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  TCanvas& canvas = bitmap.Canvas();

  TypeDrawInfo glyphe;
  glyphe.Texte = String(1, char16_t{C_icon_bug});
  PreparerBoiteGlyphe(canvas, TSize{16, 16}, glyphe);
  EXPECT_EQ(glyphe.FontName, kFamillePictogrammes);
  EXPECT_EQ(glyphe.FontHeight, glyphe.Size.cy);
  EXPECT_LE(glyphe.Size.cx, 16);
  EXPECT_GE(glyphe.Size.cy, 12);
  EXPECT_LE(glyphe.Size.cy, 16);
  // Three glyphs in the same width: a smaller height.
  TypeDrawInfo trois;
  trois.Texte = glyphe.Texte + glyphe.Texte + glyphe.Texte;
  PreparerBoiteGlyphe(canvas, TSize{16, 16}, trois);
  EXPECT_LE(trois.Size.cx, 16);
  EXPECT_LT(trois.FontHeight, glyphe.FontHeight);

  struct Cas {
    StringView Texte;
    TSize Cible;
    StringView Police;
    int HauteurMin;
  };
  const Cas cas[] = {
      {u"12", {16, 8}, u"Calibri", 6},
      {u"A", {16, 8}, u"Tahoma", 6},
      {u"123456", {12, 16}, u"Calibri", 1},  // wider than high: the width decides
  };
  for (const Cas& c : cas) {
    TypeDrawInfo texte;
    texte.Texte = String(c.Texte);
    PreparerBoiteTexte(canvas, c.Cible, texte);
    EXPECT_EQ(texte.FontName, c.Police) << UTF8Encode(texte.Texte);
    EXPECT_EQ(canvas.Font().Name(), c.Police);
    EXPECT_EQ(texte.FontHeight, canvas.Font().Height());
    EXPECT_LE(texte.Size.cy, c.Cible.cy) << UTF8Encode(texte.Texte);
    EXPECT_GE(texte.Size.cy, c.HauteurMin) << UTF8Encode(texte.Texte);
    EXPECT_LE(texte.Size.cx, c.Cible.cx + 2) << UTF8Encode(texte.Texte);
    EXPECT_EQ(texte.TexteWidth, texte.Size.cx);
  }
}

TEST(DessinPiktFont, TextKinds) {
  struct Cas {
    StringView Texte;
    bool Pikt;
    StringView Police;
  };
  const Cas cas[] = {
      {u"", false, u"Calibri"},
      {u"12", false, u"Calibri"},
      {u"\u0663x", false, u"Calibri"},  // an Arabic-Indic digit is a decimal digit too
      {u"A", false, u"Tahoma"},
      {u"\u00BD", false, u"Tahoma"},  // a fraction is a number but no decimal digit
      {u"\uE000", false, u"Tahoma"},
      {u"a\uE001", true, u"Tahoma"},
      {u"\uF188", true, u"Tahoma"},
      {u"\U0001F600", true, u"Tahoma"},  // beyond the basic plane, above U+E000 as well
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(EstTextePikt(c.Texte), c.Pikt) << UTF8Encode(String(c.Texte));
    EXPECT_EQ(NomPoliceTexteSigne(c.Texte), c.Police) << UTF8Encode(String(c.Texte));
  }
}

}  // namespace
}  // namespace orv
