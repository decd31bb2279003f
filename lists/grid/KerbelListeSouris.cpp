// The grid's mouse: a press is offered in turn to the drawn controls, the
// sizing borders, the grouped rows, the editors, the selection and the row
// and column moves; a move with the left button held extends the selection
// or moves the sizing and moving feedback; the release applies the sizing or
// the move, narrows a selection kept for a drag, opens the link of a mail or
// link cell and asks for a sort when a title was clicked. The panel hears of
// every press, move and release through its relays.
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "foundation/logging/TraceSimple.h"
#include "lists/grid/KerbelListe.h"
#include "mail/OutilsAdresseMail.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/drawing/Liens.h"
#include "ui/html/NoeudHtml.h"

namespace orv {

namespace {

// AppuiSurCellule starts a cell edit only when this is false, so that a press with Shift, Ctrl or
// Alt goes on to the selection instead.
bool AvecModificateur(TShiftState AShift) {
  return AShift.Contient(ssShift) || AShift.Contient(ssCtrl) || AShift.Contient(ssAlt);
}

}  // namespace

// Tells a click from a drag for the whole mouse code. The test is strict on both axes: with a
// metric of 4 pixels, a shift of 3 is still a click and a shift of 4 is not.
bool TKerbelListe::DansZoneDoubleClic(int32_t AX, int32_t AY) const {
  // The pair -1, -1 stands for "no press point". Without this test a release at 1, 1 would lie two
  // pixels from that mark and pass for a click.
  if (FPointAppui.X == -1 && FPointAppui.Y == -1) return false;
  const int dpi = DPICourant();
  return std::abs(AX - FPointAppui.X) < GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
         std::abs(AY - FPointAppui.Y) < GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi);
}

// Starts a new press and answers whether the grid holds the focus in the end. MouseDown gives up
// the press on false, but ignores the answer when a drawn control takes the press.
bool TKerbelListe::PreparerAppui(int32_t AX, int32_t AY) {
  FTailleEnCours = false;
  FDeplacementEnCours = false;
  // During an edit the press point and the last dragged cell keep their values, so the click zone
  // is still measured from the earlier press.
  if (!FEditionEnCours) {
    ReinitialiserSaisieRapide();
    // No cell has been dragged over yet: DeplacementAvecBouton relies on this mark to note the
    // first cell without selecting a block.
    FDerniereCelluleGlissee = TListCoord{-1, -1};
    FPointAppui = TPoint{AX, AY};
  }
  if (CanFocus() && !Focused()) SetFocus();
  // The focus is read again rather than assumed, since asking for it does not prove it was
  // obtained.
  return Focused();
}

// Resets the controls of every list, not just the captured one, because the mouse may have crossed
// others since the press. Empty entries are skipped.
void TKerbelListe::RelacherControlesDessines() {
  for (const TListeControlesGrille& liste : FControlesDessines)
    for (const PtrControleDessine<TDrawControl>& controle : liste)
      if (controle) controle->ResetMouseState();
}

void TKerbelListe::PanneauAppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) {
  if (!FListePanneau) return;
  // The user's handler may fail: the press is over all the same.
  try {
    FListePanneau->AppuiSouris(AButton, AShift, AX, AY);
  } catch (const std::exception& e) {
    // Only exceptions derived from std::exception stop here, with a trace; the caller then goes on
    // as after a normal press.
    TTraceSimple::FormatterEtTracer(u"Affichage", u"Liste %s : erreur à l'appui de la souris : %s",
                                    {Name(), UTF8ToString(e.what())}, 1);
  }
}

