/*
 * Runs the colour picking dialog and supplies what it draws and stores: the honeycomb of fixed
 * colours, the hue and saturation chart, the luminance strip, and the table of custom colours with
 * its text form. Execute passes the current colour and the custom lines to the form, and takes
 * both back only when the user validates. The drawing functions and the point lookups share the
 * same geometry and 0 to 240 scales, so a change on one side must be made on the other.
 */
#include "ui/dialogs/KBColorDialog.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "ui/charts/KBGraphObjects.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/KBPickColorDialog.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// One row of the honeycomb: its left offset and its colours.
struct RangeeAlveoles {
  int Decalage;
  std::initializer_list<TColor> Couleurs;
};

// Each cell fewer than nine shifts the row by half a cell, 13 pixels, to keep it centred: five
// cells give (9 - 5) * 13 = 52. Colours are in TColor order, blue, green, red: 0x1F4CC3 has red
// 0xC3.
const RangeeAlveoles kRangees[] = {
    {52, {0x1F4CC3, 0x4C53D4, 0x181BA7, 0x192080, 0x652EA0}},
    {39, {0x1967EC, 0x3797F4, 0x5785F0, 0x1F3AE7, 0x693EC9, 0x6A529D}},
    {26, {0x62BEDE, 0x1DCFFD, 0x67CFFD, 0x6665ED, 0x9B67ED, 0xA66DCE, 0x9E5AB2}},
    {13, {0x74B0C5, 0x1FE5EF, 0x00EDFF, 0xB4D0F3, 0xD7DAF4, 0xC8A0D6, 0xAE75AC, 0x5F215B}},
    {0, {0x6C9EA4, 0x10D4C9, 0x82EDF2, 0xB5F0F6, 0xFFFFFF, 0xD8D0A0, 0xCA9594, 0x994B65, 0xB67469}},
    {13, {0x637367, 0x27B97C, 0x2BC6A2, 0xBDBE59, 0xF9DEAF, 0xF2CA6A, 0xBA7645, 0x532821}},
    {26, {0x2A785C, 0x51B975, 0x81BC6E, 0xD2B111, 0xEEC24E, 0xEFBB21, 0xA05434}},
    {39, {0x465A19, 0x61B043, 0x878F22, 0xDA9900, 0xCC8D40, 0xAD641E}},
    {52, {0x677136, 0x6B862F, 0x8B7641, 0x745E1F, 0x974814}},
};

// A cell covers x to x + 25, so a step of 26 puts neighbours side by side without overlap.
constexpr int kPasAlveoles = 26;
// A cell is 28 pixels high with slanted parts of 7, so rows 28 - 7 = 21 apart interlock.
constexpr int kPasRangees = 21;
constexpr TColor kCadreDegradeL = 0xC5C5C5;

}  // namespace

TKBColorDialog::TKBColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

TKBColorDialog::~TKBColorDialog() = default;

void TKBColorDialog::SetCustomColors(const TStrings& AValue) { FCustomColors.Assign(AValue); }

bool TKBColorDialog::Execute() {
  TCustomForm* dessus = FicheDuDessus(nullptr);
  auto fiche = std::make_unique<TKBPickColorDialog>(dessus, 1);
  if (dessus) fiche->SetPopupParent(dessus);
  fiche->SetPosition(poMainFormCenter);
  fiche->SetCouleurInitiale(FColor);
  // With both options set, the click comes before the button is disabled.
  if (FOptions.Contient(cdFullOpen)) fiche->BtnOpenPerso->Click();
  if (FOptions.Contient(cdPreventFullOpen)) fiche->BtnOpenPerso->SetEnabled(false);
  fiche->BtnHelp->SetVisible(FOptions.Contient(cdShowHelp));
  fiche->CouleursPerso().Charger(FCustomColors);
  // The current colour may be a system colour; ColorToRGB resolves it to the real value first.
  fiche->AfficherCouleursPerso(ColorToRGB(FColor));
  // Cancelling leaves FColor and FCustomColors as they were, because both are written only after
  // this test.
  if (fiche->ShowModal() != mrOk) return false;
  fiche->CouleursPerso().Ecrire(FCustomColors);
  FColor = fiche->CouleurChoisie();
  return true;
}

