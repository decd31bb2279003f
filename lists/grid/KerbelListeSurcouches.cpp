// What the grid draws over its cells: the creation row's caption and plus
// sign, the double highlight frame, the frame of the cell being edited, the
// HTML-debug buttons of the HTML cells, and the feedback shown straight on
// the window while a row or a column is resized or moved (gone at the next
// paint, or erased from the bitmap).
#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/properties/OptionsLibrairies.h"
#include "lists/grid/ControlesCellules.h"
#include "lists/grid/KerbelListe.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/DessinFormes.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

constexpr uint8_t kOpaciteRetour = 30;
// The bug pictogram of the HTML-debug buttons.
constexpr TypeCodeChar kPictoDebugHtml = 0xF188;
constexpr char16_t kPoliceCreation[] = u"Arial";

}  // namespace

// ---------------------------------------------------------------------------
// The HTML-debug buttons

void TKerbelListe::LibererBoutonsDebugHtml() { SupprimerControlesClasse(THtmlDebugButton::StaticClassType()); }

// Adds a button for each HTML document of the last paint, without removing those of an earlier
// call: that is the work of LibererBoutonsDebugHtml.
void TKerbelListe::PlacerBoutonsDebugHtml() {
  if (!OptionsLibrairies().debug) return;
  const int32_t taille = TailleCarre();
  for (THtmlDocument* document : FDocumentsHtmlPeints) {
    // A document without a rectangle gives no place for a button.
    if (!document || document->Rects().empty()) continue;
    auto bouton = CreerControleDessine<THtmlDebugButton>(this, &FBitmap->Canvas(), &CanvasFenetre(), false, crDefault);
    bouton->FName = u"DebugHtml";
    bouton->FHint = RS_HintSourceHtmlCellule;
    // The button holds the bare pointer, which OnShowSourceButtonClick uses at the click, so it
    // must not outlive the document.
    bouton->FHtmlDoc = document;
    bouton->FOnClick = [this](TDrawControl& ABouton) { OnShowSourceButtonClick(ABouton); };
    bouton->SetPicto(TypeInfoChar::CreateBasic(kPictoDebugHtml, clNone, efsNormal, rNormal), taille, taille);
    bouton->SetColors(TCtrlColors::CreateMulti(0x0000FF, 0xFFFFFF, clNone, 0));
    // Ownership passes to the grid here and bouton is empty afterwards; the rest goes through the
    // pointer that comes back.
    auto* place = static_cast<THtmlDebugButton*>(EnregistrerControle(std::move(bouton), dckInnerCells));
    place->SetVisible(true);
    const TRect& boite = document->Rects().front();
    place->SetPosition(TPoint{boite.Left, boite.Top});
    // The cells' controls are already drawn: this one is drawn now, over its cell.
    place->DrawOn(false, FTailleZero);
  }
}

// ---------------------------------------------------------------------------
// The creation row

void TKerbelListe::SetLibellesCreation(StringView ACourt, StringView ALong) {
  FLibelleCreationCourt = String(ACourt);
  FLibelleCreationLong = String(ALong);
  Invalidate();
}

// The index is not checked here: DebutColonneCreation answers 0 for one outside the grid.
void TKerbelListe::SetColonneCreation(int32_t AColonne) {
  FColonneCreation = AColonne;
  Invalidate();
}