// Each stage either ends the press with a return or leaves it to the next, so their order decides
// who wins when several could answer at one point.
void TKerbelListe::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  // A capture left by a press whose release never arrived would otherwise receive the moves of
  // this one.
  FControleCapture = nullptr;
  // Closing the panel's overlay does not use up the press: it continues below as on a bare grid.
  if (FListePanneau && FListePanneau->FermerSurcouchePanneau()) {
    Invalidate();
    if (CanFocus() && !Focused()) SetFocus();
  }
  const TPoint point{AX, AY};
  int32_t bord = 0, indiceBord = -1, positionBord = 0;
  // A bord of 0 means no border. 1 leads to a row height and 2 to a column width, and those two
  // values are copied as they are into FEtatSouris.
  CalcSizingState(AX, AY, bord, indiceBord, positionBord);
  // The drawn controls first, unless the press is on a sizing border.
  if (bord == 0 && !(FListePanneau && FListePanneau->ModeTableur())) {
    // The control uses up the press whatever the button, but is told of it only for the left one.
    if (TDrawControl* controle = ControleDessineEnPoint(point, ZonePoint(point))) {
      PreparerAppui(AX, AY);
      if (AButton == mbLeft) {
        controle->MouseDown(AShift, AX, AY);
        // A capturing control gets the later moves made over it with the left button held, and the
        // release even when it falls elsewhere.
        if (controle->CapturesMouse()) FControleCapture = controle;
      }
      return;
    }
    // An input of an HTML cell acts at the release.
    if (EntreeHtmlAuPoint(AX, AY)) return;
  }
  // When the incremental search is open and still empty, the press serves only to close it:
  // nothing is selected or edited.
  if (FListePanneau && FListePanneau->RechercheIncrementaleAffichee() && FListePanneau->RechercheIncrementaleVide()) {
    FListePanneau->FermerRechercheIncrementale();
    return;
  }
  ChoisirGenreSelection(CalcCoordFromPoint(AX, AY, FDrawInfo));
  if (FListePanneau) FListePanneau->AvantAppuiSouris(AButton, AShift, AX, AY);
  // Without the focus the press ends here. The panel has then had AvantAppuiSouris but gets no
  // AppuiSouris.
  if (!PreparerAppui(AX, AY)) return;
  FActionSouris = 0;
  // The fixed bands act on the double press, then the press still follows the ordinary path below.
  if (AShift.Contient(ssDouble) && ZonePoint(point) != 0) DoubleClicBandeFixe(point);
  if (AButton != mbLeft) {
    if (AButton == mbRight) {
      // A right press on a row or cell outside the selection selects it alone.
      const TListCoord cellule = CalcCoordFromPoint(AX, AY, FDrawInfo);
      // Selected rows are numbered from 1 after the fixed rows, not by grid index: with FFixedRows
      // at 2, grid row 5 is looked up as number 4.
      if (cellule.X >= 0 && cellule.Y >= FFixedRows) {
        if (FOptions.Contient(goCellSelect)) {
          if (!FSelectionCellules.Contient(cellule)) SelectionnerCelluleSeule(cellule);
        } else if (!FSelection.Contient(static_cast<uint32_t>(cellule.Y - FFixedRows + 1))) {
          SelectionnerLigneSeule(cellule);
        }
      }
    }
  } else if (bord == 1 || bord == 2) {
    // The moves and the release do the rest.
    FEtatSouris = static_cast<uint8_t>(bord);
    FSizingIndex = indiceBord;
    FSizingPos = positionBord;
    // The state is already 2 here, yet the release will change no width unless a move has raised
    // FTailleEnCours in between.
    if (bord == 2 && AShift.Contient(ssDouble)) DoubleClicBordColonne(AX, AY);
    // A press on a sizing border is not passed to the panel's AppuiSouris.
    return;
  } else if (!AppuiSurCellule(AButton, AShift, AX, AY)) {
    // False means that AppuiSurCellule has finished the press and made the panel's relay itself
    // where one is due; going on would relay it twice.
    return;
  }
  if (CanFocus() && !Focused()) SetFocus();
  PanneauAppuiSouris(AButton, AShift, AX, AY);
}

// Looks in the bottom rows first, then in the right columns, and acts on one cell at most. A
// bottom cell calls its column's double-click method, a right cell its edit procedure.
void TKerbelListe::DoubleClicBandeFixe(TPoint APoint) {
  if (!FListePanneau) return;
  TMetaInfosCell* cellule = nullptr;
  bool bas = false;
  if (FListePanneau->NombreLignesFixesBas() > 0) {
    cellule = GetMetaInfosCellSousPoint(APoint, cBottom);
    bas = cellule != nullptr;
  }
  if (!cellule && FListePanneau->NombreColonnesFixesDroite() > 0) {
    cellule = GetMetaInfosCellSousPoint(APoint, cRight);
    // The titles of the right columns are not edited.
    if (cellule && cellule->FPositionCell.Y < FFixedRows) cellule = nullptr;
  }
  // The bottom rows' caption over the leading columns is no column's cell.
  if (!cellule || !cellule->FInfoCol || cellule->FPositionCell.X < 0) return;
  // Read before the descriptor acts: the matrix may be filled again meanwhile.
  TAbstractInfoColonne& colonne = *cellule->FInfoCol;
  const TListCoord position = cellule->FPositionCell;
  // The destructor takes the edit mark away and asks for a repaint on each way out, including an
  // exception thrown by the column.
  struct Fin {
    TKerbelListe& Liste;
    ~Fin() {
      Liste.EffacerEdition();
      Liste.Invalidate();
    }
  };
  // This is the last read through cellule: from here on the code uses the copied position and the
  // column reference, which do not depend on the matrix.
  MarquerEditionRect(position, cellule->FCellRect);
  Fin fin{*this};
  if (bas) {
    // Bottom rows are numbered after the grid's own rows: with FRowCount at 100, a cell at Y 101
    // is bottom row 1.
    colonne.DoubleClickFixedBottomRow(position.X, position.Y - FRowCount);
  } else {
    // The call needs these two variables, but nothing reads them afterwards.
    TypeToucheDeValidation resultat = tvRetour;
    bool continuer = false;
    colonne.AppliquerProcedureEdition(position.X, position.Y, resultat, continuer);
    Invalidate();
  }
}

