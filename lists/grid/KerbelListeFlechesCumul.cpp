// The arrow and the buttons of a grouped row: the arrow's look says whether
// the group is open, can be opened, is under the mouse or was just opened
// from the keyboard; the buttons are pictograms after the arrow.
#include <array>

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/properties/PiktFontCodes.h"
#include "lists/grid/KerbelListe.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// The arrow's fixed greys, the same in both themes.
constexpr TColor kGrisFonce = 0x776E6B;
constexpr TColor kGrisTresFonce = 0x4B4B4B;
constexpr TColor kGrisTraitGrise = 0xC5C5C5;
constexpr TColor kGrisFondGrise = 0xDCDBD9;
constexpr TColor kBlanc = 0xFFFFFF;

// A button type without its own case still gets the plus glyph, so the caller has a character to
// draw.
char16_t GlypheBoutonCumul(TypeBoutonCumul ABouton) {
  switch (ABouton) {
    case bcPlus: return char16_t(C_icon_plus);
  }
  return char16_t(C_icon_plus);
}

}  // namespace

// Draws the arrow and returns the strip from its left edge to the start of the text. The strip
// keeps its width when no arrow is drawn, so texts of one level stay aligned. A title row has no
// arrow and returns a strip of width 0.
TRect TKerbelListe::DessinerFlecheCumul(TCanvas& ACanvas, uint32_t AArticle, const TRect& ARect,
                                        const TypeInfoCumul& AInfo, TListZiZDrawState AEtat, bool ASurvol) {
  int32_t gauche = IndentationCumul(AInfo, true);
  if (AInfo.DessinCumul == dcTitre) return Rect(gauche, ARect.Top, gauche, ARect.Bottom);
  const int32_t debutTexte = DebutTexteCumul(AInfo);

  // With children, the group's own state decides. Without them the arrow is hidden or greyed by
  // GestionFlecheSansFils, and it is hidden at the deepest level whatever that setting says.
  bool montree = true, deploye = false, grisee = false;
  if (AvecEnfants(AArticle)) {
    deploye = AInfo.FEstDeploye;
    grisee = !AInfo.EstDeployable();
  } else if (AInfo.GestionFlecheSansFils == gfssInvisible || AInfo.FLevel >= AInfo.FLevelMax) {
    montree = false;
  } else {
    grisee = AInfo.GestionFlecheSansFils == gfssGrisee;
  }
  if (!montree) return Rect(gauche, ARect.Top, debutTexte, ARect.Bottom);

  const bool selectionnee = AEtat.Contient(gdSelected);
  // The first state that holds wins: mouse, then open, then greyed, then selected. A greyed arrow
  // on a selected row therefore keeps its greys.
  TColor stylo, pinceau;
  if (ASurvol) {
    stylo = kBlanc;
    pinceau = FCouleurFlecheSurvol;
  } else if (deploye) {
    // An open arrow has a very dark fill, so its outline turns white where the row's background
    // calls for white text.
    const bool texteBlanc =
        ChoisirCouleurTexteContrastee(CouleurFondCumul(AEtat, AInfo.FLevel, AInfo.FLevelMax)) == clWhite;
    stylo = selectionnee || texteBlanc ? kBlanc : kGrisFonce;
    pinceau = kGrisTresFonce;
  } else if (grisee) {
    stylo = kGrisTraitGrise;
    pinceau = kGrisFondGrise;
  } else if (selectionnee) {
    stylo = kBlanc;
    pinceau = kGrisFonce;
  } else {
    stylo = kGrisFonce;
    pinceau = kBlanc;
  }

  int32_t taille = TailleFleche(deploye);
  const int32_t h0 = FTailleZero.cy;
  // A row with room for a text line and two margins centres the arrow in the square at its top, a
  // lower row in its own height. With a square of 11 and an arrow of 8 the offset is (11 - 8) / 2
  // = 1.
  const int32_t decalage =
      ARect.Height() >= h0 + 2 * MargeCellule() ? (TailleCarre() - taille) / 2 : (ARect.Height() - taille) / 2;
  // The row just opened or closed from the keyboard, when its own
  // selection does not show where the current cell is.
  if (FDeploiementClavier && Focused() && FCurrent.Y >= FFixedRows && FCurrent.Y < FRowCount &&
      !FSelection.Contient(static_cast<uint32_t>(FCurrent.Y - FFixedRows + 1)) &&
      !AInfo.OptionsCumul.Contient(ocSelectionnable)) {
    uint32_t article = 0;
    if (ArticleDeLigne(FCurrent.Y, article) && article == AArticle) {
      stylo = GetCouleurBleue();
      pinceau = GetCouleurBleue(true);
      // Two pixels to the left and four more in size keep the middle in place: 8 wide from 20
      // becomes 12 wide from 18, both centred on 24. The returned strip starts at the shifted edge
      // too.
      gauche -= 2;
      taille += 4;
    }
  }
  ACanvas.Pen().SetWidth(1);
  DessinerTriangle(ACanvas, gauche, ARect.Top + decalage, taille, deploye ? otrCoin : otrDroite, stylo, pinceau);
  return Rect(gauche, ARect.Top, debutTexte, ARect.Bottom);
}

