// The grid's side of the paint matrix: forgetting what the last paint
// built, merged cells folded into their first cell, and a visible cell drawn
// again into a recording canvas to learn its text and width.
#include <algorithm>
#include <utility>

#include "lists/grid/KerbelListe.h"

namespace orv {

// Goes through all the lines held and not just the visible ones, since DimensionnerMetaInfosCells
// leaves extra lines in place when the view gets smaller.
void TKerbelListe::InvaliderMatrice() {
  for (TLigneMetaInfosCells& ligne : FStructPaint.FMatricesInfosCells) ligne.Invalider();
}

// Releases the cell records that can be filled again on demand, and those that were lent. The
// others stay with their cells.
void TKerbelListe::LibererInfosMatrice() {
  for (TLigneMetaInfosCells& ligne : FStructPaint.FMatricesInfosCells)
    for (TMetaInfosCell& cellule : ligne.Cellules)
      if (cellule.FRefaisable || cellule.InfosPretees()) cellule.LibererInfos();
  // The arena is emptied last, after the cells have let go of their records.
  FStructPaint.FAreneInfos.Vider();
}

// Returns a cell's record, filling it again if LibererInfosMatrice released it. A record still
// present is returned as it is, and so is that of a cell which cannot be refilled or was never
// filled.
TypeInfosCell& TKerbelListe::InfosMetaCellule(TMetaInfosCell& ACellule) {
  if (ACellule.AvecInfos() || !ACellule.FRefaisable || !ACellule.FInitialized) return ACellule.Infos();
  // What the paint set from the record stays as it was painted.
  const TListZiZDrawState etat = ACellule.FState;
  const TZiZDrawState alternance = ACellule.FAlternance;
  const TRect rect = ACellule.FCellRect;
  const TColor fond = ACellule.FBrushColor;
  const bool resultat = ACellule.FResultatGetInfosCell, echec = ACellule.FEchecColonne;
  // The grouped-row information of the line that showed its row and article,
  // else asked again as the paint asks it.
  const int32_t row = ACellule.FPositionCell.Y;
  TypeInfoCumul cumulLigne;
  const auto ligne =
      std::find_if(FStructPaint.FMatricesInfosCells.begin(), FStructPaint.FMatricesInfosCells.end(),
                   [&](const TLigneMetaInfosCells& ALigne) {
                     // Both the row and the article must match before a line's grouped-row
                     // information is reused.
                     return ALigne.Ligne == row && ALigne.InfosCumul.NumeroArticle == ACellule.FNumeroArticle;
                   });
  if (ligne != FStructPaint.FMatricesInfosCells.end()) {
    cumulLigne = ligne->InfosCumul;
  } else if (ACellule.FNumeroArticle != 0) {
    cumulLigne.NumeroArticle = ACellule.FNumeroArticle;
    TypeInfoCumul demande;
    // The answer goes into a separate variable, so a refused request leaves only the article
    // number in cumulLigne and nothing half filled.
    if (FInterfaceurListe && GetInfoCumulLigne(row, demande)) {
      cumulLigne = demande;
      cumulLigne.Initialized = true;
      cumulLigne.NumeroArticle = ACellule.FNumeroArticle;
    }
  }
  const std::vector<TypeCellBorders>& consignes = FStructPaint.FTabConsignes;
  // A column without an entry gets all four borders. A negative FColRemplie ends up here too, as
  // the conversion to size_t makes it larger than any list.
  const TypeCellBorders bordures = static_cast<size_t>(ACellule.FColRemplie) < consignes.size()
                                       ? consignes[static_cast<size_t>(ACellule.FColRemplie)]
                                       : TypeCellBorders{cbLeft, cbTop, cbRight, cbBottom};
  // Puts the painted values back when the function ends, also when the refill raises. The
  // references it holds are to locals declared earlier, which outlive it.
  struct Retablir {
    TMetaInfosCell& M;
    const TListZiZDrawState& Etat;
    TZiZDrawState Alternance;
    const TRect& Rect;
    TColor Fond;
    bool Resultat, Echec;
    ~Retablir() {
      M.FState = Etat;
      M.FAlternance = Alternance;
      M.FCellRect = Rect;
      M.FBrushColor = Fond;
      M.FResultatGetInfosCell = Resultat;
      M.FEchecColonne = Echec;
    }
  } retablir{ACellule, etat, alternance, rect, fond, resultat, echec};
  // The rectangle the record was asked for: a list breaker's gap not taken off.
  TRect remplissage = ACellule.FRectLignes;
  // The gap is given back on the right before asking again: a FEcartSeparation of 3 widens the
  // rectangle by 6.
  if (ACellule.FInfoCol && ACellule.FInfoCol->FIsListBreaker) remplissage.Right += 2 * FEcartSeparation;
  RemplirMetaCellule(ACellule, remplissage, ACellule.FNumeroArticle, cumulLigne, ACellule.FColRemplie, row, bordures);
  TypeInfosCell& infos = ACellule.Infos();
  // The record receives the painted rectangle and not the wider one used for the refill.
  infos.FCellRect = rect;
  infos.FCellPos = ACellule.FPositionCell;
  return infos;
}

// The first call is made for its effect: it refills a released record, and only then is the
// grouped-row information read from the cell.
const TypeInfoCumul& TKerbelListe::InfosCumulMetaCellule(TMetaInfosCell& ACellule) {
  InfosMetaCellule(ACellule);
  return ACellule.InfosCumulGardees();
}

// Places a cell of the matrix: position, quadrant, column and extent. A cell begins as its own
// extent, from ACol to ACol, and is widened only if merging is on and an extent is found.
void TKerbelListe::DisposerCelluleMatrice(TMetaInfosCell& ACellule, int32_t ACol, int32_t ARow, const TRect& ARect,
                                          TypeCadran ACadran) {
  ACellule.AssignPosCellRect(ACol, ARow, ARect);
  ACellule.FCadran = ACadran;
  ACellule.FInfoCol = GetInfoColonneAffichee(ACol);
  ACellule.FLeftCol = ACol;
  ACellule.FRightCol = ACol;
  if (!FAvecFusionCellules) return;
  TEtendueCellule etendue;
  bool trouvee;
  // The right and footer quadrants look up their extent by another method, which works from the
  // width of the cell.
  if (ACadran == cRight || ACadran == cFooter) {
    int32_t largeur = 0;
    trouvee = EtendueCelluleFixe(ACol, ARow, etendue, largeur, ARect.Width());
  } else {
    trouvee = EtendueCellule(TListCoord{ACol, ARow}, etendue, true);
  }
  if (!trouvee) return;
  // A cell in column 4 of an extent from 3 to 5 gets 3 and 5 as its bounds, and the rectangle of
  // the whole extent.
  ACellule.FLeftCol = etendue.PremiereColonne;
  ACellule.FRightCol = etendue.DerniereColonne;
  ACellule.FCellRect = etendue.Rect;
}

// Moves a cell inside a merged extent to the extent's first column and returns true only if it
// moved. For an extent from 3 to 5, column 5 becomes 3 with the full rectangle, while column 3
// returns false and leaves ARect as it was.
bool TKerbelListe::RedirigerVersEtendue(TListCoord& ACellule, TRect& ARect) {
  if (!FAvecFusionCellules || ACellule.X < 0 || ACellule.Y < 0) return false;
  TEtendueCellule etendue;
  if (!EtendueCellule(ACellule, etendue, true) || etendue.PremiereColonne == ACellule.X) return false;
  ACellule.X = etendue.PremiereColonne;
  ARect = etendue.Rect;
  return true;
}

namespace {

// The provider is one object for all grids. As a local static it is built at the first call, so it
// can be registered at any point of the program's start.
TKerbelListe::TFournisseurHintImage& FournisseurHintImage() {
  static TKerbelListe::TFournisseurHintImage fournisseur;
  return fournisseur;
}

}  // namespace

// A new provider replaces the former one, and an empty function removes it, since the provider is
// tested before it is called.
void TKerbelListe::EnregistrerFournisseurHintImage(TFournisseurHintImage AFournisseur) {
  FournisseurHintImage() = std::move(AFournisseur);
}

// Draws a cell that need not be in the matrix into the export canvas and returns whether a text
// came out. CreerCanvasExport must have been called before; without its canvas the result is false
// and the text empty.
bool TKerbelListe::TexteCelluleEnregistree(const TListCoord& ACellule, const TRect& ARect, String& ATexte) {
  ATexte.clear();
  if (!FCanvasExportCSV) return false;
  TCanvasExportCSV& canvas = *FCanvasExportCSV;
  TMetaInfosCell& travail = FMetaInfosCellTravail;
  // The working cell is reused from call to call. Without this reset, drawing could take the
  // record of the cell before.
  travail.Invalider();
  DisposerCelluleMatrice(travail, ACellule.X, ACellule.Y, ARect, cCentral);
  canvas.PrepareNextCellExportCSV(ARect);
  DessinerCelluleMatrice(travail);
  ATexte = canvas.GetTexte();
  if (ATexte.empty() && canvas.FGraphic) {
    // A picture alone: its text from the panel, else from the application's provider.
    int32_t largeurSup = 0;
    const TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACellule.X);
    // The panel is given numbers that start at 1, with the fixed rows left out: under 2 fixed
    // rows, grid row 2 is passed as row 1.
    if (FListePanneau)
      ATexte = FListePanneau->SurAccederHint(ACellule.X + 1, ACellule.Y - FFixedRows + 1,
                                             colonne ? StringView(colonne->Nom) : StringView(), largeurSup);
    if (ATexte.empty() && FournisseurHintImage()) ATexte = FournisseurHintImage()(*canvas.FGraphic);
  }
  return !ATexte.empty();
}

