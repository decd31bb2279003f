// What the grid gives its statistics: the cells of a column collected into
// the kept records and whole columns selected.

#include "lists/grid/KerbelListe.h"

#include <algorithm>

namespace orv {

// Leaves one record per grid row, so a record's index is its row number. A column out of range
// returns before the clearing and keeps the previous records.
void TKerbelListe::CollecterInfosColonne(int32_t ACol, bool ADeInfosCell, TypeInfoCellExport AGenre) {
  if (ACol < 0 || ACol >= FColCount) return;
  FInfosCellsMemorisees.clear();
  // A collection already recording cell information is reused as it is.
  const bool creer = !(FCanvasExportCSV && FCanvasExportCSV->FModeExport == meCalcInfoCell);
  // Releases the collection only if this call created it, even on an exception; a reused one stays
  // with whoever opened it.
  struct Fin {
    TKerbelListe& Liste;
    bool Creee;
    ~Fin() {
      if (Creee) Liste.LibererCanvasExport();
    }
  };
  TCanvasExportCSV& canvas = creer ? CreerCanvasExport(ADeInfosCell ? meCalcInfoCell : meInfosCell) : *FCanvasExportCSV;
  Fin fin{*this, creer};
  TParcoursDonneesPanneau parcours(FListePanneau);
  // A negative count turned into size_t would ask for a huge reservation.
  FInfosCellsMemorisees.reserve(static_cast<size_t>(std::max(0, FRowCount)));
  for (int32_t ligne = 0; ligne < FRowCount; ++ligne) {
    const TListCoord cellule{ACol, ligne};
    canvas.PrepareNextCellExportCSV(CellRect(ACol, ligne, true));
    if (ligne < FFixedRows) {
      // An empty record holds the place of a fixed row and keeps the indexes aligned.
      FInfosCellsMemorisees.emplace_back();
      continue;
    }
    parcours.Visiter(cellule);
    TypeInfosCell infos;
    String texte;
    InfosCelluleExport(infos, texte, cellule, AGenre);
    FInfosCellsMemorisees.push_back(std::move(infos));
  }
}

// Collects a column once and keeps the result on it; the cells are read again only when
// FStatInfosCell is empty. False means the column is not displayed.
bool TKerbelListe::ValeursColonneStatistiques(TAbstractInfoColonne& AColonne) {
  const int32_t col = FColonnesAffichees.IndexOf(&AColonne);
  if (col < 0) return false;
  if (AColonne.FStatInfosCell.empty()) {
    CollecterInfosColonne(col, true);
    // A copy, because the shared records are cleared at the next collection.
    AColonne.FStatInfosCell = FInfosCellsMemorisees;
    AColonne.FStatTypeCell = TypeCelluleMajoritaire(AColonne.FStatInfosCell);
  }
  return true;
}

void TKerbelListe::SelectionnerColonne(int32_t ACol, bool ASelectionner) {
  if (ACol < 0 || ACol >= FColonnesAffichees.Count()) return;
  TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
  if (!colonne || colonne->Selected == ASelectionner) return;
  if (ASelectionner) {
    // Every data row, hidden ones too: the column is selected as a whole.
    for (int32_t ligne = FFixedRows; ligne < FRowCount; ++ligne) FSelectionCellules.Ajouter(TListCoord{ACol, ligne});
  } else {
    // Removes the cells of this column that were chosen one by one, too.
    FSelectionCellules.RetirerSi([ACol](const TListCoord& AC) { return AC.X == ACol; });
  }
  colonne->Selected = ASelectionner;
}

// A single selected column is enough to empty the whole cell selection; with none, the selected
// cells stay.
void TKerbelListe::DeselectionnerColonnes() {
  for (int32_t i = 0; i < FColonnesAffichees.Count(); ++i) {
    TAbstractInfoColonne* colonne = GetInfoColonneAffichee(i);
    if (colonne && colonne->Selected) {
      FSelectionCellules.Vider();
      colonne->Selected = false;
    }
  }
}

void TKerbelListe::SelectionnerColonneSeule(int32_t ACol) {
  FSelectionCellules.Vider();
  DeselectionnerTout();
  // Must come before the selection: SelectionnerColonne does nothing on a column still marked as
  // selected.
  DeselectionnerColonnes();
  SelectionnerColonne(ACol, true);
  if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
}

}  // namespace orv
