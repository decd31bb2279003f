#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/logging/TraceSimple.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/PoliceMemoire.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/win/Ressources.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"
#include "ui/tests/EnvironnementPolicePikt.h"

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

// The width of ANombre bugs in a 32-pixel "Pikt-Font".
int LargeurGlyphes(int ANombre = 3) {
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  bitmap.Canvas().Font().SetName(kFamillePictogrammes);
  bitmap.Canvas().Font().SetHeight(-32);
  return bitmap.Canvas().TextWidth(String(static_cast<size_t>(ANombre), char16_t{C_icon_bug}));
}

// The font installed at the program's start-up draws the glyphs: the bug's body, legs and head,
// another code too, and space stays blank. What the same canvas drew before the installation
// (the fallback's hollow box) is checked in avantpolice/, in a program that has not installed it.
TEST(DessinPiktFont, InstalledFontDrawsTheGlyphs) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  EXPECT_GT(PixelsEncres(C_icon_bug), 200);
  EXPECT_EQ(LargeurGlyphes(), 3 * LargeurGlyphes(1));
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

// The console's start-up without the font: false, and one line of the display trace says why.
TEST(DessinPiktFont, AMissingFontAtStartIsOneLineOfTheTrace) {
  test::DossierTemporaire dossier;
  TTraceSimple trace(u"Affichage", dossier.Sous("affichage.txt"), false, 1, false);
  trace.Activer(1);
  constexpr HMODULE kModuleSansPolice = 0x5EB0F048;
  RegisterModule(kModuleSansPolice, u"/essai/sans-police");
  EXPECT_FALSE(InstallerPolicePikt(kModuleSansPolice));
  UnregisterModule(kModuleSansPolice);
  trace.Desactiver();
  std::ifstream fichier(dossier / "affichage.txt");
  std::vector<std::string> lignes;
  for (std::string ligne; std::getline(fichier, ligne);) lignes.push_back(ligne);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_NE(lignes[0].find("Police des pictogrammes non installée"), std::string::npos) << lignes[0];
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
  ASSERT_NE(PolicePiktDemarrage(), 0);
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

// A row per size (16 and 32 pixels): a plain glyph, a sign on each fill (outlined check, ellipse
// lock, rectangle information, text "12" on its rectangle, "12" beside the frame), the three states,
// an outlined glyph on a background, a white disc under a signed glyph and a full-frame glyph, each
// on a light cell whose colour the sign's shape takes.
TEST(DessinPiktFont, ReferenceImage) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  constexpr TColor kCellule = TColor(0xF0E0D0);
  std::vector<TypeInfoChar> pictos;
  pictos.push_back(TypeInfoChar::CreateBasic(C_icon_bug, clBlack, efsNormal, rNormal));
  pictos.push_back(TypeInfoChar::CreateFull(C_icon_user, fsCheckAll, taAlignBottom, fcNone, efsNormal));
  pictos.push_back(TypeInfoChar::CreateFull(C_icon_user, fsLock, taAlignTop, fcNone, efsNormal));
  pictos.push_back(TypeInfoChar::CreateFull(C_icon_eleve, fsInformation, taAlignBottom, fcBlue, efsNormal));
  pictos.push_back(TypeInfoChar::CreateFullSupText(C_icon_eleve, u"12", taAlignBottom, fcRed, efsNormal));
  TypeInfoChar aCote = TypeInfoChar::CreateFullSupText(C_icon_eleve, u"12", taAlignTop, fcBlue, efsNormal);
  aCote.InfoSuperposition.SuperposHorsCadre = hcACote;
  pictos.push_back(aCote);
  pictos.push_back(TypeInfoChar::CreateFull(C_icon_lock, fsCheckNone, taAlignBottom, fcNone, efsDown));
  pictos.push_back(TypeInfoChar::CreateFull(C_icon_lock, fsCheckNone, taAlignBottom, fcNone, efsDisabled));
  TypeInfoChar detoure = TypeInfoChar::CreateBasic(C_icon_star, GetCouleurOrange(false), efsNormal, rNormal);
  detoure.DetourageForce = true;
  detoure.DetourageColor = clBlack;
  detoure.BkgColor = TColor(0xC0FFC0);
  pictos.push_back(detoure);
  TypeInfoChar rond = TypeInfoChar::CreateFull(C_icon_bell, fsAjouter, taAlignBottom, fcGreen, efsNormal);
  rond.AvecRondBlancDessous = true;
  pictos.push_back(rond);
  TypeInfoChar pleinCadre = TypeInfoChar::CreateBasic(C_icon_eleve, clBlack, efsNormal, rNormal);
  pleinCadre.FullFrameSuperpositionInfo.push_back(
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_sens_interdit, rNormal, fcRed));
  pictos.push_back(pleinCadre);

  const int tailles[] = {16, 32};
  TBitmap bitmap;
  bitmap.SetSize(4 + static_cast<int>(pictos.size()) * 60, 4 + 2 * 40);
  TCanvas& c = bitmap.Canvas();
  c.Brush().SetColor(clWhite);
  c.FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
  c.Font().SetColor(clBlack);
  for (int ligne = 0; ligne < 2; ++ligne)
    for (size_t i = 0; i < pictos.size(); ++i) {
      const int t = tailles[ligne];
      const TRect cellule{4 + static_cast<int>(i) * 60, 4 + ligne * 40, 4 + static_cast<int>(i) * 60 + 48,
                          4 + ligne * 40 + 36};
      c.Brush().SetColor(kCellule);
      c.FillRect(cellule);
      const TRect r{cellule.Left + 2, cellule.Top + 2, cellule.Left + 2 + t, cellule.Top + 2 + t};
      DessinerPictogramme(c, r, pictos[i], taCenter, taVerticalCenter, kCellule);
    }
  EXPECT_TRUE(ComparerAvecReference(bitmap, "pictogrammes"));
}