// Makes the export canvas current and returns it. An earlier one is released first, and the cell
// font is set before the new canvas is made from the reference canvas.
TCanvasExportCSV& TKerbelListe::CreerCanvasExport(TModeExport AMode) {
  LibererCanvasExport();
  TCanvas& reference = GetCanvasDessin();
  AppliquerPoliceCellule();
  FCanvasExportPossede = TCanvasExportCSV::CreateCanvas(reference, MargeCellule(), EspaceElements(), AMode);
  FCanvasExportCSV = FCanvasExportPossede.get();
  return *FCanvasExportCSV;
}

void TKerbelListe::LibererCanvasExport() {
  // The plain pointer is cleared before its owner destroys the canvas, so it does not point to a
  // destroyed object.
  FCanvasExportCSV = nullptr;
  FCanvasExportPossede.reset();
}

// Draws one cell on the current canvas, on screen or recorded. The cases are tried in a fixed
// order: creation row, title without record, failed column, grouped row, record, empty cell, then
// the column's own drawing.
void TKerbelListe::DessinerCelluleMatrice(TMetaInfosCell& ACellule) {
  if (!ACellule.FInitialized) {
    ACellule.FResultatGetInfosCell =
        InfosCelluleColonne(ACellule.FPositionCell.X, ACellule.FPositionCell.Y, ACellule.FCellRect, ACellule.Infos());
    ACellule.FInitialized = true;
  }
  // An initialised cell may have lost its record since the paint, so the record is fetched through
  // the method that can fill it again.
  TypeInfosCell& infos = InfosMetaCellule(ACellule);
  const TRect& r = ACellule.FCellRect;
  const int32_t col = ACellule.FPositionCell.X;
  const int32_t ligne = ACellule.FPositionCell.Y;
  TAbstractInfoColonne* colonne = ACellule.FInfoCol;
  if (!colonne) return;
  const bool sansEcran = CanvasSansHandle();

  if (FZiZOptions.Contient(AvecCreation) && ligne == FFixedRows - 1 && ACellule.FCadran == cCentral) {
    // The creation row: the column's part; its caption is drawn over the row afterwards.
    AppliquerPoliceCellule();
    if (!sansEcran) colonne->DessinerCelluleCreation(col, ligne, r, ACellule.FState);
    return;
  }
  // Only a title without a record is drawn by its column. A title that has one goes on and is
  // drawn from it like a data cell.
  if (ligne < FFixedRows && ACellule.FCadran == cCentral && !infos.Initialized()) {
    AppliquerPoliceTitre();
    if (sansEcran) return;
    DessinerTitreProtege(*colonne, col, ligne, r);
    // The grip of the last column, when the panel lets it be resized.
    if (FOptions.Contient(goColSizing) && col == FStructPaint.FDrawInfo.GetIndexCol(pcLeftCenter, vPartielle)) {
      // Fixed columns are refused by default, but the panel has the last word through the variable
      // it receives.
      bool accepter = col >= FFixedCols;
      if (FListePanneau) FListePanneau->SurAutoriserChangerTailleColonne(col, accepter);
      if (accepter) {
        TCanvas& canvas = GetCanvasDessin();
        // The line is drawn one pixel inside the nearer edge: for a list 400 wide and a cell
        // ending at 420, x is 399.
        const int32_t x = std::min(FStructPaint.FDrawInfo.ListWidth, r.Right) - 1;
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetStyle(psSolid);
        canvas.Pen().SetColor(FCouleurLignes);
        canvas.MoveTo(x, r.Top);
        canvas.LineTo(x, r.Bottom);
      }
    }
    return;
  }

  // A data cell.
  AppliquerPoliceCellule();
  if (ACellule.FEchecColonne) {
    if (!sansEcran) DessinerCelluleErreur(r);
    return;
  }
  // A grouped row that DessinerCelluleCumul does not handle goes on to the ordinary cases.
  if (ACellule.InfosCumulGardees().Initialized && ACellule.FNumeroArticle != 0 && ACellule.FCadran == cCentral &&
      DessinerCelluleCumul(ACellule))
    return;
  if (infos.Initialized()) {
    // The record gets the cell's present rectangle and position just before it is used for
    // drawing.
    infos.FCellRect = r;
    infos.FCellPos = ACellule.FPositionCell;
    DessinerInfosCellule(infos, ACellule.FState, false);
    return;
  }
  if (ACellule.FResultatGetInfosCell) {
    // Answered without a record: the cell has no content.
    if (sansEcran) return;
    if ((ACellule.FCadran == cBottom || ACellule.FCadran == cFooter) && infos.FLookCell == lcTotal)
      RemplirFondTotal(infos, r, ACellule.FState);
    else
      FillStdCell(r, ACellule.FState);
    return;
  }
  // A column that fills no record draws its data cells itself.
  if (sansEcran || (ACellule.FNumeroArticle == 0 && ACellule.FCadran != cBottom)) return;
  // An exception from a column's drawing is shown in its own cell, so the other cells can still be
  // painted.
  try {
    if (ACellule.FCadran != cCentral)
      colonne->DessinerFixedBottomRow(col, ligne - FRowCount, r, ACellule.FState);
    else
      colonne->DessinerCellule(col, ligne, r, ACellule.FState);
  } catch (const std::exception&) {
    DessinerCelluleErreur(r);
  }
}