// Returns the width the buttons take, ending after the last one plus two spacings, or a strip of
// width 0 without buttons. Each left edge comes from GaucheBoutonCumul, and the buttons are drawn
// here in their state without the mouse.
TRect TKerbelListe::DessinerBoutonsCumul(const TRect& ARect, const TypeInfoCumul& AInfo, TListZiZDrawState AEtat) {
  if (AInfo.BoutonsCumul.empty()) return Rect(ARect.Left, ARect.Top, ARect.Left, ARect.Bottom);
  const int32_t taille = TailleBoutonCumul();
  int32_t fin = ARect.Left;
  for (size_t i = 0; i < AInfo.BoutonsCumul.size(); ++i) {
    const int32_t gauche = GaucheBoutonCumul(AInfo, static_cast<int32_t>(i));
    DessinerBoutonCumul(GetCanvasDessin(), Rect(gauche, ARect.Top, gauche + taille, ARect.Bottom), AInfo, AEtat,
                        AInfo.BoutonsCumul[i], false);
    fin = gauche + taille;
  }
  return Rect(ARect.Left, ARect.Top, fin + EspaceTitre() + EspaceElements(), ARect.Bottom);
}

void TKerbelListe::DessinerBoutonCumul(TCanvas& ACanvas, const TRect& ARect, const TypeInfoCumul&,
                                       TListZiZDrawState AEtat, TypeBoutonCumul ABouton, bool ASurvol) {
  if (!ACanvas.HandleAllocated()) return;
  const String glyphe(1, GlypheBoutonCumul(ABouton));
  TDebuggerListeImage::TracePiktFontChar(glyphe);
  TFont& police = ACanvas.Font();
  // Name, colour, height, style and brush are read before the first change, because the canvas is
  // shared with the rest of the cell.
  const String nom = police.Name();
  const TColor couleurAvant = police.Color();
  const int32_t hauteurAvant = police.Height();
  const TFontStyles styleAvant = police.Style();
  const TBrushStyle brosseAvant = ACanvas.Brush().Style();
  police.SetName(u"Pikt-Font");
  police.SetHeight(ARect.Width());
  police.SetStyle({});
  const TColor couleur = ASurvol ? FJeuxCouleurs.CouleurFoncee : TColor(kGrisTresFonce);
  // Measured after the font is set, since the sizes depend on it. A glyph 12 wide in a box of 16
  // starts 2 pixels in.
  const int32_t x = ARect.Left + (ARect.Width() - ACanvas.TextWidth(glyphe)) / 2;
  const int32_t y = ARect.Top + (ARect.Height() - ACanvas.TextHeight(glyphe)) / 2;
  // With a solid brush each TextOut would fill its background and wipe out the copies written
  // before it.
  ACanvas.Brush().SetStyle(bsClear);
  if (ASurvol || AEtat.Contient(gdSelected)) {
    // The halo is the glyph written eight times, one pixel off in each direction, in a colour that
    // contrasts with the glyph's. The glyph itself must come last to lie on top.
    police.SetColor(ChoisirCouleurTexteContrastee(couleur));
    static constexpr std::array<TPoint, 8> kHalo{TPoint{-1, -1}, TPoint{0, -1}, TPoint{1, -1}, TPoint{-1, 0},
                                                 TPoint{1, 0},   TPoint{-1, 1}, TPoint{0, 1},  TPoint{1, 1}};
    for (const TPoint& d : kHalo) ACanvas.TextOut(x + d.X, y + d.Y, glyphe);
  }
  police.SetColor(couleur);
  ACanvas.TextOut(x, y, glyphe);
  // The cell's font comes back as it was.
  police.SetName(nom);
  police.SetHeight(hauteurAvant);
  police.SetStyle(styleAvant);
  police.SetColor(couleurAvant);
  ACanvas.Brush().SetStyle(brosseAvant);
}

}  // namespace orv