// Tries the check column, the group row, the edit, the selection, the creation row and the row and
// column moves in that order, the first match winning. True leaves the focus and the panel's relay
// to MouseDown; false says the press is over.
bool TKerbelListe::AppuiSurCellule(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) {
  const TListCoord cellule = CalcCoordFromPoint(AX, AY, FDrawInfo);
  // The zone is tested as a mask, so 3 is refused like 2, while zone 1, over the right fixed
  // columns, goes on.
  if (cellule.X < 0 || cellule.Y < 0 || (ZonePoint(TPoint{AX, AY}) & 2) != 0) {
    PanneauAppuiSouris(AButton, AShift, AX, AY);
    return false;
  }
  const bool doubleClic = AShift.Contient(ssDouble);
  // The creation row's cell in the check column is left out, so that a press there can still reach
  // the creation branch below.
  if (FAvecColonneCoche && cellule.X == 0 && !(FZiZOptions.Contient(AvecCreation) && EstLigneCreation(cellule)) &&
      EssayerEditionCoche(cellule))
    return false;
  // Whether the press matches the edit action of the cell's column.
  uint32_t article = 0;
  // For a row without an article the value stays 0, and the column is asked for its edit action
  // with 0.
  const bool avecArticle = cellule.Y >= FFixedRows && ArticleDeLigne(cellule.Y, article);
  // This value stands when the cell has no column descriptor: a double press then edits.
  bool actionEdition = doubleClic;
  if (TAbstractInfoColonne* colonne = GetInfoColonneAffichee(cellule.X)) {
    // The row is given counted from 1 after the fixed rows. With one fixed row, the title row is
    // passed as 0 and the first data row as 1.
    switch (colonne->GetActionEdition(avecArticle ? article : 0, cellule.Y - FFixedRows + 1)) {
      case aeDblClick: actionEdition = doubleClic; break;
      // The second press of a double click does not count, so one double click does not launch the
      // edit twice.
      case aeClick: actionEdition = !doubleClic; break;
      default: actionEdition = false;
    }
  }
  TypeInfoCumul cumul;
  // A group row reaches the general code further down only if it is selectable and the press is on
  // neither its button nor its arrow and asks for no edit.
  if (cellule.Y >= FFixedRows && GetInfoCumulLigne(cellule.Y, cumul)) {
    // The arrow acts at the release, in RelacherSelonEtat. Every branch below therefore keeps a
    // press on it from unfolding, editing or selecting.
    const bool surFleche = DansFlecheCumul(cellule.Y, AX);
    if (BoutonCumulEnX(cellule.Y, AX) >= 0) {
      // The button acts at the release.
      PanneauAppuiSouris(AButton, AShift, AX, AY);
      return false;
    }
    // An editable group is left out because its double press belongs to the edit branch that
    // follows.
    if (doubleClic && cumul.EstDeployable() && !cumul.OptionsCumul.Contient(ocEditable) && !surFleche) {
      DeployerLigneCumul(cellule.Y, !cumul.FEstDeploye);
      PanneauAppuiSouris(AButton, AShift, AX, AY);
      return false;
    }
    if (actionEdition && !surFleche) {
      // A group is edited either because it carries ocEditable, or because it sits at the deepest
      // level and is not drawn as a title.
      if ((cumul.DessinCumul != dcTitre && cumul.FLevel == cumul.FLevelMax) ||
          cumul.OptionsCumul.Contient(ocEditable)) {
        LancerEditionCellule(cellule);
        if (CanFocus() && !Focused()) SetFocus();
        PanneauAppuiSouris(AButton, AShift, AX, AY);
      }
      // The press is used up even when the group could not be edited; in that case the panel is
      // not told.
      return false;
    }
    if (!cumul.OptionsCumul.Contient(ocSelectionnable) || surFleche) {
      PanneauAppuiSouris(AButton, AShift, AX, AY);
      return false;
    }
  }
  // The selection is brought onto the cell before the edit starts. In row mode a row that is
  // already selected keeps the whole selection; in cell mode the cell always ends up alone.
  if (FZiZOptions.Contient(AvecModification) && FEditable && actionEdition && !AvecModificateur(AShift) &&
      cellule.Y >= FFixedRows) {
    if (FOptions.Contient(goCellSelect))
      SelectionnerCelluleSeule(cellule);
    else if (!FSelection.Contient(static_cast<uint32_t>(cellule.Y - FFixedRows + 1)))
      SelectionnerLigneSeule(cellule);
    LancerEditionCellule(cellule);
  } else if (SelectionnerAuClic(cellule, AShift)) {
    // An action is set only when SelectionnerAuClic accepted the press. Drag and drop wins over
    // deletion when both options are on.
    if (FZiZOptions.Contient(AvecDragDrop))
      FActionSouris = 64;
    else if (FEditable && FZiZOptions.Contient(AvecSuppression))
      FActionSouris = 8;
  } else if (EstLigneCreation(cellule) && FEditable && cellule.X >= FColonneCreation) {
    // Reached only once SelectionnerAuClic has refused the cell, as are the two moving branches
    // below.
    LancerCreationLigne(cellule);
  } else if (FOptions.Contient(goRowMoving) && cellule.X < FFixedCols && cellule.Y >= FFixedRows) {
    // State 3 is a row move, state 4 a column move. Source and target start equal, so a release
    // without any move changes nothing.
    FEtatSouris = 3;
    FMoveIndex = FMovePos = cellule.Y;
    Update();
    const TRect r = CellRectInfo(cellule.X, cellule.Y, FDrawInfo, false);
    const int32_t ligne = FDrawInfo.EffectiveVertLineWidth;
    // The row's band across the whole window, widened by its lines: a row from 40 to 60 with a
    // line of 1 gives 39 to 61.
    FRetourDeplacement = TRect{0, r.Top - ligne, ClientWidth(), r.Bottom + ligne};
  } else if (FOptions.Contient(goColMoving) && cellule.Y < FFixedRows && cellule.X >= FFixedCols &&
             (!FListePanneau || FListePanneau->SurAutoriserDeplacementColonne(cellule.X, cellule.X))) {
    // The panel was asked here with the column as its own target, which tells whether it may leave
    // at all. MouseMove asks again for each real target.
    FEtatSouris = 4;
    FMoveIndex = FMovePos = cellule.X;
    Update();
    const TRect r = CellRectInfo(cellule.X, cellule.Y, FDrawInfo, false);
    FRetourDeplacement = TRect{r.Left, 0, r.Right + FDrawInfo.EffectiveHorzLineWidth, ClientHeight()};
  }
  return true;
}