// Gives the left edge of the creation area, and 0, the grid's own edge, whenever the column cannot
// be placed.
int32_t TKerbelListe::DebutColonneCreation() {
  // With a check column, creation columns 0 and 1 both start right after it.
  if (FAvecColonneCoche && FColonneCreation < 2) return GetLargeurColonneAffichee(0) + FListLineWidth;
  const TypeStructPaint& s = FStructPaint;
  const int32_t debutDefilees = s.FCadranMatrice.GetLimite(cmHorzNormal, lDebut);
  if (FColonneCreation < 1 || FColonneCreation > FColCount - 1 || debutDefilees < 0) return 0;
  // The matrix column that shows it; a scrolled column left of the view
  // counts as the first one shown.
  int32_t c = FColonneCreation;
  // With one fixed column and the view starting at column 4, column 6 is matrix column 1 + 2 = 3.
  // Column 2, scrolled away to the left, gives 1.
  if (FColonneCreation >= FFixedCols) c = FFixedCols + std::max(0, FColonneCreation - FTopLeft.X);
  // A scrolled column beyond the right of the view has no cell in the matrix.
  if (c > s.FCadranMatrice.GetLimite(cmHorzNormal, lFin) && FColonneCreation >= FFixedCols) return 0;
  const TMetaInfosCell* cellule = s.Cellule(0, c);
  if (!cellule || !cellule->FInitialized) return 0;
  return cellule->FCellRect.Left;
}

// The creation row is the last fixed row, so without fixed rows there is none. Only the top and
// bottom come from the measured cell, since both sides are replaced at the end.
TRect TKerbelListe::RectLigneCreation(const TListZiZDrawInfo& ADrawInfo) {
  if (!FZiZOptions.Contient(AvecCreation) || FFixedRows <= 0) return TRect{};
  const int32_t ligne = FFixedRows - 1;
  TRect r;
  const int32_t l = LigneMatriceDeLigne(ligne);
  const TMetaInfosCell* premiere = l >= 0 ? FStructPaint.Cellule(l, 0) : nullptr;
  if (premiere && premiere->FInitialized)
    r = premiere->FCellRect;
  else
    r = CellRectInfo(std::max(FFixedCols, FTopLeft.X), ligne, ADrawInfo, true);
  r.Left = DebutColonneCreation();
  r.Right = ADrawInfo.ListBoundaryX;
  return r;
}

// The callers' canvas is not fully restored: the font gets its name back and an empty style, but
// keeps the size and colour set here.
void TKerbelListe::PeindreLigneCreation(const TRect& ARect) {
  if ((FLibelleCreationCourt.empty() && FLibelleCreationLong.empty()) || ARect.Height() <= 0) return;
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FCouleurLigneCreation);
  canvas.FillRect(ARect);
  // The line separates the area from the columns before it, so it is left out when the area starts
  // at the first column after any check column.
  if ((FAvecColonneCoche && FColonneCreation > 1) || (!FAvecColonneCoche && FColonneCreation > 0)) {
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(FCouleurLignes);
    canvas.MoveTo(ARect.Left, ARect.Top);
    canvas.LineTo(ARect.Left, ARect.Bottom);
  }
  TFont& police = canvas.Font();
  const String nomAvant = police.Name();
  police.SetName(kPoliceCreation);
  police.SetSize(TaillePoliceZoomee());
  police.SetStyle({});
  police.SetColor(GetCouleurTexte(Enabled()));
  // The long caption, when there is one, sets the height for both, so the text does not shift when
  // the short one is drawn.
  const String& mesure = FLibelleCreationLong.empty() ? FLibelleCreationCourt : FLibelleCreationLong;
  const int32_t hauteur = canvas.TextHeight(mesure);
  const int32_t haut = ARect.Top + (ARect.Height() - hauteur) / 2;
  int32_t x = ARect.Left + MargeCellule();
  {
    // The enclosing block destroys the GDI+ object before the canvas draws the caption with GDI.
    std::unique_ptr<TGPGraphics> g = CreerGraphicsGdiPlus(canvas);
    DessinerSignePlus(*g, canvas, FCouleurSignePlus, Rect(x, haut, x + hauteur, haut + hauteur));
  }
  // The sign is as wide as the text is high: for a height of 15 the caption starts 21 pixels on,
  // leaving a gap of 6.
  x += static_cast<int32_t>(std::trunc(1.4 * hauteur));
  const TRect zone{x, haut, ARect.Right, haut + hauteur};
  // The long caption is taken only if it is strictly narrower than the space left; otherwise the
  // short one is drawn.
  const bool longue = !FLibelleCreationLong.empty() && canvas.TextWidth(FLibelleCreationLong) < zone.Width();
  canvas.Brush().SetStyle(bsClear);
  DessinerTexteDansRect(canvas, zone, longue ? FLibelleCreationLong : FLibelleCreationCourt, atGauche, {}, {otUneLigne},
                        clNone);
  police.SetStyle({});
  police.SetName(nomAvant);
}

