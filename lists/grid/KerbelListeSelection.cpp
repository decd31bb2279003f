// What the user selects: whole rows (row mode) or cells (cell mode), by a
// click, a range from the anchor, a block of cells, whole columns. A data
// interface that follows the selection hears of each change of the row set
// as a whole; the panel hears of every operation, changed or not. Every
// operation builds the new selection in one pass, so that ranges over a
// hundred thousand rows stay linear.
#include <algorithm>
#include <vector>

#include "lists/grid/KerbelListe.h"

namespace orv {

namespace {

// A null interface answers false, so the callers may use the pointer straight after this test
// without checking it again.
bool SuitLaSelection(IInterfaceurListe* AInterfaceur) { return AInterfaceur && AInterfaceur->SuitSelection(); }

}  // namespace

// Replaces the row set as a whole. The column and cell selections are dropped, the grid repainted
// and the panel told even when the row set turns out unchanged; the current cell is left for the
// caller to move.
void TKerbelListe::DefinirSelection(const TypeEnsemble<uint32_t>& ASelection) {
  // Rows hidden (height 0) cannot stay selected.
  TypeEnsemble<uint32_t> nouvelle;
  for (uint32_t ligne : ASelection.Elements()) {
    // Data rows count from 1 below the fixed rows: with 2 fixed rows, data row 1 is grid row 2.
    // The sum is made in 64 bits so that a large row number cannot wrap before the range test that
    // guards the height lookup.
    const int64_t r = int64_t{ligne} + FFixedRows - 1;
    if (r >= 0 && r < FRowCount && GetHauteurLigne(static_cast<int32_t>(r)) == 0) continue;
    nouvelle.Ajouter(ligne);  // ascending: appended
  }
  // The comparison is made after hidden rows are filtered out, so a request that differs only by
  // hidden rows does not reach the interface.
  if (!(nouvelle == FSelection)) {
    FSelection = nouvelle;
    if (SuitLaSelection(FInterfaceurListe.get())) {
      if (FSelection.Count() == 0) {
        // An empty selection is sent as a null pointer, not as an empty list.
        FInterfaceurListe->AffecterSelection(nullptr);
      } else {
        const std::vector<uint32_t> lignes = TableauSelection();
        FInterfaceurListe->AffecterSelection(&lignes);
      }
    }
  }
  DeselectionnerColonnes();
  FSelectionCellules.Vider();
  Invalidate();
  if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
}

// A refused row leaves the selection as it was. The range anchor is not moved here;
// SelectionnerPlageLignes repairs it when it no longer belongs to the selection.
void TKerbelListe::SelectionnerLigneSeule(const TListCoord& ACellule) {
  if (ACellule.Y < FFixedRows || !AutoriserSelection(ACellule, true)) return;
  DefinirSelection(TypeEnsemble<uint32_t>{static_cast<uint32_t>(ACellule.Y - FFixedRows + 1)});
  SetCurrent(ACellule.X, ACellule.Y);
}

// Replaces the selection by the rows between the anchor and the given cell, in either direction.
// It needs a selection to start from and does nothing when there is none.
void TKerbelListe::SelectionnerPlageLignes(const TListCoord& ACellule) {
  if (FSelection.Count() == 0 || ACellule.Y < FFixedRows) return;
  const auto ligne = static_cast<uint32_t>(ACellule.Y - FFixedRows + 1);
  // An anchor left over from an earlier selection gives way to the topmost selected row. With
  // anchor 3 and only row 8 selected, a range to row 10 starts at 8 and gives 8 to 10.
  if (FAncreSelection == 0 || !FSelection.Contient(FAncreSelection)) FAncreSelection = FSelection.Elements()[0];
  const uint32_t bas = std::min(FAncreSelection, ligne);
  const uint32_t haut = std::max(FAncreSelection, ligne);
  TypeEnsemble<uint32_t> plage;
  // Each row is asked for separately, so refused rows leave gaps in the range instead of
  // cancelling it.
  for (uint32_t d = bas; d <= haut; ++d)
    if (AutoriserSelection(TListCoord{ACellule.X, static_cast<int32_t>(int64_t{d} + FFixedRows - 1)}, true))
      plage.Ajouter(d);
  if (plage == FSelection) return;
  // The anchor stays put, so the next range pivots on it: with anchor 5 and rows 5 to 9 selected,
  // a range to row 2 gives 2 to 5.
  DefinirSelection(plage);
  if (FListePanneau && !FListePanneau->ModeTableur()) FListePanneau->SurRequeteSelectionBloc();
}

// The row and column selections go before the cell is checked, so a refused cell still ends them,
// while the selected cells stay.
void TKerbelListe::SelectionnerCelluleSeule(const TListCoord& ACellule) {
  DeselectionnerTout();
  DeselectionnerColonnes();
  const TListCoord cellule = PremiereCelluleEtendue(ACellule);
  const int32_t premiere = FZiZOptions.Contient(AvecSelectionFixedCol) ? 0 : FFixedCols;
  if (cellule.X < premiere || cellule.Y < FFixedRows || !AutoriserSelection(cellule, true)) return;
  // Nothing is rebuilt when this cell is already the only one selected.
  if (FSelectionCellules.Count() > 1 || !FSelectionCellules.Contient(cellule)) {
    FSelectionCellules.Vider();
    FSelectionCellules.Ajouter(cellule);
  }
  SetCurrent(cellule.X, cellule.Y);
  Invalidate();
  if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
}

// Selects the rectangle between two corners given in any order. A negative coordinate is refused
// before anything is deselected.
void TKerbelListe::SelectionnerBlocCellules(const TListCoord& AAncre, const TListCoord& AFin) {
  if (AAncre.X < 0 || AAncre.Y < 0 || AFin.X < 0 || AFin.Y < 0) return;
  DeselectionnerTout();
  DeselectionnerColonnes();
  // Visited from the anchor's side, so that its corner comes first.
  const int32_t pasX = AFin.X < AAncre.X ? -1 : 1;
  const int32_t pasY = AFin.Y < AAncre.Y ? -1 : 1;
  TGridCellsSelection bloc;
  // The exit tests stand at the end of both loops so that the last column and row are included
  // whichever way the steps go. From (4,7) to (2,6) the visit is (4,7), (4,6), (3,7), (3,6),
  // (2,7), (2,6).
  for (int32_t x = AAncre.X;; x += pasX) {
    for (int32_t y = AAncre.Y;; y += pasY) {
      const TListCoord cellule = PremiereCelluleEtendue(TListCoord{x, y});
      // Several positions may lead to the same first cell, which must enter the block only once.
      if (!bloc.Contient(cellule) && AutoriserSelection(cellule, true)) bloc.Ajouter(cellule);
      if (y == AFin.Y) break;
    }
    if (x == AFin.X) break;
  }
  if (bloc.Cellules() == FSelectionCellules.Cellules()) return;
  FSelectionCellules = std::move(bloc);
  Invalidate();
  if (FListePanneau) {
    FListePanneau->ActualiserAffichageSelection();
    if (!FListePanneau->ModeTableur()) FListePanneau->SurRequeteSelectionBloc();
  }
}

// The bounds may come in either order: 5 and 2 select columns 2 to 5. Columns outside them are
// passed false, so the call replaces an earlier column choice instead of adding to it.
void TKerbelListe::SelectionnerColonnes(int32_t ADe, int32_t AA) {
  DeselectionnerTout();
  const int32_t bas = std::min(ADe, AA), haut = std::max(ADe, AA);
  for (int32_t i = 0; i < FColonnesAffichees.Count(); ++i) SelectionnerColonne(i, i >= bas && i <= haut);
  Invalidate();
  if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
}

// Turns a click and its modifier keys into one of the operations above, by row or by cell. False
// means the click fell on a fixed part that cannot be selected; true means it was handled, even if
// the selection did not change.
bool TKerbelListe::SelectionnerAuClic(const TListCoord& ACellule, TShiftState AShift) {
  if ((ACellule.X < FFixedCols && !FZiZOptions.Contient(AvecSelectionFixedCol)) || ACellule.Y < FFixedRows)
    return false;
  SetCurrent(ACellule.X, ACellule.Y);
  const bool multiple = FZiZOptions.Contient(AvecMultiSelec);
  if (!FOptions.Contient(goCellSelect)) {
    const auto ligne = static_cast<uint32_t>(ACellule.Y - FFixedRows + 1);
    const bool selectionnee = FSelection.Contient(ligne);
    if (AShift.Contient(ssShift) && multiple) {
      SelectionnerPlageLignes(ACellule);
    } else if (AShift.Contient(ssCtrl)) {
      // Without multiple selection Ctrl can only take a row out.
      if (!multiple && !selectionnee) return true;
      FActionSouris = 0;
      TypeEnsemble<uint32_t> copie;
      if (selectionnee) {
        copie = FSelection;
        copie.Enlever(ligne);
      } else {
        // A refused row leaves the copy empty, and the union below then gives back the present
        // selection. An accepted row 3 added to {2, 5} gives {2, 3, 5} and becomes the anchor.
        if (AutoriserSelection(ACellule, true)) {
          copie.Ajouter(ligne);
          FAncreSelection = ligne;
        }
        copie.Union(copie, FSelection);
      }
      DefinirSelection(copie);
    } else if (!(FZiZOptions.Contient(AvecDragMulti) && selectionnee)) {
      // Not reached with AvecDragMulti when the row is already selected, so that pressing on one
      // row of a group does not reduce the selection to it.
      SelectionnerLigneSeule(ACellule);
    }
    return true;
  }
  if (!multiple) {
    if (AShift.Contient(ssCtrl)) {
      // Without multiple selection, Ctrl empties the cell selection whichever cell was clicked.
      FSelectionCellules.Vider();
      Invalidate();
      if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
    } else {
      SelectionnerCelluleSeule(ACellule);
    }
    return true;
  }
  const TListCoord cellule = PremiereCelluleEtendue(ACellule);
  if (AShift.Contient(ssShift)) {
    // The first selected cell serves as the anchor, which is why SelectionnerBlocCellules starts
    // from that corner; with no cell selected, Shift acts as a plain click.
    if (!FSelectionCellules.EstVide())
      SelectionnerBlocCellules(FSelectionCellules[0], cellule);
    else
      SelectionnerCelluleSeule(cellule);
  } else if (AShift.Contient(ssCtrl)) {
    if (FSelectionCellules.Contient(cellule))
      FSelectionCellules.Retirer(cellule);
    else if (AutoriserSelection(cellule, true))
      FSelectionCellules.Ajouter(cellule);
    else
      return true;
    Invalidate();
    if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
  } else if (!(FZiZOptions.Contient(AvecDragMulti) && FSelectionCellules.Contient(cellule))) {
    SelectionnerCelluleSeule(cellule);
  }
  return true;
}

// Adds the rows to those already selected, without asking AutoriserSelection, telling the
// interface or the panel, or repainting.
void TKerbelListe::ChargerSelection(const std::vector<uint32_t>& ALignes) {
  FSelection.AjouterTableau(std::span<const uint32_t>(ALignes));
}

// Works only in ModeTableur. An empty cell selection still sends an empty list, so the panel hears
// of that too.
void TKerbelListe::ActualiserStatistiques() {
  if (!FListePanneau || !FListePanneau->ModeTableur()) return;
  std::vector<TypeInfosCell> cellules;
  cellules.reserve(static_cast<size_t>(FSelectionCellules.Count()));
  for (const TListCoord& c : FSelectionCellules.Cellules()) {
    TypeInfosCell infos;
    String texte;
    // Only the cell records are passed on; the text returned beside them is dropped.
    InfosCelluleExport(infos, texte, c, iceStat);
    cellules.push_back(std::move(infos));
  }
  FListePanneau->StatistiquesSelection(cellules);
}

// The panel may switch between row and cell mode for this cell. Any answer other than ctkCell or
// ctkRow keeps the present mode, and SelectionnerAuClic reads that option to pick its branch.
void TKerbelListe::ChoisirGenreSelection(const TListCoord& ACellule) {
  if (!FListePanneau) return;
  const TypeCellSelectKind depart = FOptions.Contient(goCellSelect) ? ctkCell : ctkRow;
  const TypeCellSelectKind genre = FListePanneau->SurGenreSelection(ACellule, depart);
  if (genre == ctkCell)
    FOptions.Inclure(goCellSelect);
  else if (genre == ctkRow)
    FOptions.Exclure(goCellSelect);
}

}  // namespace orv