std::vector<TPolygoneIndex> ConstruireAlveoles() {
  std::vector<TPolygoneIndex> alveoles;
  int y = 0;
  for (const RangeeAlveoles& rangee : kRangees) {
    int x = rangee.Decalage;
    for (const TColor couleur : rangee.Couleurs) {
      // Eight points make a hexagon with two-pixel tips. The second cell of the first row starts
      // at x = 52 + 26 = 78, with its upper tip at 90 and 91.
      alveoles.push_back({{TPoint{x, y + 7}, TPoint{x + 12, y}, TPoint{x + 13, y}, TPoint{x + 25, y + 7},
                           TPoint{x + 25, y + 20}, TPoint{x + 13, y + 27}, TPoint{x + 12, y + 27}, TPoint{x, y + 20}},
                          couleur});
      x += kPasAlveoles;
    }
    y += kPasRangees;
  }
  return alveoles;
}

// The first cell containing the point wins, and null means the point is outside them all. The
// pointer refers to the caller's cells and lasts only as long as they do.
const TPolygoneIndex* AlveoleSousPoint(std::span<const TPolygoneIndex> AAlveoles, TPoint APoint) {
  for (const TPolygoneIndex& alveole : AAlveoles)
    if (PointInPolygon(APoint.X, APoint.Y, alveole.FPoints)) return &alveole;
  return nullptr;
}

const TPolygoneIndex* AlveoleDeCouleur(std::span<const TPolygoneIndex> AAlveoles, TColor ACouleur) {
  const auto it = std::ranges::find(AAlveoles, ACouleur, &TPolygoneIndex::FColor);
  return it == AAlveoles.end() ? nullptr : &*it;
}

void DessinerAlveoles(TCanvas& ACanvas, std::span<const TPolygoneIndex> AAlveoles, TColor AChoisie) {
  ACanvas.Brush().SetColor(clBtnFace);
  ACanvas.FillRect(TRect{0, 0, kLargeurAlveoles, kHauteurAlveoles});
  ACanvas.Pen().SetWidth(1);
  for (const TPolygoneIndex& alveole : AAlveoles) {
    ACanvas.Brush().SetColor(alveole.FColor);
    ACanvas.Pen().SetColor(alveole.FColor);
    ACanvas.Polygon(alveole.FPoints);
  }
  // The chosen cell is drawn again after the others so that no neighbour covers its two-pixel
  // outline. White gets a black outline, since a white one would not show against the fill.
  if (const TPolygoneIndex* choisie = AlveoleDeCouleur(AAlveoles, AChoisie)) {
    ACanvas.Brush().SetColor(choisie->FColor);
    ACanvas.Pen().SetColor(choisie->FColor == clWhite ? clBlack : clWhite);
    ACanvas.Pen().SetWidth(2);
    ACanvas.Polygon(choisie->FPoints);
    ACanvas.Pen().SetWidth(1);
  }
}

void ConstruireMireTSL(TBitmap& ABitmap) {
  ABitmap.SetSize(kCoteMireTSL, kCoteMireTSL);
  TCanvas& canvas = ABitmap.Canvas();
  // Hue grows to the right and saturation falls from 240 at the top, with luminance fixed at 120.
  // The side must not exceed 241: at v = 241 the value -1 would be cast to 65535.
  for (int v = 0; v < kCoteMireTSL; ++v)
    for (int h = 0; h < kCoteMireTSL; ++h)
      canvas.SetPixels(h, v, ConvertirTSLEnRGB(TypeTSL{static_cast<uint16_t>(h), 120, static_cast<uint16_t>(240 - v)}));
}

void ConstruireDegradeL(TBitmap& ABitmap, uint16_t ATeinte, uint16_t ASaturation) {
  ABitmap.SetSize(kLargeurDegradeL, kCoteMireTSL);
  TCanvas& canvas = ABitmap.Canvas();
  canvas.Pen().SetWidth(1);
  for (int i = 0; i < kCoteMireTSL; ++i) {
    // Luminance runs from 240 on the top line downwards, for the given hue and saturation.
    canvas.Pen().SetColor(ConvertirTSLEnRGB(TypeTSL{ATeinte, static_cast<uint16_t>(240 - i), ASaturation}));
    canvas.MoveTo(0, i);
    canvas.LineTo(kLargeurDegradeL, i);
  }
  // The frame comes last, over the gradient. Without the clear brush, Rectangle would fill the
  // strip and erase it.
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetColor(kCadreDegradeL);
  canvas.Rectangle(0, 0, kLargeurDegradeL, kCoteMireTSL);
  canvas.Brush().SetStyle(bsSolid);
}