// The text calls a drawing recorded: TextOut and TextRect, with their tools.
std::vector<TEnregistrementCanvas> TextesDessines(const TCanvasEnregistreur& ACanvas) {
  std::vector<TEnregistrementCanvas> textes;
  for (const TEnregistrementCanvas& e : ACanvas.Enregistrements())
    if (e.Operation == TOperationCanvas::TextOut || e.Operation == TOperationCanvas::TextRect) textes.push_back(e);
  return textes;
}

String Glyphe(TypeCodeChar ACode) { return String(1, static_cast<char16_t>(ACode)); }

// Each run is drawn in its face: glyphs in "Pikt-Font", a number in "Calibri", a word in "Tahoma";
// U+E000 is no glyph. An empty string draws nothing and answers the rectangle.
TEST(DessinPiktFont, RunFacesOnTheRecordingCanvas) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  struct Cas {
    String Texte;
    StringView Police;
  };
  const Cas cas[] = {
      {Glyphe(C_icon_bug), kFamillePictogrammes},
      {u"12", u"Calibri"},
      {u"A", u"Tahoma"},
      {u"\uE000", u"Tahoma"},
  };
  for (const Cas& c : cas) {
    TCanvasEnregistreur canvas;
    DessinerTextePikt(canvas, TRect{0, 0, 16, 16}, c.Texte, taCenter, taVerticalCenter, clNone, clNone);
    const auto textes = TextesDessines(canvas);
    ASSERT_FALSE(textes.empty()) << UTF8Encode(c.Texte);
    for (const TEnregistrementCanvas& e : textes) {
      EXPECT_EQ(e.Outils.NomPolice, c.Police) << UTF8Encode(c.Texte);
      EXPECT_EQ(e.Texte, c.Texte);
    }
  }
  TCanvasEnregistreur canvas;
  EXPECT_EQ(DessinerTextePikt(canvas, TRect{3, 4, 20, 30}, u"", taCenter, taVerticalCenter, clNone, clWhite),
            (TRect{3, 4, 20, 30}));
  EXPECT_TRUE(canvas.Enregistrements().empty());
}

