// What the grid shows of its state besides its cells: a mark on the left
// column of each row holding selected cells, the drop-down list its combo
// boxes share, the panel's toast taken off.
#include <algorithm>
#include <set>

#include "lists/grid/KerbelListe.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/Dpi.h"

namespace orv {

namespace {

constexpr uint8_t kOpaciteMarque = 30;

}  // namespace

void TKerbelListe::DessinerBarresSelection() {
  if (FZiZOptions.Contient(SansSelection) || FSelectionCellules.Count() == 0) return;
  if (FListePanneau && FListePanneau->ModeTableur()) return;
  std::set<int32_t> lignes;
  for (const TListCoord& c : FSelectionCellules.Cellules()) lignes.insert(c.Y);
  const TypeCellSelectKind genre = FOptions.Contient(goCellSelect) ? ctkCell : ctkRow;
  const int32_t colonne = FFixedCols > 0 ? FFixedCols - 1 : FTopLeft.X;
  const int32_t e = std::max(1, AdapterAuDPIEcran(2));
  TCanvas& canvas = GetCanvasDessin();
  for (const int32_t ligne : lignes) {
    TRect r = RectColonneGauche(ligne);
    // A row out of sight has no mark to draw.
    if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
    if (FListePanneau) FListePanneau->SurSelectionRectPerso(TListCoord{colonne, ligne}, genre, srdLeftColFixedDraw, r);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    DessinerRectTransparent(canvas, kOpaciteMarque, r, clNone, FCouleurSelection);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FCouleurSelection);
    canvas.FillRect(Rect(r.Right - e, r.Top, r.Right, r.Bottom));
  }
  canvas.Brush().SetStyle(bsClear);
}

bool TKerbelListe::ListeDeroulanteVisible() const {
  return FLiaisonListeDeroulante && FLiaisonListeDeroulante->DroppedDown();
}

void TKerbelListe::FermerListeDeroulante() {
  if (FLiaisonListeDeroulante) FLiaisonListeDeroulante->Hide();
}

void TKerbelListe::MasquerToast() {
  if (!FListePanneau || !FListePanneau->FermerToast()) return;
  RafraichirEcran();
  if (CanFocus()) SetFocus();
}

}  // namespace orv