// Inverse of the chart's layout: the point (30, 50) gives hue 30 and saturation 240 - 50 = 190.
// Clamping keeps a point outside the chart on its nearest edge, so (300, -5) gives 240 and 240.
void TeinteSaturationSousPoint(TPoint APoint, uint16_t& ATeinte, uint16_t& ASaturation) {
  ATeinte = static_cast<uint16_t>(std::clamp(APoint.X, 0, 240));
  ASaturation = static_cast<uint16_t>(240 - std::clamp(APoint.Y, 0, 240));
}

int TCouleursPerso::IndexDe(TColor ACouleur) const {
  const auto it = std::ranges::find(FCouleurs, ACouleur);
  return it == FCouleurs.end() ? -1 : static_cast<int>(it - FCouleurs.begin());
}

void TCouleursPerso::Charger(const TStrings& ALignes) {
  const int nombre = std::min(ALignes.Count(), kNombreCouleursPerso);
  // FProchaine advances only when a colour is stored, so duplicates leave no gap: new colours A,
  // A, B take two consecutive entries. An unreadable line counts as white and is skipped if white
  // is already in the table.
  for (int i = 0; i < nombre && FProchaine < kNombreCouleursPerso; ++i) {
    const TColor couleur = LireCouleurPerso(ALignes.Strings(i));
    if (IndexDe(couleur) >= 0) continue;
    FCouleurs[static_cast<size_t>(FProchaine++)] = couleur;
  }
}

int TCouleursPerso::Ajouter(TColor ACouleur) {
  if (const int deja = IndexDe(ACouleur); deja >= 0) return deja;
  // White stands for a free entry, and the first one is used. Once none is left, the last entry is
  // replaced, so adding two new colours to a full table keeps only the second.
  int index = IndexDe(clWhite);
  if (index < 0) index = kNombreCouleursPerso - 1;
  FCouleurs[static_cast<size_t>(index)] = ACouleur;
  return index;
}

void TCouleursPerso::Ecrire(TStrings& ALignes) const {
  ALignes.Clear();
  // Every entry is written, white ones included, so the list has one line per entry.
  for (int i = 0; i < kNombreCouleursPerso; ++i) ALignes.Add(LigneCouleurPerso(i, FCouleurs[static_cast<size_t>(i)]));
}

// The name before the equals sign must not be empty but is not otherwise checked; the order of the
// lines decides the entry. The "$" prefix makes the rest hexadecimal: ColorA=00000010 gives 16.
TColor LireCouleurPerso(StringView ALigne) {
  const size_t egal = ALigne.find(u'=');
  if (egal == StringView::npos || egal == 0) return clWhite;
  int32_t valeur = 0;
  if (!TryStrToInt(String(u"$") + String(ALigne.substr(egal + 1)), valeur)) return clWhite;
  return valeur;
}

// The index selects the letter: 2 with 0x102030 gives ColorC=00102030. Letters run out after index
// 25.
String LigneCouleurPerso(int AIndex, TColor ACouleur) {
  return Format(u"Color%s=%.8x", {static_cast<char16_t>(u'A' + AIndex), ACouleur});
}

// The key is changed in place: "c" becomes "C", while "g" becomes 0, which tells a VCL key press
// handler's caller to drop it.
bool FiltrerToucheHexa(char16_t& AKey) {
  if (AKey >= u'a' && AKey <= u'f') AKey = static_cast<char16_t>(AKey - u'a' + u'A');
  if ((AKey >= u'0' && AKey <= u'9') || (AKey >= u'A' && AKey <= u'F')) return true;
  AKey = 0;
  return false;
}

// The digits follow TColor order, so FF0000 is blue, not red. ACouleur keeps its value when the
// text cannot be read.
bool LireCouleurHexa(StringView ATexte, TColor& ACouleur) {
  int32_t valeur = 0;
  if (!TryStrToInt(String(u"$") + String(ATexte), valeur)) return false;
  ACouleur = valeur;
  return true;
}

// Six digits is a minimum, filled with zeros: 0x12 gives 000012, which LireCouleurHexa reads back
// as the same colour.
String TexteCouleurHexa(TColor ACouleur) { return Format(u"%.6x", {ACouleur}); }

}  // namespace orv
