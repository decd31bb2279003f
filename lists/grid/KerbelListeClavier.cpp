// The grid's keys: the current cell moved by the arrows, the page keys, Home
// and End (Shift extends the selection, Ctrl jumps to the corners), grouped
// rows collapsed, expanded and walked with Left and Right, Delete asking to
// delete the selection and Escape giving up a pending creation. The panel
// hears each key first.
#include <algorithm>
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// Escape calls the panel's SelectionChangee only while FActionSouris holds this value; otherwise
// the key does nothing here.
constexpr uint8_t kActionCreationClavier = 4;

// Home and End are left out: with Shift they still extend the selection through
// SelectionnerAuClavier, but KeyDown does not touch FEtatSouris or the panel's statistics for
// them.
bool EstDeplacementEtendu(Word AKey) {
  switch (AKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
  }
}

}  // namespace

// Refused rows are skipped: from row 4, with 5 and 6 refused, the cell lands on 7. When no row
// below is accepted the cell is left as it was, and KeyDown then sees no move.
bool TKerbelListe::LigneSuivante(TListCoord& ACellule) {
  for (int32_t ligne = ACellule.Y + 1; ligne < FRowCount; ++ligne)
    if (AutoriserSelection(TListCoord{ACellule.X, ligne}, false)) {
      ACellule.Y = ligne;
      return true;
    }
  return false;
}

// The loop stops short of the first data row, which is handled after it. With one fixed row and
// the cell on row 4, rows 3 and 2 are tested in the loop and row 1 below. The cell may therefore
// have moved although the result is false.
bool TKerbelListe::LignePrecedente(TListCoord& ACellule) {
  int32_t ligne = ACellule.Y - 1;
  for (; ligne > FFixedRows; --ligne)
    if (AutoriserSelection(TListCoord{ACellule.X, ligne}, false)) {
      ACellule.Y = ligne;
      return true;
    }
  // The first data row is reached without being tested: the move goes there
  // (selected or not, the caller decides), unless nothing shows it.
  if (ligne < FFixedRows || ligne >= FRowCount) return false;
  const bool trouvee = AutoriserSelection(TListCoord{ACellule.X, ligne}, false);
  if (GetHauteurLigne(ligne) > 0) ACellule.Y = ligne;
  return trouvee;
}

// Null without a panel or without a sort, so the result must be tested before use.
TAbstractInfoColonne* TKerbelListe::ColonneTriee() const {
  if (!FListePanneau || FListePanneau->NombreTris() <= 0) return nullptr;
  return GetInfoColonne(FListePanneau->NumeroColonneTri(1));
}

// The repaint is asked for only if the mark was set, so ordinary keys cost none. KeyDown clears
// the mark at each key and NaviguerCumul sets it again.
void TKerbelListe::EffacerRepereClavier() {
  if (!FRepereClavier) return;
  FRepereClavier = false;
  Invalidate();
}

// Right first expands a collapsed row, and once it is open goes to its first child; Left first
// collapses, then goes to the parent. True means the key concerned a grouped list, not that the
// cell moved: a move shows only in ANouvelle.Y.
bool TKerbelListe::NaviguerCumul(bool ADeployer, TListCoord& ANouvelle) {
  uint32_t article = 0;
  if (!FInterfaceurListe || !FInterfaceurListe->AvecRegroupement() || !ArticleDeLigne(FCurrent.Y, article, true))
    return false;
  FRepereClavier = true;
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  // Only a row whose state differs from the one asked for is toggled. ANouvelle is then left
  // alone, so the same key press never both toggles and moves.
  if (InfosCumulLigne(FCurrent.Y, cumul, infos) && cumul.EstDeployable() && cumul.FEstDeploye != ADeployer) {
    bool conserver = false;
    std::vector<uint32_t> lignes;
    FInterfaceurListe->Deployer(article, ADeployer, conserver, lignes);
    Invalidate();
    return true;
  }
  uint32_t cible = 0;
  if (ADeployer) {
    std::vector<uint32_t> enfants;
    FInterfaceurListe->GetEnfants(enfants, article, true, true);
    if (!enfants.empty()) cible = enfants.front();
  } else {
    cible = FInterfaceurListe->GetParent(article);
  }
  // Article 0 stands for none: a row without children, or without a parent, keeps the current cell
  // where it is.
  if (cible == 0) return true;
  // The article's grid row: the display index answers where it is shown.
  for (int32_t ligne = FFixedRows; ligne < FRowCount; ++ligne) {
    uint32_t a = 0;
    // If no row shows the target, the loop runs out and ANouvelle keeps its row.
    if (ArticleDeLigne(ligne, a) && a == cible) {
      ANouvelle.Y = ligne;
      break;
    }
  }
  return true;
}