void TKerbelListe::MouseMove(TShiftState AShift, int AX, int AY) {
  if (Dragging()) return;
  const TPoint point{AX, AY};
  const TListCoord cellule = CalcCoordFromPoint(AX, AY, FDrawInfo);
  const int32_t zone = ZonePoint(point);
  // While a control holds the capture the grid does nothing with the moves: those off the control
  // are dropped, so they neither select nor start a drag.
  if (AShift.Contient(ssLeft) && FControleCapture) {
    int x = AX, y = AY;
    if (FControleCapture->HitTest(x, y)) {
      FControleCapture->MouseMove(AShift, x, y);
      DemarrerMinuterie(kMinuterieSurvol, 150);
      EffacerRetourVisuel();
    }
    return;
  }
  // Runs first because it may set FEtatSouris to 5, which shuts off both the start of a drag and
  // the HTML hover below.
  DeplacementAvecBouton(AShift, AX, AY, cellule);
  if (FEtatSouris == 0 && AShift.Contient(ssLeft) && !DansZoneDoubleClic(AX, AY) && !FOptions.Contient(goRangeSelect) &&
      zone == 0) {
    // The pressed cell's link shows the hand while the drag is weighed.
    const TListCoord appui = CalcCoordFromPoint(FPointAppui.X, FPointAppui.Y, FDrawInfo);
    TypeInfosCell infos;
    if (appui.X >= 0 && appui.Y >= FFixedRows &&
        InfosCelluleColonne(appui.X, appui.Y, CellRectInfo(appui.X, appui.Y, FDrawInfo, false), infos) &&
        (infos.FDrawCell == dwMail || infos.FDrawCell == dwLink))
      SetCursor(crHandPoint);
    if (EssayerDebutGlisser(AShift, AX, AY)) return;
  }
  // The return matters: the code further down would forget the link just found and take its hand
  // cursor away.
  if (FEtatSouris == 0 && SurvolDocumentsHtml(AX, AY, AShift)) return;
  if (FEtatSouris == 1 || FEtatSouris == 2) {
    const int dpi = DPICourant();
    // Only the axis of the sizing counts. For a column pressed at X 200 with a metric of 4,
    // nothing happens up to 203 and the sizing starts at 204, however far the mouse went
    // vertically.
    const bool sorti = FEtatSouris == 1 ? std::abs(AY - FPointAppui.Y) >= GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi)
                                        : std::abs(AX - FPointAppui.X) >= GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi);
    // Once started, the sizing goes on even if the mouse comes back next to the press point.
    if (FTailleEnCours || sorti) {
      FTailleEnCours = true;
      FSizingPos = FEtatSouris == 1 ? AY : AX;
      EffacerRetourVisuel();
      DessinerRetourTaille();
    }
  } else if (FEtatSouris == 3 || FEtatSouris == 4) {
    // A pointer outside the window counts as being on its edge. The inner max keeps the upper
    // bound from falling below 0 in an empty window, which std::clamp does not allow.
    const int32_t x = std::clamp(AX, 0, std::max(0, ClientWidth() - 1));
    const int32_t y = std::clamp(AY, 0, std::max(0, ClientHeight() - 1));
    const TListCoord sous = CalcCoordFromPoint(x, y, FDrawInfo);
    // A row may go to any data row. A column needs a column under the mouse and the panel's
    // consent to that target.
    const bool permis = FEtatSouris == 3 || !FListePanneau ||
                        (sous.X >= 0 && FListePanneau->SurAutoriserDeplacementColonne(FMoveIndex, sous.X));
    const int32_t cible = FEtatSouris == 3 ? sous.Y : sous.X;
    const bool horsDonnees = FEtatSouris == 3 ? cible < FFixedRows : cible < FFixedCols;
    // An unchanged target is not drawn again. The very first feedback passes even over the
    // starting place, because FDeplacementEnCours is still false.
    if (permis && !horsDonnees && !(cible == FMovePos && FDeplacementEnCours) && !DansZoneDoubleClic(AX, AY)) {
      // Selected cells are held as grid positions, which would point at other cells once the row
      // or column has moved.
      if (!FSelectionCellules.EstVide()) {
        FSelectionCellules.Vider();
        if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
      }
      FDeplacementEnCours = true;
      FMovePos = cible;
      EffacerRetourVisuel();
      DessinerRetourDeplacement();
    }
  }
  if (FNoeudLienSurvole) {
    FNoeudLienSurvole = nullptr;
    SetCursor(FCurseurNormal);
  }
  if (FListePanneau) FListePanneau->DeplacementSouris(AShift, AX, AY);
  ActualiserCurseurBord(AX, AY);
  SurvolSouris(AShift, AX, AY, zone);
}