// The sign's colour as drawn: a fixed colour wins, the lock is red by default, a disabled sign is
// grey; fsNone draws no sign at all.
TEST(DessinPiktFont, SignDrawnInItsColour) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  struct Cas {
    TypePiktFontSuperposition Signe;
    TypePiktFontColor Couleur;
    TypePiktFontState Etat;
    TColor Attendue;
  };
  const Cas cas[] = {
      {fsCheckAll, fcRed, efsNormal, GetCouleurVerte(false)},
      {fsLock, fcNone, efsNormal, GetCouleurRouge(false)},
      {fsCheckNone, fcNone, efsDisabled, GetCouleurPictogramme(false)},
      {fsUnlock, fcBlue, efsDown, GetCouleurBleue(true)},
  };
  for (const Cas& c : cas) {
    TCanvasEnregistreur canvas;
    canvas.Font().SetColor(clBlack);
    DessinerPictogramme(canvas, TRect{0, 0, 32, 32},
                        TypeInfoChar::CreateFull(C_icon_user, c.Signe, taAlignBottom, c.Couleur, c.Etat), taCenter,
                        taVerticalCenter, clWhite);
    const auto textes = TextesDessines(canvas);
    ASSERT_FALSE(textes.empty());
    const TEnregistrementCanvas& signe = textes.back();
    EXPECT_EQ(signe.Texte, Glyphe(SignesSuperposition()[c.Signe].Glyphe)) << int{c.Signe};
    EXPECT_EQ(signe.Outils.CouleurPolice, c.Attendue) << int{c.Signe};
    EXPECT_LE(signe.Outils.HauteurPolice, 16) << int{c.Signe};
  }
  TCanvasEnregistreur canvas;
  DessinerPictogramme(canvas, TRect{0, 0, 32, 32}, TypeInfoChar::CreateBasic(C_icon_user, clBlack, efsNormal, rNormal),
                      taCenter, taVerticalCenter, clWhite);
  const auto textes = TextesDessines(canvas);
  ASSERT_EQ(textes.size(), 1u);
  EXPECT_EQ(textes[0].Texte, Glyphe(C_icon_user));
  EXPECT_EQ(textes[0].Outils.CouleurPolice, clBlack);
}