// A cell outside the page becomes the new top or left one. With 10 rows per page and row 5 on top,
// rows 5 to 14 need no scrolling, while row 15 asks for 15 as the top, which the limit below may
// lower.
void TKerbelListe::GarderVisible(const TListCoord& ANouvelle, TListCoord& ANouveauHaut, const TListCoord& APage) {
  if (ANouvelle.X < ANouveauHaut.X || ANouvelle.X > ANouveauHaut.X + APage.X) ANouveauHaut.X = ANouvelle.X;
  if (ANouvelle.Y < ANouveauHaut.Y || ANouvelle.Y > ANouveauHaut.Y + APage.Y - 1) ANouveauHaut.Y = ANouvelle.Y;
  if (ANouveauHaut == FTopLeft) return;
  // Never past the top-left that still shows the last cell whole.
  const TListCoord maximum = CalcMaxTopLeft();
  // The inner max keeps the bounds in order when the maximum falls below the fixed part;
  // std::clamp is undefined if its low bound exceeds its high one.
  ANouveauHaut.X = std::clamp(ANouveauHaut.X, FFixedCols, std::max(FFixedCols, maximum.X));
  ANouveauHaut.Y = std::clamp(ANouveauHaut.Y, FFixedRows, std::max(FFixedRows, maximum.Y));
  if (ANouveauHaut != FTopLeft) MoveTopLeft(ANouveauHaut.X, ANouveauHaut.Y);
}

// In cell mode Shift always starts the block from the first selected cell, so it can grow and
// shrink around that anchor. With nothing selected yet there is no anchor, and Shift selects like
// a plain key.
void TKerbelListe::SelectionnerAuClavier(const TListCoord& ANouvelle, TShiftState AShift) {
  ChoisirGenreSelection(ANouvelle);
  const bool etendre = FZiZOptions.Contient(AvecMultiSelec) && AShift.Contient(ssShift);
  if (FOptions.Contient(goCellSelect)) {
    if (etendre && !FSelectionCellules.EstVide())
      SelectionnerBlocCellules(FSelectionCellules[0], ANouvelle);
    else
      SelectionnerCelluleSeule(ANouvelle);
  } else if (etendre && FSelection.Count() != 0) {
    SelectionnerPlageLignes(ANouvelle);
  } else {
    SelectionnerLigneSeule(ANouvelle);
  }
}