// ---------------------------------------------------------------------------
// Frames

void TKerbelListe::CadreSurbrillance(TCanvas& ACanvas, const TRect& ARect) {
  const TBrushStyle style = ACanvas.Brush().Style();
  // Rectangle fills its inside with the brush, so a solid one would cover the cell. The style is
  // put back at the end, the pen is not.
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.Pen().SetWidth(1);
  ACanvas.Pen().SetStyle(psSolid);
  // The frames lie outside the cell: for a left edge at 10 they are drawn from 9 down to 4.
  TRect r{ARect.Left - 1, ARect.Top - 1, ARect.Right + 1, ARect.Bottom + 1};
  // Highlight twice, white twice between, highlight twice again: each one pixel wider.
  const TColor couleurs[] = {FCouleurSurbrillance, FCouleurSurbrillance, clWhite, clWhite,
                             FCouleurSurbrillance, FCouleurSurbrillance};
  for (const TColor couleur : couleurs) {
    ACanvas.Pen().SetColor(couleur);
    ACanvas.Rectangle(r);
    r = TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
  }
  ACanvas.Brush().SetStyle(style);
}

// Outlines blocks rather than cells: a side is drawn only where the neighbour on that side is not
// selected.
void TKerbelListe::DessinerCadresSelection() {
  if (!FOptions.Contient(goCellSelect) || FSelectionCellules.Count() == 0) return;
  const TListZiZDrawInfo& d = FDrawInfo;
  const int32_t derniereCol = d.GetIndexCol(pcLeftCenter, vPartielle);
  const int32_t derniereLigne = d.GetIndexRow(plTopFixedCenter, vPartielle);
  if (derniereCol < 0 || derniereLigne < FFixedRows) return;
  const auto colonneVisible = [&](int32_t AC) {
    // The columns between the fixed ones and the first scrolled one are hidden, although their
    // indexes are below the last visible.
    return AC >= 0 && AC <= derniereCol && AC < FColCount && (AC < FFixedCols || AC >= FTopLeft.X);
  };
  const auto ligneVisible = [&](int32_t AL) {
    return AL >= FFixedRows && AL >= FTopLeft.Y && AL <= derniereLigne && AL < FRowCount;
  };
  const auto choisie = [this](int32_t AC, int32_t AL) { return FSelectionCellules.Contient(TListCoord{AC, AL}); };
  const int32_t e = std::max(1, AdapterAuDPIEcran(2));
  const int32_t lh = d.EffectiveHorzLineWidth, lv = d.EffectiveVertLineWidth;
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FCouleurSurbrillance);
  // Only the visible cells are visited: a selection of every row costs no
  // more than a screen of cells.
  for (int32_t ligne = std::max(FFixedRows, FTopLeft.Y); ligne <= derniereLigne && ligne < FRowCount; ++ligne) {
    if (GetHauteurLigne(ligne) <= 0) continue;
    for (int32_t col = 0; col <= derniereCol && col < FColCount; ++col) {
      if (!colonneVisible(col) || !choisie(col, ligne)) continue;
      const TRect r = CellRectInfo(col, ligne, d, true);
      if (r.Width() <= 0 || r.Height() <= 0) continue;
      // Along a side, the strip runs on over the line and the neighbour's
      // edge when that neighbour is selected and shown, so that a block's
      // outline has no gap at the lines nor at an inner corner.
      const int32_t gauche = colonneVisible(col - 1) && choisie(col - 1, ligne) ? r.Left - lh - e : r.Left;
      const int32_t droite = colonneVisible(col + 1) && choisie(col + 1, ligne) ? r.Right + lh + e : r.Right;
      const int32_t haut = ligneVisible(ligne - 1) && choisie(col, ligne - 1) ? r.Top - lv - e : r.Top;
      const int32_t bas = ligneVisible(ligne + 1) && choisie(col, ligne + 1) ? r.Bottom + lv + e : r.Bottom;
      // Only the selection counts here, not visibility: a block that continues out of view shows
      // no side where the view cuts it.
      if (!choisie(col, ligne - 1)) canvas.FillRect(Rect(gauche, r.Top, droite, r.Top + e));
      if (!choisie(col, ligne + 1)) canvas.FillRect(Rect(gauche, r.Bottom - e, droite, r.Bottom));
      if (!choisie(col - 1, ligne)) canvas.FillRect(Rect(r.Left, haut, r.Left + e, bas));
      if (!choisie(col + 1, ligne)) canvas.FillRect(Rect(r.Right - e, haut, r.Right, bas));
    }
  }
  canvas.Brush().SetStyle(bsClear);
}