// Reads the text and width of a cell from the last paint by drawing it again into an export
// canvas. The text stays empty and the width 0 when the cell is not in the matrix.
void TKerbelListe::TexteCelluleAuPoint(String& ATexte, const TListCoord& ACellule, int32_t& ALargeur) {
  ATexte.clear();
  ALargeur = 0;
  // The canvas and the owner's position are given back whatever the drawing raises.
  struct Fin {
    TKerbelListe& Liste;
    ~Fin() {
      if (Liste.FListePanneau) Liste.FListePanneau->SurRestaurerPointeurs();
      Liste.LibererCanvasExport();
    }
  };
  TCanvasExportCSV& canvas = CreerCanvasExport(meCalcInfoCell);
  // Declared before the owner's position is saved, so the early returns below also restore it and
  // release the canvas.
  Fin fin{*this};
  if (FListePanneau) FListePanneau->SurSauverPointeurs();
  if (FStructPaint.FNbRowsVisible <= 0 || FStructPaint.FNBColsVisible <= 0) return;
  TMetaInfosCell* cellule = FStructPaint.CelluleGrille(ACellule, FFixedCols, FTopLeft.X);
  // The covered part of a merged cell does not carry its own position and fails this test.
  if (!cellule || cellule->FPositionCell != ACellule) return;
  // The owner is moved to the cell's row before drawing, since the drawing may read its data from
  // there.
  if (FListePanneau) FListePanneau->SurAccederAuPremier(ACellule);
  canvas.PrepareNextCellExportCSV(cellule->FCellRect);
  DessinerCelluleMatrice(*cellule);
  ATexte = canvas.GetTexte();
  ALargeur = canvas.GetWidth();
}

}  // namespace orv