// States 1 to 4 belong to a sizing or a move and rule this selection out. State 5, set here, lets
// the following moves extend it further.
void TKerbelListe::DeplacementAvecBouton(TShiftState AShift, int32_t AX, int32_t AY, const TListCoord& ACellule) {
  // Selection by dragging over rows or cells.
  if (!AShift.Contient(ssLeft) || !FOptions.Contient(goRangeSelect) || FEditionEnCours ||
      !FZiZOptions.Contient(AvecMultiSelec) || DansZoneDoubleClic(AX, AY) || ACellule.X < 0 ||
      ACellule.Y < FFixedRows || (FEtatSouris >= 1 && FEtatSouris <= 4))
    return;
  // In row mode only a change of row matters. The options for dragging rows take precedence, since
  // the same gesture would mean both things.
  if (!FOptions.Contient(goCellSelect)) {
    if (FZiZOptions.Contient(AvecDragMulti) || FZiZOptions.Contient(AvecDragDrop) ||
        ACellule.Y == FDerniereCelluleGlissee.Y)
      return;
    FDerniereCelluleGlissee = ACellule;
    if (FSelection.Count() != 0) SelectionnerPlageLignes(ACellule);
    FEtatSouris = 5;
    if (FListePanneau) FListePanneau->ReinitialiserEtatStatistiques();
    return;
  }
  // The first cell reached after the press is only noted.
  if (FDerniereCelluleGlissee != TListCoord{-1, -1} && FDerniereCelluleGlissee != ACellule) {
    // The first selected cell serves as the anchor: from column 2, row 5 to a mouse on column 4,
    // row 8, the block runs between those two corners.
    if (!FSelectionCellules.EstVide()) SelectionnerBlocCellules(FSelectionCellules[0], ACellule);
    // A state other than 0 also keeps the release away from the click branch, so ending a
    // selection opens no link.
    FEtatSouris = 5;
    if (FListePanneau) FListePanneau->ReinitialiserEtatStatistiques();
  }
  FDerniereCelluleGlissee = ACellule;
}