void TKerbelListe::DessinerCadreEdition() {
  if (!FEditionEnCours || FCelluleEditee.X < 0 || FCelluleEditee.Y < 0) return;
  const int32_t epaisseur = std::max(1, AdapterAuDPIEcran(2));
  // The first rectangle recorded for the edit is preferred; the cell's own serves when none was.
  TRect r = FRectsEdition.empty() ? CellRect(FCelluleEditee.X, FCelluleEditee.Y, true) : FRectsEdition.front();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const int32_t haut = r.Top;
  r = TRect{r.Left - epaisseur, r.Top - epaisseur, std::min(ClientWidth(), r.Right + epaisseur), r.Bottom + epaisseur};
  // During a row creation the frame keeps the creation row's top.
  if ((FActionSouris & 4) != 0) r.Top = haut;
  // Keeps the frame from rising above the cell's top by more than its thickness when the recorded
  // rectangle starts higher.
  if (FCelluleEditee.Y >= FFixedRows)
    r.Top = std::max(r.Top, CellRect(FCelluleEditee.X, FCelluleEditee.Y, true).Top - epaisseur);
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(FCouleurSurbrillance);
  // One-pixel frames drawn inwards from the enlarged rectangle. With a thickness of 2 and a left
  // edge at 100 they fall on 98 and 99, and the cell itself stays uncovered.
  for (int32_t i = 0; i < epaisseur; ++i) {
    canvas.Rectangle(r);
    r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
}

// ---------------------------------------------------------------------------
// Feedback on the window

void TKerbelListe::DessinerRetourTaille() {
  TCanvas& canvas = GetCanvasControle();
  const TListZiZDrawInfo& d = FDrawInfo;
  if (FEtatSouris == 1) {
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(std::max(1, ValeurZoomee(2)));
    canvas.Pen().SetColor(FCouleurSurbrillance);
    canvas.MoveTo(0, FSizingPos);
    canvas.LineTo(d.ListBoundaryX, FSizingPos);
  } else if (FSizingIndex >= 0) {
    const TRect colonne = CellRectInfo(FSizingIndex, 0, d, false);
    // Covers the future width of the column, from its left edge to the mouse.
    const TRect r{colonne.Left, 0, FSizingPos, ClientHeight()};
    // With the mouse at or before the column's left edge there is no width to tint, and no handles
    // are drawn.
    if (r.Width() > 0) {
      DessinerRectTransparent(canvas, kOpaciteRetour, r, FCouleurSurbrillance, FCouleurSurbrillance);
      MesurerZero();
      const int32_t taille = FTailleZero.cy;
      const int32_t y = d.FixedBoundaryY;
      DessinerTriangleDansRect(canvas, TRect{FSizingPos - taille, y - taille, FSizingPos, y + taille}, taille,
                               otrGauche, 1, 2, FCouleurSurbrillance, clWhite);
      DessinerTriangleDansRect(canvas, TRect{FSizingPos + 1, y - taille, FSizingPos + 1 + taille, y + taille}, taille,
                               otrDroite, 0, 2, FCouleurSurbrillance, clWhite);
    }
    // Called even when r has no width or a negative one, so the handler must accept such a
    // rectangle.
    if (FSurDessinRedimensionnement) FSurDessinRedimensionnement(*this, canvas, FSizingIndex, r);
  }
  canvas.Pen().SetWidth(1);
  // Without this flag EffacerRetourVisuel would do nothing and the marks would stay on the window.
  FRetourVisuelDessine = true;
  PresenterFenetre();
}

void TKerbelListe::DessinerRetourDeplacement() {
  TCanvas& canvas = GetCanvasControle();
  const TListZiZDrawInfo& d = FDrawInfo;
  // Copied from the last painting and not from the window, so earlier feedback never gets into the
  // copy.
  TBitmap& peinture = *FBitmap;
  TRect cible;
  if (FEtatSouris == 3) {
    // The moved row's strip, from the last painting, at its new place.
    const TRect source = CellRectInfo(0, FMoveIndex, d, false);
    const TRect place = CellRectInfo(0, FMovePos, d, false);
    const int32_t largeur = std::min(ClientWidth(), peinture.Width());
    const TRect depuis{0, source.Top, largeur, source.Bottom};
    cible = TRect{0, place.Top, largeur, place.Top + source.Height()};
    // Only the moved row is shown at its target, over the row found there; the rows between do not
    // shift as the columns do.
    if (depuis.Height() > 0) canvas.CopyRect(cible, peinture.Canvas(), depuis);
  } else if (FEtatSouris == 4) {
    // The moved column at its new place, the columns between shifted by its width.
    const TRect source = CellRectInfo(FMoveIndex, 0, d, false);
    const TRect place = CellRectInfo(FMovePos, 0, d, false);
    const int32_t hauteur = std::min(ClientHeight(), peinture.Height());
    const int32_t largeur = source.Width() + d.EffectiveHorzLineWidth;
    const TRect depuis{source.Left, 0, source.Left + largeur, hauteur};
    if (FMovePos > FMoveIndex) {
      // Moving right, columns 80 wide with a line of 1: from 100 to a target ending at 342, the
      // strip 181 to 343 is copied to 100, and the moved column lands on 262 to 343.
      const TRect entre{source.Left + largeur, 0, place.Right + d.EffectiveHorzLineWidth, hauteur};
      canvas.CopyRect(TRect{source.Left, 0, source.Left + entre.Width(), hauteur}, peinture.Canvas(), entre);
      cible = TRect{entre.Right - largeur, 0, entre.Right, hauteur};
    } else {
      // Moving left, the other way round: from 262 to a target at 100, the strip 100 to 262 is
      // copied to 181, and the moved column takes 100 to 181.
      const TRect entre{place.Left, 0, source.Left, hauteur};
      canvas.CopyRect(TRect{place.Left + largeur, 0, place.Left + largeur + entre.Width(), hauteur}, peinture.Canvas(),
                      entre);
      cible = TRect{place.Left, 0, place.Left + largeur, hauteur};
    }
    if (depuis.Width() > 0) canvas.CopyRect(cible, peinture.Canvas(), depuis);
  } else {
    // In any other state nothing is drawn and the flag stays as it was.
    return;
  }
  DessinerRectTransparent(canvas, kOpaciteRetour, cible, FCouleurSurbrillance, FCouleurSurbrillance);
  FRetourVisuelDessine = true;
  PresenterFenetre();
}

// Does nothing when no feedback is on the window, so callers need not check first. MouseMove calls
// it before each new drawing, and the release before applying the result.
void TKerbelListe::EffacerRetourVisuel() {
  if (!FRetourVisuelDessine) return;
  FRetourVisuelDessine = false;
  EffacerSurcouche();
}

}  // namespace orv