// A text sign "12" inside the frame: a rectangle in the colour behind, then a "Calibri" run no
// higher than half the pictogram. Beside the frame (hcACote): the box answered reaches the sign's
// right edge, beyond the glyph's.
TEST(DessinPiktFont, TextSign) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  constexpr TColor kDerriere = TColor(0x80C0F0);
  TypeInfoChar info = TypeInfoChar::CreateFullSupText(C_icon_eleve, u"12", taAlignBottom, fcRed, efsNormal);
  TCanvasEnregistreur canvas;
  DessinerPictogramme(canvas, TRect{0, 0, 32, 32}, info, taCenter, taVerticalCenter, kDerriere);
  std::vector<TEnregistrementCanvas> rectangles;
  for (const TEnregistrementCanvas& e : canvas.Enregistrements())
    if (e.Operation == TOperationCanvas::Rectangle) rectangles.push_back(e);
  ASSERT_EQ(rectangles.size(), 1u);
  EXPECT_EQ(rectangles[0].Outils.CouleurBrosse, kDerriere);
  EXPECT_EQ(rectangles[0].Outils.CouleurPlume, kDerriere);
  const auto textes = TextesDessines(canvas);
  ASSERT_EQ(textes.size(), 2u);
  EXPECT_EQ(textes[1].Texte, u"12");
  EXPECT_EQ(textes[1].Outils.NomPolice, u"Calibri");
  EXPECT_EQ(textes[1].Outils.CouleurPolice, GetCouleurRouge(false));
  EXPECT_LE(textes[1].Outils.HauteurPolice, 16 * 3 / 2);  // the ink, not the cell, fills half the height

  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  TCanvas& mesure = bitmap.Canvas();
  const TRect seul = CalculerRectPictogramme(mesure, TRect{0, 0, 32, 32},
                                             TypeInfoChar::CreateBasic(C_icon_eleve, clBlack, efsNormal, rNormal));
  info.InfoSuperposition.SuperposHorsCadre = hcACote;
  const TRect aCote = CalculerRectPictogramme(mesure, TRect{0, 0, 32, 32}, info);
  EXPECT_EQ(aCote.Left, seul.Left);
  EXPECT_EQ(aCote.Top, seul.Top);
  EXPECT_GT(aCote.Right, 32);
  // The sign starts at the glyph box's right edge and is as wide as its text.
  TCanvasEnregistreur dessin;
  DessinerPictogramme(dessin, TRect{0, 0, 32, 32}, info, taLeftJustify, taAlignTop, clNone);
  // Beside the frame the sign keeps its own fill: none for fsNone, so it has a halo (nine draws).
  const auto runs = TextesDessines(dessin);
  ASSERT_EQ(runs.size(), 10u);
  mesure.Font().SetName(u"Calibri");
  mesure.Font().SetHeight(runs.back().Outils.HauteurPolice);
  EXPECT_EQ(aCote.Right, seul.Right + mesure.TextWidth(u"12"));
}

// The natural size of one glyph in 40 x 20: at the top-left corner, as wide as the glyph and as high
// as the text at font height 20.
TEST(DessinPiktFont, NaturalSize) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  TCanvas& canvas = bitmap.Canvas();
  const TRect r = CalculerRectPictogramme(canvas, TRect{5, 7, 45, 27},
                                          TypeInfoChar::CreateBasic(C_icon_bug, clBlack, efsNormal, rNormal));
  TBitmap reference;
  reference.SetSize(4, 4);
  reference.Canvas().Font().SetName(kFamillePictogrammes);
  reference.Canvas().Font().SetHeight(20);
  const TSize attendue = reference.Canvas().TextExtent(Glyphe(C_icon_bug));
  EXPECT_EQ(r, (TRect{5, 7, 5 + attendue.cx, 7 + attendue.cy}));
  // Nothing drawn: a recording canvas stays empty.
  TCanvasEnregistreur enregistreur;
  CalculerRectPictogramme(enregistreur, TRect{5, 7, 45, 27},
                          TypeInfoChar::CreateFull(C_icon_bug, fsLock, taAlignTop, fcNone, efsNormal));
  EXPECT_TRUE(enregistreur.Enregistrements().empty());
}