// AKey is a reference handed to the base class and the panel before the grid reads it, so the
// switches act on whatever value they leave. It is set to 0 when the key is refused or has moved
// the selection.
void TKerbelListe::KeyDown(Word& AKey, TShiftState AShift) {
  FShiftClavier = AShift;
  TCustomControl::KeyDown(AKey, AShift);
  EffacerRepereClavier();
  if (FListePanneau) FListePanneau->RelaisToucheGrille(AKey, AShift);
  // Past this test there is at least one data row, which the row clamp further down relies on.
  if (!ModificationAutorisee(AKey, AShift) || FRowCount <= FFixedRows) {
    AKey = 0;
    return;
  }
  if (AKey == VK_CONTROL && FListePanneau && FListePanneau->SurbrillanceCtrl()) return;

  // All moves are worked out on copies; the grid's own current cell changes only in SetCurrent at
  // the end.
  TListCoord nouvelle = FCurrent;
  TListCoord nouveauHaut = FTopLeft;
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  const TListCoord page = VisibleCounts(info);
  if (AShift.Contient(ssShift) && EstDeplacementEtendu(AKey)) {
    FEtatSouris = 5;
    if (FListePanneau) FListePanneau->ReinitialiserEtatStatistiques();
  }
  const bool modeCellule = FOptions.Contient(goCellSelect);
  if (!AShift.Contient(ssCtrl)) {
    switch (AKey) {
      case VK_UP:
        if (nouvelle.Y > FFixedRows) LignePrecedente(nouvelle);
        break;
      case VK_DOWN:
        if (nouvelle.Y < FRowCount - 1) LigneSuivante(nouvelle);
        break;
      // With one fixed row and 10 rows per page, row 25 goes to 15, while row 10 goes to the first
      // data row, 1.
      case VK_PRIOR: nouvelle.Y = FFixedRows + page.Y - 1 < nouvelle.Y ? nouvelle.Y - page.Y : FFixedRows; break;
      case VK_NEXT: nouvelle.Y = nouvelle.Y < FRowCount - 1 - page.Y ? nouvelle.Y + page.Y : FRowCount - 1; break;
      case VK_HOME:
        if (modeCellule)
          nouvelle.X = FFixedCols;
        else
          nouvelle.Y = FFixedRows;
        break;
      case VK_END:
        if (modeCellule)
          nouvelle.X = FColCount - 1;
        else
          nouvelle.Y = FRowCount - 1;
        break;
      case VK_LEFT:
      case VK_RIGHT:
        if (!modeCellule) {
          NaviguerCumul(AKey == VK_RIGHT, nouvelle);
        } else if (FStructPaint.FNbRowsVisible > 0 && FStructPaint.FNBColsVisible > 0) {
          // The span of the current cell as the last paint drew it.
          int32_t premiere = FCurrent.X;
          int32_t derniere = FCurrent.X;
          const TMetaInfosCell* cellule = GetMetaInfosCellOrigine(FCurrent);
          if (cellule && cellule->FLeftCol >= 0) {
            premiere = cellule->FLeftCol;
            derniere = std::max(cellule->FLeftCol, cellule->FRightCol);
          }
          // Leaving a merged cell steps over its whole span: from one covering columns 2 to 4,
          // Right goes to 5 and Left to 1.
          nouvelle.X = std::clamp(AKey == VK_LEFT ? premiere - 1 : derniere + 1, 0, FColCount - 1);
        }
        break;
      case VK_ESCAPE:
        if ((FZiZOptions.Contient(AvecCreation) || FZiZOptions.Contient(AvecModification)) &&
            FActionSouris == kActionCreationClavier && FListePanneau)
          FListePanneau->SelectionChangee();
        break;
      case VK_DELETE:
        // Asked of the panel; the key goes on to whoever else handles it.
        SupprimerSelection();
        return;
      default: break;
    }
  } else {
    switch (AKey) {
      case VK_HOME: nouvelle = TListCoord{FFixedCols, FFixedRows}; break;
      case VK_END: nouvelle = TListCoord{FColCount - 1, FRowCount - 1}; break;
      case VK_PRIOR: nouvelle.Y = FTopLeft.Y; break;
      // The max keeps the target from falling above the first scrolled row.
      case VK_NEXT: nouvelle.Y = std::max(FTopLeft.Y, info.FTabIndexRow[plTopFixedCenter][vComplete]); break;
      default: break;
    }
  }

  if (nouvelle == FCurrent) return;
  nouvelle.X = std::clamp(nouvelle.X, 0, std::max(0, FColCount - 1));
  nouvelle.Y = std::clamp(nouvelle.Y, FFixedRows, FRowCount - 1);
  // Tested again because clamping may have brought the target back to the current cell.
  if (nouvelle == FCurrent) return;

  if (!AutoriserSelection(nouvelle, true)) {
    // A row that cannot be selected is reached without selecting it.
    if (!FZiZOptions.Contient(SansSelection)) {
      GarderVisible(nouvelle, nouveauHaut, page);
      // The column stays the current one and the view returns to the first scrolling column. The
      // key is not cleared on this path.
      if (FTopLeft.X != FFixedCols) MoveTopLeft(FFixedCols, FTopLeft.Y);
      SetCurrent(FCurrent.X, nouvelle.Y);
      Invalidate();
    }
  } else {
    ReinitialiserSaisieRapide();
    // The selection is made while FCurrent still holds the old cell; SetCurrent comes last.
    SelectionnerAuClavier(nouvelle, AShift);
    GarderVisible(nouvelle, nouveauHaut, page);
    SetCurrent(nouvelle.X, nouvelle.Y);
    AKey = 0;
  }
  if (CanFocus() && !Focused()) DonnerFocus(this);
}

}  // namespace orv