void TKerbelListe::Click() {
  TCustomControl::Click();
  if (FListePanneau) FListePanneau->ClicGrille();
}

void TKerbelListe::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  AbandonnerGlisserArme();
  // Worked out now because nettoyer forgets the press point, while the sort at the end still needs
  // the answer.
  const bool clic = DansZoneDoubleClic(AX, AY);
  // A title click asks for a sort unless it ended a sizing or a move.
  bool trier =
      !(FEtatSouris == 1 || FEtatSouris == 2) && !((FEtatSouris == 3 || FEtatSouris == 4) && FDeplacementEnCours);
  // Runs after a normal release and after an exception alike. It must not come before
  // RelacherSelonEtat, which reads the state, the press point and the capture that it clears.
  const auto nettoyer = [this] {
    FDoubleClicTraite = false;
    FEtatSouris = 0;
    OublierPointAppui();
    RelacherControlesDessines();
    FControleCapture = nullptr;
    // Removes the hand shown while a drag was being weighed, but leaves the one of a link still
    // hovered.
    if (Cursor() == crHandPoint && !FNoeudLienSurvole) SetCursor(FCurseurNormal);
  };
  try {
    bool relayer = true;
    RelacherSelonEtat(AButton, AShift, AX, AY, clic, relayer, trier);
    if (relayer && !FDoubleClicTraite && FListePanneau) FListePanneau->RelacheSouris(AButton, AShift, AX, AY);
  } catch (...) {
    nettoyer();
    throw;
  }
  nettoyer();
  ActualiserCurseurBord(AX, AY);
  // The sort comes after the cleaning, so whatever it sets off finds the mouse state at rest.
  if (trier && AButton == mbLeft && clic && FListePanneau && FListePanneau->NombreTris() > 0 &&
      AY < BasTitres(FDrawInfo))
    DemandeTriTitre(AX, AY);
}