// ---------------------------------------------------------------------------
// Look-ups in the last paint's matrix

namespace orv {

// The coordinate is a place in the matrix, not a grid cell. The result is 2 inside it, 1 for a row
// outside and 0 for a column outside; the row is tested first, so 1 also covers both.
int32_t TKerbelListe::EtatCoordonnee(const TListCoord& ACoord) const {
  if (ACoord.Y < 0 || ACoord.Y >= FStructPaint.FNbRowsVisible) return 1;
  if (ACoord.X < 0 || ACoord.X >= FStructPaint.FNBColsVisible) return 0;
  return 2;
}

// Adds the state of the cell to that of the place: 2 for a filled cell and 3 for one not filled
// yet. The pointer is set for these two results only.
int32_t TKerbelListe::GetMetaInfosCell(const TListCoord& ACoord, TMetaInfosCell*& ACellule) const {
  ACellule = nullptr;
  const int32_t etat = EtatCoordonnee(ACoord);
  if (etat != 2) return etat;
  // The counts of the last layout may exceed the cells made so far.
  ACellule = FStructPaint.Cellule(ACoord.Y, ACoord.X);
  if (!ACellule) return 1;
  return ACellule->FInitialized ? 2 : 3;
}

// Turns a grid cell into its place in the matrix, with -1 for a part that is scrolled away. With 1
// fixed column and origin 5, column 7 becomes 1 + 2 = 3 and column 3 becomes -1.
TListCoord TKerbelListe::ConvertirCoordonnee(const TListCoord& ACellule) const {
  TListCoord resultat = ACellule;
  if (ACellule.X >= FFixedCols) resultat.X = ACellule.X < FTopLeft.X ? -1 : FFixedCols + (ACellule.X - FTopLeft.X);
  if (ACellule.Y >= FFixedRows) {
    // Scrolled rows count the shown rows from the top one; a row scrolled
    // away above, or hidden, is in no line.
    int32_t position = 0;
    bool trouvee = false;
    ParcourirLignes(FTopLeft.Y, [&](int32_t ALigne, int32_t) {
      if (ALigne >= ACellule.Y) {
        trouvee = ALigne == ACellule.Y;
        return false;
      }
      ++position;
      return true;
    });
    resultat.Y = trouvee ? FFixedRows + position : -1;
  }
  return resultat;
}

TMetaInfosCell* TKerbelListe::GetMetaInfosCellOrigine(const TListCoord& ACellule) const {
  TListCoord coord = ConvertirCoordonnee(ACellule);
  TMetaInfosCell* cellule = nullptr;
  int32_t etat = GetMetaInfosCell(coord, cellule);
  if (etat == 0 || etat == 1) return nullptr;
  // The last cell reached is remembered, so a walk that leaves the matrix on the left still
  // returns a cell.
  TMetaInfosCell* derniere = cellule;
  // A covered part of a merged cell points nowhere: its start lies left.
  while (etat == 2 && cellule->FPositionCell.X == -1) {
    --coord.X;
    etat = GetMetaInfosCell(coord, cellule);
    if (etat == 0 || etat == 1) break;
    derniere = cellule;
  }
  return derniere;
}

// Finds the filled cell under a point within one quadrant, or null. The quadrant gives a range of
// matrix columns and lines, both ends included.
TMetaInfosCell* TKerbelListe::GetMetaInfosCellSousPoint(TPoint APoint, TypeCadran ACadran) const {
  const TypeStructPaint& sp = FStructPaint;
  if (sp.FMatricesInfosCells.empty() || sp.FNbRowsVisible <= 0) return nullptr;
  const TypeDelimiteurCadranMatrix& cm = sp.FCadranMatrice;
  int32_t col0 = 0, col1 = -1, lig0 = 0, lig1 = -1;
  if (ACadran == cCentral || ACadran == cBottom) {
    if (sp.FNBColsVisible <= 0) return nullptr;
    // The larger of the two ends is taken, so the range still covers the fixed columns when the
    // scrolled part ends before them.
    col1 = std::max(cm.GetLimite(cmLeftFixed, lFin), cm.GetLimite(cmHorzNormal, lFin));
  } else {
    col0 = cm.GetLimite(cmRightFixed, lDebut);
    col1 = cm.GetLimite(cmRightFixed, lFin);
  }
  if (ACadran == cBottom) {
    lig0 = cm.GetLimite(cmBottomFixed, lDebut);
    lig1 = cm.GetLimite(cmBottomFixed, lFin);
  } else {
    lig1 = std::max(cm.GetLimite(cmTopFixed, lFin), cm.GetLimite(cmVertNormal, lFin));
  }
  // A quadrant that is absent or empty gives an inverted or negative range and holds no cell.
  if (col0 < 0 || col1 < col0 || lig0 < 0 || lig1 < lig0) return nullptr;
  for (int32_t l = lig0; l <= lig1; ++l) {
    const TMetaInfosCell* premiere = sp.Cellule(l, 0);
    if (!premiere || APoint.Y < premiere->FCellRect.Top || APoint.Y > premiere->FCellRect.Bottom) continue;
    // The first row that holds the point: a border belongs to the row above.
    for (int32_t c = col0; c <= col1; ++c) {
      // Both edges count as inside, so a shared edge goes to the cell on the left: with cells from
      // 0 to 50 and from 50 to 100, x = 50 finds the first.
      TMetaInfosCell* cellule = sp.Cellule(l, c);
      if (cellule && cellule->FInitialized && APoint.X >= cellule->FCellRect.Left &&
          APoint.X <= cellule->FCellRect.Right)
        return cellule;
    }
    return nullptr;
  }
  return nullptr;
}

// Only enlarges the matrix: asking for 4 lines of 8 cells in one of 10 by 5 gives 10 lines of 8.
// Growth can move the cells in memory, so pointers to them must not be kept across this call.
void TKerbelListe::DimensionnerMetaInfosCells(std::vector<TLigneMetaInfosCells>& AMatrice, int32_t ALignes,
                                              int32_t AColonnes) {
  if (ALignes <= 0 || AColonnes <= 0) return;
  if (AMatrice.size() < static_cast<size_t>(ALignes)) AMatrice.resize(static_cast<size_t>(ALignes));
  for (TLigneMetaInfosCells& ligne : AMatrice)
    if (ligne.Cellules.size() < static_cast<size_t>(AColonnes)) ligne.Cellules.resize(static_cast<size_t>(AColonnes));
}

bool TKerbelListe::EstColonneVisible(const TListZiZDrawInfo& ADrawInfo, int32_t ACol) const {
  // Columns between the fixed part and the scroll origin are scrolled away. The last column counts
  // as visible even when only part of it shows.
  return (ACol < FFixedCols || ACol >= FTopLeft.X) && ACol <= ADrawInfo.GetIndexCol(pcLeftCenter, vPartielle);
}

bool TKerbelListe::EstCelluleEnEdition(int32_t ACol, int32_t ARow) {
  if (!FEditionEnCours || ARow != FCelluleEditee.Y) return false;
  // Comparing the first column of the extent makes each part of a merged cell count as being
  // edited.
  return PremiereCelluleEtendue(TListCoord{ACol, ARow}).X == FCelluleEditee.X;
}

// Brings the origin back when a new size leaves room after the last row or column. It does not
// move the origin forward.
void TKerbelListe::AjusterTopLeft(int32_t ALargeur, int32_t AHauteur) {
  TListZiZDrawInfo info;
  CalcDrawInfoXY(info, ALargeur, AHauteur, 0);
  const TListCoord maximum = CalcMaxTopLeft(TListCoord{FColCount - 1, FRowCount - 1}, info);
  TListCoord nouveau = FTopLeft;
  // With 1 fixed column and origin 8, a maximum of 5 moves the origin to 5. A maximum of 0 lies in
  // the fixed part and is ignored.
  if (maximum.X < FTopLeft.X && maximum.X >= FFixedCols) nouveau.X = maximum.X;
  if (maximum.Y < FTopLeft.Y && maximum.Y >= FFixedRows) nouveau.Y = maximum.Y;
  MoveTopLeft(nouveau.X, nouveau.Y);
}

}  // namespace orv
