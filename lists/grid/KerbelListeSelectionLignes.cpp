// The direct calls on the grid's selection of data rows (1-based, kept
// sorted): reading it, selecting and deselecting rows, selecting all,
// scrolling the selection into view. A data interface that follows the
// selection hears of every change, in the order the rows change.
#include <cstdint>
#include <vector>

#include "lists/grid/KerbelListe.h"

namespace orv {

namespace {

bool SuitSelection(IInterfaceurListe* AInterfaceur) { return AInterfaceur && AInterfaceur->SuitSelection(); }

}  // namespace

// AIndex counts from 1. Zero is free to mean "no such entry" because data rows start at 1 as well.
uint32_t TKerbelListe::LigneSelectionnee(int32_t AIndex) const {
  if (AIndex <= 0 || AIndex > static_cast<int32_t>(FSelection.Count())) return 0;
  return FSelection.Elements()[static_cast<size_t>(AIndex) - 1];
}

bool TKerbelListe::EstLigneSelectionnee(uint32_t ALigne) const {
  return FSelection.Count() != 0 && FSelection.Contient(ALigne);
}

// Adds one row to the selection without clearing the others. The result is true only if the row
// was not yet selected, but the current row moves there in both cases.
bool TKerbelListe::SelectionnerLigne(uint32_t ALigne) {
  // A row number beyond the grid is refused before it is turned into a row.
  const int64_t ligne = int64_t{ALigne} + FFixedRows - 1;
  // Zero would fall on the last fixed row. With 2 fixed rows in a grid of 10, rows 1 to 8 pass,
  // while 9 gives grid row 10 and is refused.
  if (ALigne == 0 || ligne >= FRowCount) return false;
  const TListCoord cellule{0, static_cast<int32_t>(ligne)};
  if (!AutoriserSelection(cellule, false)) return false;
  const bool ajoutee = FSelection.Ajouter(ALigne);
  if (ajoutee && SuitSelection(FInterfaceurListe.get())) FInterfaceurListe->AjouterSelection(ALigne);
  SetCurrent(FCurrent.X, cellule.Y);
  return ajoutee;
}

bool TKerbelListe::DeselectionnerLigne(uint32_t ALigne) {
  const bool retiree = FSelection.Enlever(ALigne);
  if (retiree && SuitSelection(FInterfaceurListe.get())) FInterfaceurListe->RetirerSelection(ALigne);
  return retiree;
}

// The interface is emptied first, hears of each row through SelectionnerLigne, then receives the
// final set. Zero and negative numbers are skipped, and the current row ends on the last row
// accepted.
void TKerbelListe::SetLignesSelectionnees(const std::vector<int32_t>& ALignes) {
  FSelection.Vider();
  if (SuitSelection(FInterfaceurListe.get())) FInterfaceurListe->AffecterSelection(nullptr);
  for (int32_t ligne : ALignes)
    if (ligne > 0) SelectionnerLigne(static_cast<uint32_t>(ligne));
  if (SuitSelection(FInterfaceurListe.get())) {
    const std::vector<uint32_t> lignes = LignesSelection();
    FInterfaceurListe->AffecterSelection(&lignes);
  }
  Invalidate();
}

// Rows are filtered by AutoriserSelection, cells by the kind the panel gives them; without a panel
// every cell is taken.
void TKerbelListe::SelectionnerTout() {
  if (FZiZOptions.Contient(SansSelection) || !FZiZOptions.Contient(AvecMultiSelec)) return;
  FSelection.Vider();
  FSelectionCellules.Vider();
  if (FOptions.Contient(goCellSelect)) {
    for (int32_t r = FFixedRows; r < FRowCount; ++r)
      for (int32_t c = 0; c < FColCount; ++c) {
        const TListCoord cellule{c, r};
        const TypeCellSelectKind genre = FListePanneau ? FListePanneau->SurTypeSelection(cellule) : ctkCell;
        if (genre == ctkCol || genre == ctkCell) FSelectionCellules.Ajouter(cellule);
      }
  } else {
    for (int32_t r = FFixedRows; r < FRowCount; ++r)
      if (AutoriserSelection(TListCoord{FFixedCols, r}, true))
        FSelection.Ajouter(static_cast<uint32_t>(r - FFixedRows + 1));
  }
  // The sets were filled directly, so the interface gets a single message here instead of one for
  // each row.
  if (SuitSelection(FInterfaceurListe.get())) {
    const std::vector<uint32_t> lignes = LignesSelection();
    FInterfaceurListe->AffecterSelection(&lignes);
  }
  if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
}

// Empties the rows only; selected cells and the repaint are left to the caller. The interface is
// told even if no row was selected.
void TKerbelListe::DeselectionnerTout() {
  if (SuitSelection(FInterfaceurListe.get())) FInterfaceurListe->AffecterSelection(nullptr);
  FSelection.Vider();
}

void TKerbelListe::AnnulerSelection() {
  // The selection model's own emptying (rows and cells) until it comes with
  // the keyboard and mouse selection.
  DeselectionnerTout();
  FSelectionCellules.Vider();
  Invalidate();
  // The current row goes just above the first data row, which is -1 in a grid without fixed rows.
  FCurrent = TListCoord{FCurrent.X, FFixedRows - 1};
}

// Scrolls only when no selected row is completely visible. With 1 fixed row, grid rows 10 to 20 in
// view and data rows 3 and 15 selected, row 15 is enough to leave the view alone.
void TKerbelListe::MontrerSelection() {
  if (FSelection.Count() == 0) return;
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  const int32_t derniere = info.GetIndexRow(plTopFixedCenter, vComplete);
  for (uint32_t ligne : FSelection.Elements()) {
    const int64_t r = int64_t{ligne} + FFixedRows - 1;
    if (r >= FTopLeft.Y && r <= derniere) return;
  }
  // The set is sorted, so its first element is the topmost selected row; the left column is kept
  // to avoid a sideways scroll.
  ClampInView(TListCoord{FTopLeft.X, static_cast<int32_t>(FSelection.Elements()[0]) + FFixedRows - 1});
}

// The same rule on both axes: one cell must be in view by row and by column, otherwise the first
// selected cell is brought in.
void TKerbelListe::MontrerCellulesSelectionnees() {
  if (FSelectionCellules.EstVide()) return;
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  const int32_t derniereLigne = info.GetIndexRow(plTopFixedCenter, vComplete);
  const int32_t derniereColonne = info.GetIndexCol(pcLeftCenter, vComplete);
  for (const TListCoord& c : FSelectionCellules.Cellules())
    if (c.Y >= FTopLeft.Y && c.Y <= derniereLigne && c.X >= FTopLeft.X && c.X <= derniereColonne) return;
  ClampInView(FSelectionCellules[0]);
}

}  // namespace orv