// The two output flags arrive set by MouseUp and are only ever lowered here: ARelayer stops the
// panel's notice, ATrier the sort.
void TKerbelListe::RelacherSelonEtat(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY, bool AClic,
                                     bool& ARelayer, bool& ATrier) {
  const TPoint point{AX, AY};
  // In spreadsheet mode the release only refreshes the statistics. ATrier is left alone, so a
  // click on a title can still sort.
  if (FListePanneau && FListePanneau->ModeTableur()) {
    ActualiserStatistiques();
    ARelayer = false;
    return;
  }
  if (AClic) {
    if (TDrawControl* controle = ControleDessineEnPoint(point, ZonePoint(point))) {
      ClicControleDessine(*controle, AX, AY);
      ATrier = false;
      ARelayer = false;
      return;
    }
  }
  // The capturing control gets its release wherever the mouse is, provided it left the click zone.
  if (!AClic && FControleCapture && AButton == mbLeft) {
    FControleCapture->MouseUp(AShift, AX, AY);
    Invalidate();
    ATrier = false;
    ARelayer = false;
    return;
  }
  if (FEtatSouris == 1 || FEtatSouris == 2) {
    // A plain click on a border never started a sizing, so the size stays as it was.
    if (!FTailleEnCours || (FPointAppui.X == -1 && FPointAppui.Y == -1)) {
      ARelayer = false;
      return;
    }
    EffacerRetourVisuel();
    FinRedimensionnement();
  } else if (FEtatSouris == 3 || FEtatSouris == 4) {
    EffacerRetourVisuel();
    // Dropped back on its own place, the row or column only loses its feedback.
    if (FMoveIndex != FMovePos) FinDeplacement();
  } else if (FEtatSouris == 0) {
    const TListCoord cellule = CalcCoordFromPoint(AX, AY, FDrawInfo);
    if (ZonePoint(point) == 2) {
      ARelayer = false;
      return;
    }
    // The release ends a drag under way as a drop, and none of the click handling below applies.
    if (Dragging()) {
      EndDrag(true);
      ARelayer = false;
      return;
    }
    // A plain click narrows a selection the press kept for a drag.
    if (FZiZOptions.Contient(AvecMultiSelec) && FZiZOptions.Contient(AvecDragMulti) && !AShift.Contient(ssShift) &&
        !AShift.Contient(ssCtrl) && !FOptions.Contient(goRangeSelect) && AClic && AButton == mbLeft && cellule.X >= 0 &&
        cellule.Y >= 0) {
      if (FOptions.Contient(goCellSelect)) {
        if (!(FSelectionCellules.Count() == 1 && FSelectionCellules[0] == cellule)) SelectionnerCelluleSeule(cellule);
      } else if (!(FSelection.Count() == 1 && FSelection.Elements()[0] == uint32_t(cellule.Y - FFixedRows + 1))) {
        SelectionnerLigneSeule(cellule);
      }
    }
    // Raised when the group's arrow or button took the click, so that no link opens under it as
    // well.
    bool consomme = false;
    TypeInfoCumul cumul;
    if (AButton == mbLeft && AClic && cellule.Y >= FFixedRows && GetInfoCumulLigne(cellule.Y, cumul)) {
      if (cumul.EstDeployable() && DansFlecheCumul(cellule.Y, AX)) {
        DeployerLigneCumul(cellule.Y, !cumul.FEstDeploye);
        consomme = true;
      } else if (FListePanneau && FListePanneau->AvecClicBoutonCumul()) {
        const int32_t bouton = BoutonCumulEnX(cellule.Y, AX);
        if (bouton >= 0) {
          consomme = true;
          uint32_t article = 0;
          ArticleDeLigne(cellule.Y, article);
          MesurerZero();
          const int32_t h0 = FTailleZero.cy;
          const TRect ligne = CellRectInfo(cellule.X, cellule.Y, FDrawInfo, false);
          // A square as high as the measured digit, centred in the row and starting at the click:
          // a row at 100, 20 high, with a digit of 14, gives 103 to 117.
          const int32_t haut = ligne.Top + (ligne.Height() - h0) / 2;
          const TRect r{AX, haut, AX + h0, haut + h0};
          // The place of any earlier edit is cleared before the panel's handler runs.
          FCelluleEditee = TListCoord{-1, -1};
          FRectsEdition.clear();
          FListePanneau->SurClicBoutonCumul(article, bouton, r);
        }
      }
    }
    if (!consomme && AClic) {
      if (AButton != mbLeft) {
        RelacheDocumentsHtml(AX, AY, AButton, AShift);
      } else if (THtmlContent* lien = FNoeudLienSurvole ? LienHtmlAuPoint(AX, AY) : nullptr) {
        // The link found again under the mouse: the document may have been
        // read again since the move that showed the hand.
        FNoeudLienSurvole = lien;
        // The panel may lower this to keep the link closed, and that leaves no trace. A trace is
        // written only when OuvrirLienFiltre does not open it.
        bool executer = true;
        if (FListePanneau) FListePanneau->SurHtmlAvantNavigation(cellule.X, cellule.Y, *lien, executer);
        if (executer && !OuvrirLienFiltre(lien->URL()))
          TTraceSimple::FormatterEtTracer(u"Affichage", u"Liste %s : lien non ouvert : %s", {Name(), lien->URL()}, 1);
      } else if (!RelacheDocumentsHtml(AX, AY, AButton, AShift)) {
        // The cell's own mail or link is tried last, when no HTML document lies under the click.
        OuvrirLienCellule(cellule);
      }
    }
  }
}

// The new size is the distance from the start of the column or row, summed again from the current
// sizes, to the last mouse position.
void TKerbelListe::FinRedimensionnement() {
  const TListZiZDrawInfo& d = FDrawInfo;
  if (FEtatSouris == 2) {
    int32_t x0 = 0;
    if (FSizingIndex < FFixedCols) {
      for (int32_t i = 0; i < FSizingIndex; ++i) x0 += GetLargeurColonneAffichee(i) + d.EffectiveHorzLineWidth;
    } else {
      // A scrolled column is measured from the end of the fixed ones. With the boundary at 50,
      // first column 3, and columns 3 and 4 of 80 plus a line of 1, column 5 starts at 212; a
      // mouse at 300 makes it 88 wide.
      x0 = d.FixedBoundaryX;
      for (int32_t i = FTopLeft.X; i < FSizingIndex; ++i) x0 += GetLargeurColonneAffichee(i) + d.EffectiveHorzLineWidth;
    }
    const int32_t largeur = FSizingPos - x0;
    // A border dragged onto or past the column's own start is ignored, which keeps the former
    // width.
    if (largeur > 1) SetLargeurColonneAffichee(FSizingIndex, largeur);
  } else {
    int32_t y0 = d.FixedBoundaryY;
    for (int32_t r = FTopLeft.Y; r < FSizingIndex; ++r) {
      const int32_t h = GetHauteurLigne(r);
      // A hidden row has no height and no line either, so it adds nothing.
      if (h > 0) y0 += h + d.EffectiveVertLineWidth;
    }
    const int32_t hauteur = FSizingPos - y0;
    if (hauteur > 1) SetHauteurLigne(FSizingIndex, hauteur);
  }
}

