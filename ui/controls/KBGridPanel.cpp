/*
 * Grid panel that sums the sizes of the columns and rows an item spans, turns them into a client
 * rectangle, and can frame that rectangle for each control in the grid. Paint lets the skinned
 * base draw first, then asks RectangleCellule for each item's rectangle, which takes its origin
 * from CellRect and its extent from TailleCellules.
 */
#include "ui/controls/KBGridPanel.h"

#include <algorithm>

#include "ui/drawing/GestionCouleurs.h"

namespace orv {

TKBCustomGridPanel::TKBCustomGridPanel(TComponent* AOwner) : TPanneauSkinne<TCustomGridPanel>(AOwner) {
  SetColor(GetCouleurFond());
}

void TKBCustomGridPanel::SetDrawBorders(bool AValue) {
  FDrawBorders = AValue;
  Invalidate();
}

TPoint TKBCustomGridPanel::TailleCellules(const TControlItem* AItem) {
  if (!AItem) return TPoint{0, 0};
  TCellCollection& colonnes = ColumnCollection();
  TCellCollection& lignes = RowCollection();
  TPoint taille{0, 0};
  // A span running past the grid is cut at the last column: column 1 with span 3 in a grid of 3
  // gives min(3, 2) = 2, so columns 1 and 2 are summed.
  const int derniereColonne = std::min(AItem->Column() + AItem->ColumnSpan() - 1, colonnes.Count() - 1);
  for (int i = AItem->Column(); i <= derniereColonne; ++i) taille.X += colonnes.Items(i).Size();
  const int derniereLigne = std::min(AItem->Row() + AItem->RowSpan() - 1, lignes.Count() - 1);
  for (int j = AItem->Row(); j <= derniereLigne; ++j) taille.Y += lignes.Items(j).Size();
  return taille;
}

TRect TKBCustomGridPanel::RectangleCellule(const TControlItem* AItem) {
  if (!AItem || AItem->Column() >= ColumnCollection().Count() || AItem->Row() >= RowCollection().Count())
    return TRect{};
  if (ColumnCollection().Items(AItem->Column()).Value() == 0 || RowCollection().Items(AItem->Row()).Value() == 0)
    return TRect{};
  HandleNeeded();
  const TRect cellule = CellRect(AItem->Column(), AItem->Row());
  const TPoint taille = TailleCellules(AItem);
  TRect r{cellule.Left, cellule.Top, cellule.Left + taille.X, cellule.Top + taille.Y};
  // With cells side by side, a cell from 100 to 150 becomes 99 to 150, and pixel 99 is also the
  // last one of the left neighbour's frame.
  if (AItem->Column() > 0 && r.Left < r.Right) --r.Left;
  if (AItem->Row() > 0 && r.Top < r.Bottom) --r.Top;
  return r;
}

void TKBCustomGridPanel::Paint() {
  TPanneauSkinne<TCustomGridPanel>::Paint();
  if (!FDrawBorders) return;
  Canvas().Brush().SetColor(GetCouleurBordure());
  Canvas().Brush().SetStyle(bsSolid);
  for (int i = 0; i < ControlCollection().Count(); ++i) {
    const TRect r = RectangleCellule(&ControlCollection().Items(i));
    if (r.Width() > 0 && r.Height() > 0) Canvas().FrameRect(r);
  }
}

}  // namespace orv