// A full-frame glyph made by CreateFFBasic (outlined), rNormal, in a 20-pixel-high rectangle: nine
// draws (eight for the halo) centred at trunc(20 x 0.9) - 2 = 16; without outline one TextOut at
// the rectangle's corner in the height of the run before.
TEST(DessinPiktFont, FullFrameGlyph) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  TypeInfoChar info = TypeInfoChar::CreateBasic(C_icon_eleve, clBlack, efsNormal, rNormal);
  info.FullFrameSuperpositionInfo.push_back(
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_sens_interdit, rNormal, fcRed));
  info.FullFrameSuperpositionInfo.push_back(TypeFullFrameSuperpositionInfoChar::Empty());  // skipped
  const TRect r{10, 10, 50, 30};
  TCanvasEnregistreur canvas;
  DessinerPictogramme(canvas, r, info, taCenter, taVerticalCenter, clNone);
  std::vector<TEnregistrementCanvas> plein;
  for (const TEnregistrementCanvas& e : TextesDessines(canvas))
    if (e.Texte == Glyphe(C_icon_sens_interdit)) plein.push_back(e);
  ASSERT_EQ(plein.size(), 9u);
  for (const TEnregistrementCanvas& e : plein) {
    EXPECT_EQ(e.Outils.HauteurPolice, 16);
    EXPECT_EQ(e.Outils.NomPolice, kFamillePictogrammes);
  }
  EXPECT_EQ(plein.back().Outils.CouleurPolice, GetCouleurRouge(false));
  // Centred: as much room on the left as on the right of the glyph, to a pixel.
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  bitmap.Canvas().Font().SetName(kFamillePictogrammes);
  bitmap.Canvas().Font().SetHeight(16);
  const int largeur = bitmap.Canvas().TextWidth(Glyphe(C_icon_sens_interdit));
  const int gauche = plein.back().Points.at(0).X - r.Left;
  EXPECT_NEAR(gauche, r.Right - (plein.back().Points.at(0).X + largeur), 3);

  info.FullFrameSuperpositionInfo[0].Detoure = false;
  TCanvasEnregistreur simple;
  DessinerPictogramme(simple, r, info, taCenter, taVerticalCenter, clNone);
  const auto textes = TextesDessines(simple);
  ASSERT_EQ(textes.size(), 2u);
  EXPECT_EQ(textes[1].Operation, TOperationCanvas::TextOut);
  EXPECT_EQ(textes[1].Points.at(0), (TPoint{10, 10}));
  EXPECT_EQ(textes[1].Outils.HauteurPolice, textes[0].Outils.HauteurPolice);
}

// Every entry point leaves the font (height, name, style, colour), the pen and the brush as it
// found them, on a painting canvas and on a recording one, whatever it drew.
TEST(DessinPiktFont, ToolsRestored) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  TypeInfoChar complet = TypeInfoChar::CreateFull(C_icon_bell, fsLock, taAlignBottom, fcNone, efsNormal);
  complet.FontColor = clBlue;
  complet.BkgColor = clYellow;
  complet.DetourageForce = true;
  complet.DetourageColor = clWhite;
  complet.AvecRondBlancDessous = true;
  complet.FullFrameSuperpositionInfo.push_back(
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_sens_interdit, rPetit, fcRed));
  TypeInfoChar texte = TypeInfoChar::CreateFullSupText(C_icon_eleve, u"12", taAlignTop, fcNone, efsNormal);
  texte.InfoSuperposition.SuperposHorsCadre = hcMoins1_3;
  const TypeInfoChar cas[] = {complet, texte, TypeInfoChar::CreateBaseString(u"Ab", clNone, efsNormal)};
  const TRect r{2, 2, 30, 30};
  auto essayer = [&](TCanvas& ACanvas) {
    TCanvas& c = ACanvas;
    c.Font().SetName(u"Arial");
    c.Font().SetHeight(-11);
    c.Font().SetStyle(TFontStyles{fsItalic});
    c.Font().SetColor(TColor(0x102030));
    c.Pen().SetColor(TColor(0x405060));
    c.Brush().SetColor(TColor(0x708090));
    c.Brush().SetStyle(bsClear);
    const TOutilsCanvas avant = c.Outils();
    for (const TypeInfoChar& info : cas) {
      DessinerPictogramme(c, r, info, taCenter, taVerticalCenter, clGreen);
      EXPECT_EQ(c.Outils(), avant);
      CalculerRectPictogramme(c, r, info);
      EXPECT_EQ(c.Outils(), avant);
      DessinerPictogrammeDansForme(c, r, info, csCircle, TCtrlColors::CreateOne(clRed, clWhite), pFin, false, true);
      EXPECT_EQ(c.Outils(), avant);
      TypeInfoChar sansSigne = info;
      sansSigne.InfoSuperposition = TypeInfoSuperposition();
      DessinerPictogrammeDansForme(c, r, sansSigne, csRect, TCtrlColors::CreateOne(clRed, clWhite), pEpais, false,
                                   false);
      EXPECT_EQ(c.Outils(), avant);
    }
    DessinerTextePikt(c, r, Glyphe(C_icon_bug), taRightJustify, taAlignBottom, clWhite, clYellow);
    EXPECT_EQ(c.Outils(), avant);
    TSize taille{20, 20};
    AjusterTextePikt(c, taille, Glyphe(C_icon_bug));
    EXPECT_EQ(c.Outils(), avant);
  };
  TBitmap bitmap;
  bitmap.SetSize(40, 40);
  essayer(bitmap.Canvas());
  TCanvasEnregistreur enregistreur;
  essayer(enregistreur);
}