void TKerbelListe::FinDeplacement() {
  const int32_t de = FMoveIndex, vers = FMovePos;
  // The current cell follows: onto the target when it was the moved one,
  // else one step towards the origin when it lay between them.
  const auto suivre = [de, vers](int32_t AValeur) {
    // Moving 2 to 5 turns 2 into 5, 3 into 2 and 5 into 4, and leaves 6. Moving 5 to 2 turns 5
    // into 2, 2 into 3 and 4 into 5.
    if (AValeur == de) return vers;
    if (de < vers && AValeur > de && AValeur <= vers) return AValeur - 1;
    if (de > vers && AValeur < de && AValeur >= vers) return AValeur + 1;
    return AValeur;
  };
  if (FEtatSouris == 4) {
    // The size tables are offset by one: the entry of column i is i + 1, and likewise for rows. An
    // empty table has nothing to move.
    if (!FColWidths.empty()) DeplacerEtendue(FColWidths, de + 1, vers + 1);
    FCurrent.X = suivre(FCurrent.X);
    ColonneDeplacee(de, vers);
  } else {
    if (!FRowHeights.empty()) {
      DeplacerEtendue(FRowHeights, de + 1, vers + 1);
      HauteursStockeesModifiees();
      HauteursLignesChangees();
    }
    FCurrent.Y = suivre(FCurrent.Y);
    LigneDeplacee(de, vers);
  }
  Repaint();
}

void TKerbelListe::OuvrirLienCellule(const TListCoord& ACellule) {
  if (ACellule.X < 0 || ACellule.Y < FFixedRows) return;
  TypeInfosCell infos;
  if (!InfosCelluleColonne(ACellule.X, ACellule.Y, CellRectInfo(ACellule.X, ACellule.Y, FDrawInfo, false), infos))
    return;
  const String texte = infos.FTexte;
  if (texte.empty()) return;
  if (infos.FDrawCell == dwMail) {
    // Only what the cell shows as a good address, and no parameter riding
    // along: the address check lets "?" and "#" through in a domain.
    if (!TOutilsAdresseMail::SontCorrectementFormees(texte) || texte.find_first_of(u"?#") != String::npos) {
      TTraceSimple::FormatterEtTracer(u"Affichage", u"Liste %s : adresse non ouverte : %s", {Name(), texte}, 1);
      return;
    }
    OuvrirLienFiltre(u"mailto:" + texte);
  } else if (infos.FDrawCell == dwLink) {
    // A cell with its own link procedure hands it the text, and the grid opens nothing itself. The
    // article is 0 when the row has none.
    if (infos.FLinkProc) {
      uint32_t article = 0;
      ArticleDeLigne(ACellule.Y, article);
      infos.FLinkProc(article, texte);
    } else if (AdresseLienOuvrable(texte).empty()) {
      TTraceSimple::FormatterEtTracer(u"Affichage", u"Liste %s : lien non ouvert : %s", {Name(), texte}, 1);
    } else {
      OuvrirLienFiltre(texte);
    }
  }
}

void TKerbelListe::DemandeTriTitre(int32_t AX, int32_t AY) {
  const int32_t zone = ZonePoint(TPoint{AX, AY});
  if (zone == 0) {
    if (TAbstractInfoColonne* colonne = ColonneEnX(AX)) ClicTitreTri(colonne->Nom, AX, AY);
  } else if (zone == 1 && FListePanneau) {
    // Over the panel's fixed right columns: the one under the point.
    for (int32_t j = 0; j < FListePanneau->NombreColonnesFixesDroite(); ++j) {
      TAbstractInfoColonne* colonne = FListePanneau->ColonneFixeDroite(j);
      // A column without width is not on screen. Both edges count, so a point on an edge shared by
      // two columns goes to the first.
      if (colonne && colonne->FRect.Width() > 0 && AX >= colonne->FRect.Left && AX <= colonne->FRect.Right) {
        ClicTitreTri(colonne->Nom, AX, AY);
        return;
      }
    }
  }
}

}  // namespace orv