// The glyph and text runs go to the image trace while it is on.
TEST(DessinPiktFont, RunsTraced) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  TDebuggerListeImage::SetActif(true);
  TDebuggerListeImage::Reset();
  TCanvasEnregistreur canvas;
  DessinerPictogramme(canvas, TRect{0, 0, 32, 32},
                      TypeInfoChar::CreateFullSupText(C_icon_eleve, u"7", taAlignTop, fcNone, efsNormal), taCenter,
                      taVerticalCenter, clNone);
  const std::vector<String> glyphes = TDebuggerListeImage::Liste(dtPiktChar);
  const std::vector<String> textes = TDebuggerListeImage::Liste(dtTextBrut);
  TDebuggerListeImage::SetActif(false);
  TDebuggerListeImage::Reset();
  EXPECT_EQ(glyphes, std::vector<String>{Glyphe(C_icon_eleve)});
  EXPECT_EQ(textes, std::vector<String>{u"7"});
}

// Bitmap, PNG and HTML forms: the glyph's ink on a see-through ground; nothing for a descriptor
// without glyph.
TEST(DessinPiktFont, PictureForms) {
  ASSERT_NE(PolicePiktDemarrage(), 0);
  const TypeInfoChar info = TypeInfoChar::CreateBasic(C_icon_bug, clNone, efsNormal, rNormal);
  const TypeInfoChar vide;
  EXPECT_EQ(CreerPngPictogramme(TSize{16, 16}, vide, true, clBlack), nullptr);
  EXPECT_EQ(BaliseImagePictogramme(16, vide, clBlack), u"");

  const auto bitmap = BitmapPictogramme(info, TSize{24, 24}, clFuchsia);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 24);
  EXPECT_TRUE(bitmap->Transparent());
  EXPECT_EQ(bitmap->TransparentColor(), clFuchsia);
  EXPECT_EQ(ColorToRGB(bitmap->Canvas().Pixels(0, 0)), ColorToRGB(clFuchsia));

  const auto png = CreerPngPictogramme(TSize{16, 16}, info, true, clBlack);
  ASSERT_NE(png, nullptr);
  EXPECT_LE(png->Width(), 16);
  EXPECT_EQ(png->Height(), 16);
  ASSERT_TRUE(png->HasAlpha());
  int transparents = 0, encres = 0;
  for (int y = 0; y < png->Height(); ++y)
    for (int x = 0; x < png->Width(); ++x) {
      transparents += png->AlphaScanline(y)[x] == 0;
      encres += png->AlphaScanline(y)[x] == 255 && png->Scanline(y)[3 * x] < 128;
    }
  EXPECT_GT(transparents, 40);
  EXPECT_GT(encres, 40);
  const auto opaque = CreerPngPictogramme(TSize{16, 16}, info, false, clBlack);
  ASSERT_NE(opaque, nullptr);
  EXPECT_FALSE(opaque->HasAlpha());

  const String balise = BaliseImagePictogramme(16, info, clBlack);
  EXPECT_EQ(balise.rfind(u"<img", 0), 0u) << UTF8Encode(balise);
  EXPECT_NE(balise.find(u" src=\"data:image/png;base64,iVBORw0KGgo"), String::npos) << UTF8Encode(balise);
}

}  // namespace
}  // namespace orv
