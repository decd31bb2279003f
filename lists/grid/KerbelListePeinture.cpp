// The grid's paint: the layout's part (border plan, quadrants, visible
// lines, matrix size), then at each paint the matrix filled region by region
// and drawn into the off-screen bitmap, the overlays over it, and the bitmap
// shown in one copy.
#include <algorithm>
#include <exception>
#include <memory>

#include "lists/grid/KerbelListe.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// Ceiling for each side of the off-screen bitmap: Peindre clamps both the width and the height to
// it before SetSize, so a very wide set of columns cannot ask for more.
constexpr int32_t kTailleBitmapMax = 65535;
constexpr TColor kCouleurVoileDesactive = 0xC0C0C0;
constexpr uint8_t kOpaciteVoileDesactive = 80;
constexpr uint8_t kOpaciteSurbrillance = 30;
constexpr TColor kCouleurLigneTitre = 0xC5C5C5;

// The draw state a cell starts with in each region.
const TListZiZDrawState kEtatFixe{gdFixed, gdNotEditable};

}  // namespace

// ---------------------------------------------------------------------------
// The layout's part

void TKerbelListe::AppliquerConsignesBordures() {
  const int32_t n = static_cast<int32_t>(FColonnesAffichees.size());
  std::vector<TypeCellBorders>& consignes = FStructPaint.FTabConsignes;
  consignes.assign(static_cast<size_t>(n), TypeCellBorders{});
  // Reads what the column itself asks for, not the plan being filled, so a side removed for one
  // column does not change the answer given to its neighbour.
  auto bordures = [&](int32_t ACol) {
    const TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
    return colonne ? colonne->Borders : TypeCellBorders{};
  };
  for (int32_t i = 0; i < n; ++i) {
    TypeCellBorders voulues = bordures(i);
    TypeCellBorders& plan = consignes[static_cast<size_t>(i)];
    plan = voulues;
    // A column that wants both sides keeps them whatever its neighbours ask for; only a column
    // wanting a single side is compared with the one next to it.
    if (voulues.Contient(cbLeft) && voulues.Contient(cbRight)) continue;
    const bool lignesVerticales =
        FOptions.Contient(goFixedVertLine) || (i >= FFixedCols && FOptions.Contient(goVertLine));
    if (!lignesVerticales) continue;
    // A line between two columns only when both want it.
    if (voulues.Contient(cbLeft) && i > 0 && !bordures(i - 1).Contient(cbRight)) plan.Exclure(cbLeft);
    // For example, column 2 wants only its right side and column 3 wants no left side: column 2
    // loses cbRight. The last column has no neighbour on that side and keeps what it asked for.
    if (voulues.Contient(cbRight) && i + 1 < n && !bordures(i + 1).Contient(cbLeft)) plan.Exclure(cbRight);
  }
}

// Turns the pixel layout into ranges of matrix indices. The matrix packs only what is on screen:
// with 1 fixed column, columns 5 to 8 scrolled into view and 1 fixed right column, the ranges are
// 0, then 1 to 4, then 5, which makes 6 matrix columns.
void TKerbelListe::PreparerStructPaint(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo) {
  const TListZiZDrawInfo& d = ADrawInfo;
  AS.FDrawInfo = d;
  TypeDelimiteurCadranMatrix& cm = AS.FCadranMatrice;
  cm.Reinitialiser();

  // Columns: the fixed ones, the scrolled ones shown, the fixed right ones.
  const int32_t dernierFixe = d.GetIndexCol(pcLeft, vPartielle);
  const int32_t nFixes = dernierFixe >= 0 ? dernierFixe + 1 : 0;
  const int32_t dernierDefile = d.GetIndexCol(pcLeftCenter, vPartielle);
  // Without these tests a last visible column lying before FTopLeft.X would give a zero or
  // negative count of scrolled columns.
  const bool defileesVisibles = FColCount > FFixedCols && FTopLeft.X >= FFixedCols && dernierDefile >= FTopLeft.X;
  const int32_t nDefilees = defileesVisibles ? dernierDefile - FTopLeft.X + 1 : 0;
  const int32_t dernierDroite = d.GetIndexCol(pcRight, vPartielle);
  const int32_t nDroite = dernierDroite >= 0 ? dernierDroite + 1 : 0;
  // The fixed right columns are not part of FColCount, so they are added to the upper bound as
  // well as to the sum.
  AS.FNBColsVisible = std::clamp(nFixes + nDefilees + nDroite, 0, FColCount + nDroite);
  if (nFixes > 0) cm.SetLimites(cmLeftFixed, 0, dernierFixe);
  const int32_t finDefilees = FFixedCols + nDefilees - 1;
  if (nDefilees > 0) cm.SetLimites(cmHorzNormal, FFixedCols, finDefilees);
  if (nDroite > 0) {
    // The right columns follow whatever precedes them on screen: the scrolled columns if there are
    // some, otherwise the fixed ones. With 2 fixed columns and nothing scrolled, they start at
    // index 2.
    const int32_t debut = (nDefilees > 0 ? finDefilees : nFixes - 1) + 1;
    cm.SetLimites(cmRightFixed, debut, debut + nDroite - 1);
  }
  AS.AjusterEcran(d.ListWidth, d.ListHeight, FDefaultRowHeight + d.EffectiveVertLineWidth, FColCount,
                  AS.FNBColsVisible);

  // Lines: the title rows, the scrolled rows shown, the fixed bottom rows;
  // a row of height 0 has none.
  std::vector<int32_t>& lignes = AS.FListYToRow;
  // Maps each matrix line to its grid row. Since hidden rows are left out, a matrix line and a row
  // number must not be used for one another, even among the titles.
  lignes.clear();
  const int32_t dernierTitre = std::min(d.GetIndexRow(plTopFixed, vPartielle), FRowCount - 1);
  for (int32_t r = 0; r <= dernierTitre; ++r)
    if (GetHauteurLigne(r) > 0) lignes.push_back(r);
  if (!lignes.empty()) cm.SetLimites(cmTopFixed, 0, static_cast<int32_t>(lignes.size()) - 1);
  const int32_t dernierDefileY = d.GetIndexRow(plTopFixedCenter, vPartielle);
  const int32_t debutDefilees = static_cast<int32_t>(lignes.size());
  if (dernierDefileY >= FTopLeft.Y && FTopLeft.Y >= FFixedRows)
    ParcourirLignes(FTopLeft.Y, [&](int32_t ALigne, int32_t) {
      // Returning false ends the walk at the first row past the last visible one; FTopLeft.Y is
      // only a starting point here.
      if (ALigne > dernierDefileY) return false;
      lignes.push_back(ALigne);
      return true;
    });
  if (static_cast<int32_t>(lignes.size()) > debutDefilees)
    cm.SetLimites(cmVertNormal, debutDefilees, static_cast<int32_t>(lignes.size()) - 1);
  const int32_t debutBas = static_cast<int32_t>(lignes.size());
  // The bottom rows are numbered from 0 again, so the same number can appear twice in the list,
  // once as a title row and once as a bottom row. Only the range tells them apart, which is why
  // there are two functions that look up a matrix line.
  for (int32_t r = 0; r <= d.GetIndexRow(plBottomFixed, vPartielle); ++r) lignes.push_back(r);
  if (static_cast<int32_t>(lignes.size()) > debutBas)
    cm.SetLimites(cmBottomFixed, debutBas, static_cast<int32_t>(lignes.size()) - 1);

  AS.FNbRowsVisible = static_cast<int32_t>(lignes.size());
  // Sizing comes last because it needs both counts; ConstruireRegion then indexes the cells
  // directly through the limits set above, with no bounds check of its own.
  AS.Dimensionner(AS.FNbRowsVisible, AS.FNBColsVisible);
}

// CalcDrawInfo has to run first, because PreparerStructPaint copies FDrawInfo into the paint
// structure and Peindre works from that copy.
void TKerbelListe::DisposerPeinture() {
  CalcDrawInfo(FDrawInfo);
  AppliquerConsignesBordures();
  PreparerStructPaint(FStructPaint, FDrawInfo);
}

// Asks the owner's handler at three moments: 0 before anything is painted, 1 once the background
// is filled and before the cells, 2 after the paint. Without a handler the answer is to go on. The
// answer to phase 2 is not used.
bool TKerbelListe::ConsulterSurPeinture(int32_t APhase) {
  if (!FSurPeinture) return true;
  bool continuer = true;
  FSurPeinture(*this, APhase, continuer);
  return continuer;
}

bool TKerbelListe::ListeContientLigne(const TGridCellsSelection& ASelection, int32_t ARow) {
  const std::vector<TListCoord>& cellules = ASelection.Cellules();
  return std::any_of(cellules.begin(), cellules.end(), [ARow](const TListCoord& AC) { return AC.Y == ARow; });
}

bool TKerbelListe::ListeContientCellule(const TGridCellsSelection& ASelection, const TListCoord& ACellule) {
  return ASelection.Contient(ACellule);
}

// ---------------------------------------------------------------------------
// The paint pass

void TKerbelListe::Paint() {
  ReinitialiserSurvol();
  FRetourVisuelDessine = false;
  // Until the panel lays the grid out at each change of its view, the
  // paint takes the layout of the grid as it is now.
  DisposerPeinture();
  if (ConsulterSurPeinture(0)) {
    Peindre();
    ConsulterSurPeinture(2);
  }
  // The copy is made whatever the handler answered, and also when Peindre returned at once: the
  // window then shows what the bitmap already held.
  Canvas().Draw(0, 0, *FBitmap);
}

void TKerbelListe::DessinerLigneTitre(int32_t AX1, int32_t AY, int32_t AX2) {
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kCouleurLigneTitre);
  // The thickness follows the screen's DPI but never drops below one pixel, so the line cannot
  // vanish.
  canvas.FillRect(Rect(AX1, AY, AX2, AY + std::max(1, AdapterAuDPIEcran(1))));
}

void TKerbelListe::Peindre() {
  if (FPeintureSuspendue) return;
  // A paint started from inside another is only counted. This test must stay ahead of
  // InvaliderMatrice, or the inner call would clear the matrix the outer one is still walking
  // through.
  if (FEnPeinture) {
    ++FReentreesPeinture;
    return;
  }
  InvaliderMatrice();
  FEnPeinture = true;
  // The clean-up sits in a destructor because drawing a cell can throw. If FEnPeinture stayed
  // true, each later paint would stop at the re-entry test and the grid would no longer be
  // redrawn.
  struct FinPeinture {
    TKerbelListe& Liste;
    ~FinPeinture() {
      Liste.LibererInfosMatrice();
      Liste.FEnPeinture = false;
      Liste.FReentreesPeinture = 0;
    }
  } finPeinture{*this};
  ActualiserCouleurSelection();

  // Drawn controls: the cells show again those they place.
  const TPoint origine = HandleAllocated() ? ClientToScreen(TPoint{0, 0}) : TPoint{0, 0};
  for (TListeControlesGrille& liste : FControlesDessines)
    for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
      TDrawControl* controle = it->get();
      if (!controle) continue;
      controle->SetOrigine(origine);
      // Hiding them first keeps a control from staying on screen after its cell has scrolled away.
      // Those in the dcsDirect state keep the visibility they have.
      if (!controle->FEtats.Contient(dcsDirect)) controle->SetVisible(false);
    }
  LibererBoutonsDebugHtml();

  FCanvasImpression = nullptr;
  FDocumentsHtmlPeints.clear();
  FZonesHint.clear();
  TypeStructPaint& s = FStructPaint;
  const TListZiZDrawInfo& d = s.FDrawInfo;
  // Emptied at the start so that no click area survives from the previous paint when the handler
  // refuses the cells or the grid has no creation row.
  s.FRectClickCreation = TRect{};
  MesurerZero();

  const int32_t largeurColonnes = LargeurColonnesVisibles(d);
  // The bitmap takes the wider of the list and its visible columns: for a list of 800 pixels whose
  // columns reach 950, it is 950 wide. The lower bound of 0 guards against a negative size.
  FBitmap->SetSize(std::clamp(std::max(d.ListWidth, largeurColonnes), 0, kTailleBitmapMax),
                   std::clamp(d.ListHeight, 0, kTailleBitmapMax));
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FCouleurFond);
  canvas.FillRect(Rect(0, 0, FBitmap->Width(), FBitmap->Height()));

  // The background is already filled at this point, so a handler that refuses here leaves a plain
  // ground rather than the previous image.
  if (ConsulterSurPeinture(1)) PeindreCellulesEtSurcouches(s, d);

  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FCouleurFond);
  // The veil goes on after the cells and overlays so that it dims them all. Being disabled is not
  // enough: the panel has to ask for the greying too.
  if (!Enabled() && FListePanneau && FListePanneau->GriserSiDesactivee())
    DessinerRectTransparent(canvas, kOpaciteVoileDesactive, Rect(0, 0, FBitmap->Width(), FBitmap->Height()), clNone,
                            kCouleurVoileDesactive);
}

// The order of the calls is the stacking order: each step paints over the ones before it, from the
// cells up to the edit frame.
void TKerbelListe::PeindreCellulesEtSurcouches(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo) {
  const TListZiZDrawInfo& d = ADrawInfo;
  TCanvas& canvas = GetCanvasDessin();
  // The whole matrix is filled before a single cell is drawn, because rectangles depend on the
  // borders of neighbouring cells and title colours are set only after the regions are built.
  ConstruireMatrice(AS, d);
  PeindreMatrice(AS);
  // The drawn controls the cells placed, over the cells.
  RedessinerControlesDessines(false, dckInnerCells);
  RedessinerControlesDessines(false, dckFixedRightCells);
  RedessinerControlesDessines(false, dckFixedBottomCells);

  // The room right of and below the cells.
  const int32_t largeurColonnes = LargeurColonnesVisibles(d);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FCouleurFond);
  if (d.CoinFixeDroitX < d.ListWidth) canvas.FillRect(Rect(largeurColonnes, 0, d.ListWidth, d.CoinFixeDroitY));
  // Starts one line width lower so that the line under the last row is not wiped out. The strip on
  // the right stops at CoinFixeDroitY because this one spans the full width.
  if (d.CoinFixeDroitY < d.ListHeight)
    canvas.FillRect(Rect(0, d.CoinFixeDroitY + d.EffectiveVertLineWidth, d.ListWidth, d.ListHeight));

  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(FCouleurLignes);
  // The separator is drawn only while display column 0 is on screen: either it is fixed, or the
  // scrolled columns have not moved from their start.
  if (FAvecColonneCoche && (FFixedCols > 0 || FTopLeft.X == FFixedCols)) {
    const int32_t x = GetLargeurColonneAffichee(0) + FListLineWidth;
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, d.ListHeight);
  }
  // A negative limit means that the region is empty in this paint; the same test is used for the
  // right columns.
  if (AS.FCadranMatrice.GetLimite(cmBottomFixed, lDebut) >= 0) {
    canvas.MoveTo(0, d.ListBoundaryY);
    canvas.LineTo(d.ListWidth, d.ListBoundaryY);
  }
  if (AS.FCadranMatrice.GetLimite(cmRightFixed, lDebut) >= 0) {
    canvas.MoveTo(d.ListBoundaryX, d.FixedBoundaryY);
    canvas.LineTo(d.ListBoundaryX, d.CoinFixeDroitY);
  }

  if (FZiZOptions.Contient(AvecCreation)) {
    AS.FRectClickCreation = RectLigneCreation(d);
    // During an edit the rectangle is still recorded, but the row itself is not drawn.
    if (!FEditionEnCours) PeindreLigneCreation(AS.FRectClickCreation);
    // The creation row does not reach under the fixed right columns.
    if (AS.FCadranMatrice.GetLimite(cmRightFixed, lDebut) >= 0 && AS.FRectClickCreation.Height() > 0) {
      canvas.Brush().SetStyle(bsSolid);
      canvas.Brush().SetColor(FCouleurFond);
      canvas.FillRect(Rect(d.ListBoundaryX, AS.FRectClickCreation.Top, d.CoinFixeDroitX, AS.FRectClickCreation.Bottom));
    }
  }
  canvas.Brush().SetStyle(bsClear);
  PlacerBoutonsDebugHtml();

  canvas.Pen().SetWidth(1);
  if (FFixedRows > 0) {
    // A creation row alone: no title above it, so no title line nor sort mark.
    if (FFixedRows == 1 && FZiZOptions.Contient(AvecCreation)) {
      // The return below would skip the edit frame drawn at the end of the method, so it is drawn
      // here.
      DessinerCadreEdition();
      return;
    }
    const int32_t y = BasTitres(d);
    bool avecColonne = false;
    for (TAbstractInfoColonne* colonne : FColonnesAffichees) {
      if (!colonne) continue;
      avecColonne = true;
      // The line extends one line width past each side of the column, so that the segments of
      // adjacent columns join across the gap between them.
      if (colonne->DrawTitleLine && colonne->FRect.Width() > 0)
        DessinerLigneTitre(colonne->FRect.Left - d.EffectiveHorzLineWidth, y,
                           colonne->FRect.Right + d.EffectiveHorzLineWidth);
    }
    // With no column to decide on a title line, a single one runs across the full column width.
    if (!avecColonne) DessinerLigneTitre(0, y, largeurColonnes);
    // Sort marks in the last title row.
    if (FListePanneau) {
      // When there is a creation row it is the last fixed row, so the titles end one row higher:
      // with 2 fixed rows the marks go in row 0 with a creation row and in row 1 without.
      const int32_t ligneTitre = FFixedRows - 1 - (FZiZOptions.Contient(AvecCreation) ? 1 : 0);
      for (int32_t niveau = 1; niveau <= FListePanneau->NombreTris(); ++niveau) {
        const int32_t numero = FListePanneau->NumeroColonneTri(niveau);
        if (numero <= 0) continue;
        if (ligneTitre < 0) continue;
        // The rank counts from 1, so a rank of 0 gives -1 here and sends the search to the fixed
        // right columns. A column that has a rank but is scrolled out of view gets no mark.
        const int32_t col = RangAffichageColonne(numero) - 1;
        if (col >= 0) {
          if (EstColonneVisible(d, col)) DessinerMarqueTri(CellRectInfo(col, ligneTitre, d, false), niveau);
          continue;
        }
        // A fixed right column: its title cell in the matrix.
        const TypeDelimiteurCadranMatrix& cm = FStructPaint.FCadranMatrice;
        const int32_t ligne = LigneMatriceDeLigne(ligneTitre), c0 = cm.GetLimite(cmRightFixed, lDebut);
        if (ligne < 0 || c0 < 0) continue;
        for (int32_t c = c0; c <= cm.GetLimite(cmRightFixed, lFin); ++c) {
          // The right columns fill consecutive matrix columns, so the distance from c0 is the
          // column's index among them.
          const TAbstractInfoColonne* droite = FListePanneau->ColonneFixeDroite(c - c0);
          const TMetaInfosCell* cellule = FStructPaint.Cellule(ligne, c);
          if (droite && droite->Numero == numero && cellule && cellule->FInitialized)
            DessinerMarqueTri(cellule->FCellRect, niveau);
        }
      }
    }
  }
  DessinerCadresSelection();
  DessinerBarresSelection();
  for (TAbstractInfoColonne* colonne : FColonnesAffichees)
    if (colonne && colonne->Highlighted && colonne->FRect.Width() > 0)
      DessinerRectTransparent(canvas, kOpaciteSurbrillance, colonne->FRect, FCouleurSurbrillance, FCouleurSurbrillance);
  // Drawn last so that neither the selection marks nor the translucent column highlight covers it.
  DessinerCadreEdition();
}

// ---------------------------------------------------------------------------
// The matrix filled

void TKerbelListe::ConstruireRegion(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo, TypeCadranMatrix AColonnes,
                                    TypeCadranMatrix ALignes, int32_t AGauche, int32_t AHaut, bool AFixe) {
  // Fills one block of the matrix, its first cell placed at (AGauche, AHaut). Each cell gets its
  // state, span, selection, colours, content and lines in that order, since each step reads what
  // the earlier ones set.
  const TypeDelimiteurCadranMatrix& cm = AS.FCadranMatrice;
  const int32_t c0 = cm.GetLimite(AColonnes, lDebut), c1 = cm.GetLimite(AColonnes, lFin);
  const int32_t l0 = cm.GetLimite(ALignes, lDebut), l1 = cm.GetLimite(ALignes, lFin);
  if (c0 < 0 || c1 < c0 || l0 < 0 || l1 < l0) return;
  // These widths are named after the axis they run along. lh is the gap between two columns, hence
  // the thickness of vertical lines (FWidthVert); lv is the gap between two rows, hence
  // FWidthHorz.
  const int32_t lh = ADrawInfo.EffectiveHorzLineWidth;
  const int32_t lv = ADrawInfo.EffectiveVertLineWidth;
  const bool avecVerticales = FOptions.Contient(AFixe ? goFixedVertLine : goVertLine);
  const bool avecHorizontales = FOptions.Contient(AFixe ? goFixedHorzLine : goHorzLine);
  const TColor couleurLignes = AFixe ? FCouleurLignesFixes : FCouleurLignes;
  const bool fusion = FAvecFusionCellules && FInterfaceurListe && !EstModeCalculTaille();
  const bool selectionCellules = FOptions.Contient(goCellSelect);

  int32_t y = AHaut;
  for (int32_t l = l0; l <= l1; ++l) {
    TLigneMetaInfosCells& ligne = AS.FMatricesInfosCells[static_cast<size_t>(l)];
    const int32_t row = AS.FListYToRow[static_cast<size_t>(l)];
    const int32_t hauteur = GetHauteurLigne(row);
    // Not the opposite of AFixe: the fixed left columns are built as fixed, yet beside data rows
    // they carry articles and selection like the others.
    const bool donnees = row >= FFixedRows;
    uint32_t article = 0;
    if (donnees && ArticleDeLigne(row, article) && article != 0) {
      // Kept even when the row has no grouped record. When there is one it replaces the whole
      // structure, so the article number is written into it again.
      ligne.InfosCumul.NumeroArticle = article;
      TypeInfoCumul cumul;
      if (FInterfaceurListe && GetInfoCumulLigne(row, cumul)) {
        cumul.Initialized = true;
        cumul.NumeroArticle = article;
        ligne.InfosCumul = cumul;
      }
    }
    // Counted from the first line of the region, not from the row number: the first line shown is
    // gdAlternate1 wherever the list is scrolled.
    const TZiZDrawState alternance = (l - l0) % 2 == 0 ? gdAlternate1 : gdAlternate2;
    int32_t x = AGauche;
    int32_t c = c0;
    while (c <= c1) {
      TMetaInfosCell& cellule = *AS.Cellule(l, c);
      // Goes from matrix column to grid column. With 1 fixed column and FTopLeft.X at 5, matrix
      // column 3 is grid column 3 - 1 + 5 = 7.
      const int32_t col = c < FFixedCols ? c : c - FFixedCols + FTopLeft.X;
      TRect r = Rect(x, y, x + GetLargeurColonneAffichee(col), y + hauteur);
      cellule.FInitialized = true;
      cellule.FAlternance = alternance;
      cellule.FState = AFixe ? kEtatFixe : TListZiZDrawState{};
      if (donnees) cellule.FState.Inclure(alternance);
      cellule.FWidthVert = 0;
      cellule.FWidthHorz = 0;
      cellule.FAvecLigneGauche = false;
      // Last matrix column this cell covers, itself unless a span is found below. The loop resumes
      // just after it, so covered columns are not filled on their own.
      cellule.FPropagateToJ = c;
      cellule.FCadran = cCentral;
      cellule.FPositionCell = TListCoord{col, row};
      cellule.FLeftCol = col;
      cellule.FRightCol = col;
      int32_t colContenu = col;
      TEtendueCellule etendue;
      if (fusion && donnees && EtendueProtegee(TListCoord{col, row}, etendue, c == FFixedCols && col == FTopLeft.X) &&
          etendue.DerniereColonne > etendue.PremiereColonne) {
        // The span's start fills the cell, which runs to the span's last column.
        colContenu = etendue.PremiereColonne;
        cellule.FPositionCell.X = etendue.PremiereColonne;
        cellule.FLeftCol = etendue.PremiereColonne;
        cellule.FRightCol = etendue.DerniereColonne;
        // The span is cut at the edge of the region. A span from column 5 to 8 starting at matrix
        // column 1, with c1 at 3, ends at 3; the cell then takes in columns 6 and 7 and the gaps
        // before them.
        const int32_t finMatrice = std::min(c1, c + (etendue.DerniereColonne - col));
        for (int32_t k = col + 1; k <= col + (finMatrice - c); ++k) r.Right += lh + GetLargeurColonneAffichee(k);
        cellule.FPropagateToJ = finMatrice;
      }
      TAbstractInfoColonne* colonne = GetInfoColonneAffichee(colContenu);
      cellule.FInfoCol = colonne;
      if (donnees) {
        if (!FZiZOptions.Contient(SansSelection)) {
          // In cell mode the test uses FPositionCell, so a merged cell counts as selected when the
          // first column of its span is. In row mode the data rows count from 1: with 2 fixed
          // rows, row 2 is number 1.
          const bool choisie = selectionCellules ? ListeContientCellule(FSelectionCellules, cellule.FPositionCell)
                                                 : FSelection.Contient(static_cast<uint32_t>(row - FFixedRows + 1));
          if (choisie) cellule.FState.Inclure(gdSelected);
        }
        if (colonne && !colonne->Editable()) cellule.FState.Inclure(gdNotEditable);
      }
      cellule.FBrushColor = CouleurFondCellule(cellule.FState);
      cellule.FFontColor = CouleurTexteCellule(cellule.FState, clNone);

      // The plan covers the displayed columns only; a column past its end gets all four borders.
      const TypeCellBorders bordures = static_cast<size_t>(col) < AS.FTabConsignes.size()
                                           ? AS.FTabConsignes[static_cast<size_t>(col)]
                                           : TypeCellBorders{cbLeft, cbTop, cbRight, cbBottom};
      // Its record goes back when the paint ends: made in the paint's arena.
      cellule.PreterInfos(AS.FAreneInfos, AS.FMatricesInfosCells.size() * static_cast<size_t>(AS.FNBColsVisible));
      RemplirMetaCellule(cellule, r, donnees ? article : 0, ligne.InfosCumul, col, row, bordures);
      cellule.FRefaisable = true;
      // For a span that began out of view this differs from FLeftCol: the cell was filled from the
      // first visible column, not from the span's start.
      cellule.FColRemplie = col;
      // Covered cells are invalidated so that they are not drawn, but they still need borders,
      // since AjusterRectangles reads them when it looks at the cell below. The borders must be
      // set after Invalider.
      for (int32_t k = c + 1; k <= cellule.FPropagateToJ; ++k) {
        TMetaInfosCell& couverte = *AS.Cellule(l, k);
        couverte.Invalider();
        couverte.Infos().Borders = bordures;
      }

      // After a list breaker, a line on the left edge closes its gap.
      if (c > c0) {
        const TMetaInfosCell& precedente = *AS.Cellule(l, c - 1);
        const TAbstractInfoColonne* avant =
            precedente.FInitialized ? precedente.FInfoCol : GetInfoColonneAffichee(col - 1);
        if (avant && avant->FIsListBreaker) {
          cellule.FAvecLigneGauche = true;
          cellule.FBasLigneGauche = r.Bottom + lv;
        }
      }
      // Taken before the rectangle of a list breaker is narrowed, so that the gap opens inside its
      // own column and the next cell keeps its place.
      const int32_t suivant = r.Right + lh;
      if (colonne && colonne->FIsListBreaker) r.Right -= 2 * FEcartSeparation;
      if (avecVerticales) {
        cellule.FWidthVert = lh;
        cellule.FColorVert = couleurLignes;
      }
      if (avecHorizontales) {
        cellule.FWidthHorz = lv;
        cellule.FColorHorz = couleurLignes;
      }
      cellule.FCellRect = r;
      // Keeps the rectangle as it is now for drawing the lines, while AjusterRectangles may
      // enlarge FCellRect to cover some of them.
      cellule.FRectLignes = r;
      x = suivant;
      c = cellule.FPropagateToJ + 1;
    }
    y += hauteur + lv;
  }
  // Has to wait until the whole region is filled, as it reads the cells to the right and below.
  // Selection colours are applied only in the scrolled data region.
  AjusterRectangles(AS, c0, c1, l0, l1, !AFixe);
}

bool TKerbelListe::EtendueProtegee(const TListCoord& ACellule, TEtendueCellule& AEtendue, bool ADepuisDebut) {
  // A column whose record fails spans nothing: its cell shows the error look.
  try {
    return EtendueCellule(ACellule, AEtendue, ADepuisDebut);
  } catch (const std::exception&) {
    AEtendue = TEtendueCellule{ACellule.X, ACellule.X, 1, TRect(), false};
    return false;
  }
}

void TKerbelListe::ConstruireMatrice(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo) {
  const TListZiZDrawInfo& d = ADrawInfo;
  ConstruireRegion(AS, d, cmLeftFixed, cmTopFixed, 0, 0, true);
  ConstruireRegion(AS, d, cmHorzNormal, cmTopFixed, d.FixedBoundaryX, 0, true);
  ConstruireRegion(AS, d, cmLeftFixed, cmVertNormal, 0, d.FixedBoundaryY, true);
  ConstruireRegion(AS, d, cmHorzNormal, cmVertNormal, d.FixedBoundaryX, d.FixedBoundaryY, false);
  ConstruireBandesFixes(AS, d);

  const TypeDelimiteurCadranMatrix& cm = AS.FCadranMatrice;
  const int32_t derniereColonne = std::max(cm.GetLimite(cmLeftFixed, lFin), cm.GetLimite(cmHorzNormal, lFin));
  // The check column has neither background nor bottom line of its own.
  if (FAvecColonneCoche && (FFixedCols > 0 || FTopLeft.X == FFixedCols))
    for (int32_t l = 0; l < AS.FNbRowsVisible; ++l)
      if (TMetaInfosCell* cellule = AS.Cellule(l, 0); cellule && cellule->FInitialized) {
        cellule->FBrushColor = FCouleurFond;
        cellule->FWidthHorz = 0;
      }
  // Comes after the check column's pass on purpose: in the title rows the colours set here replace
  // the background that pass gave to column 0.
  const int32_t finTitres = cm.GetLimite(cmTopFixed, lFin);
  const int32_t debutCreation = FZiZOptions.Contient(AvecCreation) ? DebutColonneCreation() : 0;
  for (int32_t l = 0; l <= finTitres; ++l) {
    const int32_t row = AS.FListYToRow[static_cast<size_t>(l)];
    const bool creation = FZiZOptions.Contient(AvecCreation) && row == FFixedRows - 1;
    for (int32_t c = 0; c <= derniereColonne; ++c) {
      TMetaInfosCell* cellule = AS.Cellule(l, c);
      if (!cellule || !cellule->FInitialized) continue;
      if (creation) {
        // Left of where the creation caption starts, the list's background.
        cellule->FBrushColor = cellule->FCellRect.Right <= debutCreation ? FCouleurFond : FCouleurLigneCreation;
      } else {
        cellule->FBrushColor = FCouleurFondTitre;
        cellule->FFontColor = FCouleurTexteTitre;
      }
    }
  }
}

// Fills the content of one cell. FInfoCol, FState and FAlternance must already be set. An AArticle
// of 0, as for title rows, leaves the content query out.
void TKerbelListe::RemplirMetaCellule(TMetaInfosCell& ACellule, const TRect& ARect, uint32_t AArticle,
                                      const TypeInfoCumul& ALigneCumul, int32_t ACol, int32_t ARow,
                                      TypeCellBorders ABordures) {
  TMetaInfosCell& m = ACellule;
  m.FNumeroArticle = AArticle;
  m.FCellRect = ARect;
  m.FResultatGetInfosCell = false;
  m.FEchecColonne = false;
  // A column whose content query fails gets the error look in its cell and
  // the paint goes on; anything else than an ordinary failure goes on up.
  auto remplir = [&] {
    try {
      m.FResultatGetInfosCell = InfosCelluleColonne(ACol, ARow, ARect, m.Infos());
    } catch (const std::exception&) {
      m.Infos() = TypeInfosCell();
      m.FResultatGetInfosCell = false;
      m.FEchecColonne = true;
    }
  };
  if (m.FInfoCol && ALigneCumul.Initialized) {
    m.InfosCumul() = ALigneCumul;
    // Works on a copy because ALigneCumul is shared by all the cells of the row: what one column
    // completes must not show in the next.
    TypeInfoCumul cumul = ALigneCumul;
    // A column that fills no record of its own keeps the row's grouped
    // look: the cell shows the row's text.
    cumul.NumeroArticle = AArticle;
    CompleterCumulColonne(*m.FInfoCol, cumul, m.Infos(), ACol);
    m.InfosCumul() = cumul;
    m.InfosCumul().Initialized = true;
  }
  if (m.FInfoCol && AArticle != 0) {
    const TypeInfoCumul& cumul = m.InfosCumulGardees();
    if (cumul.Initialized) {
      // At level 2 of 3 the row is a group header: no alternation, no article query, and editable
      // only with ocEditable. At level 3 of 3 it stands for an article, and the cell's own record
      // decides.
      const bool plusProfond = cumul.FLevel >= cumul.FLevelMax;
      if (!plusProfond) m.FAlternance = gdAlternate1;
      const bool editable = plusProfond ? !m.Infos().NonEditable : cumul.OptionsCumul.Contient(ocEditable);
      if (editable)
        m.FState.Exclure(gdNotEditable);
      else
        m.FState.Inclure(gdNotEditable);
      m.FState.Exclure(gdFixed);
      // The column is queried only if completing the grouped record left the cell without content,
      // so a text already supplied is kept.
      if (plusProfond && !m.Infos().Initialized()) remplir();
    } else {
      remplir();
    }
  }
  // Set after the query, since both a successful fill and the error path may replace the record
  // and lose the borders.
  m.Infos().Borders = ABordures;
  if (m.FResultatGetInfosCell) {
    // The content can add states, so the background worked out earlier from the bare state is
    // computed again.
    m.FState = m.FState + EtatDessinInfos(m.Infos(), m.FAlternance == gdAlternate2 ? 2 : 1);
    m.FBrushColor = CouleurFondCellule(m.FState);
  }
}

// Removes a line by letting the cell's background grow over it. With a right edge at 100 and a
// line of 1, the line occupies pixel 100; widening the cell to 101 covers it. One side refusing
// the border is enough.
void TKerbelListe::AjusterRectangles(TypeStructPaint& AS, int32_t AColDebut, int32_t AColFin, int32_t ALigneDebut,
                                     int32_t ALigneFin, bool APeindreSelection) {
  const int32_t lh = AS.FDrawInfo.EffectiveHorzLineWidth;
  const int32_t lv = AS.FDrawInfo.EffectiveVertLineWidth;
  for (int32_t l = ALigneDebut; l <= ALigneFin; ++l)
    for (int32_t c = AColDebut; c <= AColFin; ++c) {
      TMetaInfosCell& m = *AS.Cellule(l, c);
      if (!m.FInitialized) continue;
      const TypeCellBorders& b = m.InfosGardees().Borders;
      // The cell covers the line it must not show.
      bool droite = !b.Contient(cbRight);
      // The neighbour is the cell after the span, not c + 1, which may be a covered one. At the
      // region's edge only the cell's own border counts.
      if (!droite && m.FPropagateToJ < AColFin)
        if (const TMetaInfosCell* suivante = AS.Cellule(l, m.FPropagateToJ + 1))
          droite = !suivante->InfosGardees().Borders.Contient(cbLeft);
      if (droite) m.FCellRect.Right += lh;
      bool bas = !b.Contient(cbBottom);
      if (!bas && l < ALigneFin)
        if (const TMetaInfosCell* dessous = AS.Cellule(l + 1, c))
          bas = !dessous->InfosGardees().Borders.Contient(cbTop);
      if (bas) m.FCellRect.Bottom += lv;
      m.Infos().FCellRect = m.FCellRect;
      m.Infos().FCellPos = m.FPositionCell;
      if (APeindreSelection && m.FState.Contient(gdSelected)) {
        m.FBrushColor = FCouleurSelection;
        m.FFontColor = clHighlightText;
      }
    }
}

// ---------------------------------------------------------------------------
// The matrix drawn

void TKerbelListe::PeindreMatrice(TypeStructPaint& AS) {
  // The fixed right columns and the bottom rows are drawn after the scrolled cells, so they cover
  // whatever those paint beneath them. The font is prepared once here, and each cell then changes
  // its colour.
  AppliquerPoliceCellule();
  const TypeDelimiteurCadranMatrix& cm = AS.FCadranMatrice;
  const int32_t derniereLigne = std::max(cm.GetLimite(cmTopFixed, lFin), cm.GetLimite(cmVertNormal, lFin));
  const int32_t derniereColonne = std::max(cm.GetLimite(cmLeftFixed, lFin), cm.GetLimite(cmHorzNormal, lFin));
  const int32_t premiereDonnees = cm.GetLimite(cmVertNormal, lDebut);

  // The owner's data cursor follows the data lines, and is given back
  // whatever the drawing raises.
  TParcoursDonneesPanneau parcours(FListePanneau);
  for (int32_t l = 0; l <= derniereLigne && derniereColonne >= 0; ++l) {
    if (FListePanneau && premiereDonnees >= 0 && l >= premiereDonnees) {
      const TListCoord premiere{AS.Cellule(l, 0)->FLeftCol >= 0 ? AS.Cellule(l, 0)->FLeftCol : 0,
                                AS.FListYToRow[static_cast<size_t>(l)]};
      // Moved once per data line, before its cells are drawn, so that anything they read through
      // the panel belongs to that line.
      parcours.Visiter(premiere);
    }
    for (int32_t c = 0; c <= derniereColonne; ++c) PeindreCelluleMatrice(*AS.Cellule(l, c));
  }

  const int32_t d0 = cm.GetLimite(cmRightFixed, lDebut), d1 = cm.GetLimite(cmRightFixed, lFin);
  if (d0 >= 0)
    for (int32_t l = 0; l <= derniereLigne; ++l)
      for (int32_t c = d0; c <= d1; ++c) PeindreCelluleMatrice(*AS.Cellule(l, c));
  const int32_t b0 = cm.GetLimite(cmBottomFixed, lDebut), b1 = cm.GetLimite(cmBottomFixed, lFin);
  if (b0 >= 0)
    for (int32_t l = b0; l <= b1; ++l)
      for (int32_t c = 0; c <= derniereColonne; ++c) PeindreCelluleMatrice(*AS.Cellule(l, c));
  // The footer cells of the right columns in the bottom rows.
  if (b0 >= 0 && d0 >= 0)
    for (int32_t l = b0; l <= b1; ++l)
      for (int32_t c = d0; c <= d1; ++c) PeindreCelluleMatrice(*AS.Cellule(l, c));
}

namespace {

// A grid line between two points on one axis. One pixel wide, it is the
// rectangle it covers (the last point left out, as a line leaves it): the
// fill is the raster's fast path, a stroked line is not.
void TracerLigneGrille(TCanvas& ACanvas, int32_t ALargeur, TColor ACouleur, TPoint ADe, TPoint AA) {
  if (ALargeur == 1 && (ADe.X == AA.X || ADe.Y == AA.Y)) {
    if (ADe == AA) return;
    // Works in both directions, keeping the start and dropping the end. From 10 to 20 it covers 10
    // to 19; from 20 to 10 it covers 11 to 20.
    const TRect r = ADe.X == AA.X ? TRect{ADe.X, std::min(ADe.Y, AA.Y + 1), ADe.X + 1, std::max(ADe.Y + 1, AA.Y)}
                                  : TRect{std::min(ADe.X, AA.X + 1), ADe.Y, std::max(ADe.X + 1, AA.X), ADe.Y + 1};
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(ACouleur);
    ACanvas.FillRect(r);
    return;
  }
  ACanvas.Pen().SetWidth(ALargeur);
  ACanvas.Pen().SetColor(ACouleur);
  ACanvas.MoveTo(ADe.X, ADe.Y);
  ACanvas.LineTo(AA.X, AA.Y);
}

}  // namespace

void TKerbelListe::PeindreCelluleMatrice(TMetaInfosCell& ACellule) {
  const TMetaInfosCell& m = ACellule;
  if (!m.FInitialized) return;
  TCanvas& canvas = GetCanvasDessin();
  const TRect& r = m.FRectLignes;
  if (m.FWidthVert > 0) {
    // Half the width places a thick pen in the middle of the gap: with a right edge at 100 and a
    // width of 3, the line is centred on 101 and covers 100 to 102.
    const int32_t lh = m.FWidthVert, x = r.Right + lh / 2;
    TracerLigneGrille(canvas, lh, m.FColorVert, TPoint{x, r.Top}, TPoint{x, r.Bottom + lh});
    if (m.FAvecLigneGauche)
      TracerLigneGrille(canvas, lh, m.FColorVert, TPoint{r.Left - lh, r.Top}, TPoint{r.Left - lh, m.FBasLigneGauche});
  }
  if (m.FWidthHorz > 0) {
    const int32_t lv = m.FWidthHorz, y = r.Bottom + lv / 2;
    TracerLigneGrille(canvas, lv, m.FColorHorz, TPoint{r.Left, y}, TPoint{r.Right + lv, y});
  }
  // The fill must follow the lines, because it is FCellRect, enlarged where a border is unwanted,
  // that hides them.
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(m.FBrushColor);
  canvas.FillRect(m.FCellRect);
  canvas.Font().SetColor(m.FFontColor);
  DessinerMetaCellule(ACellule);
}

void TKerbelListe::DessinerMetaCellule(TMetaInfosCell& ACellule) {
  try {
    // FCollecteProcs also marks a collection in progress: a cell drawn from within another takes
    // the plain branch and does not clear the list. It is lowered before the badge, so drawing the
    // badge is not counted.
    if (FEspionPeinture && !FCollecteProcs) {
      // The spy counts the renderers of each cell of a paint.
      FProcsPeinture.clear();
      FCollecteProcs = true;
      DessinerCelluleMatrice(ACellule);
      FCollecteProcs = false;
      DessinerBadgeEspion(ACellule);
    } else {
      DessinerCelluleMatrice(ACellule);
    }
    if (FListePanneau)
      FListePanneau->SurDessinerCellule(ACellule.FPositionCell.X, ACellule.FPositionCell.Y, ACellule.FCellRect,
                                        ACellule.FState);
  } catch (...) {
    // Lowered here too, otherwise the spy would take a collection to be still running and count
    // nothing in later cells.
    FCollecteProcs = false;
    // The cell that broke the paint shows where it broke.
    TCanvas& canvas = GetCanvasDessin();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(ACellule.FCellRect);
    throw;
  }
}

// Searches the title and scrolled lines only and gives -1 for a row that is not on screen. Capping
// by the matrix size keeps the search from reading past the lines that exist.
int32_t TKerbelListe::LigneMatriceDeLigne(int32_t ARow) const {
  const TypeStructPaint& s = FStructPaint;
  const int32_t fin =
      std::max(s.FCadranMatrice.GetLimite(cmTopFixed, lFin), s.FCadranMatrice.GetLimite(cmVertNormal, lFin));
  const int32_t n = std::min(fin, static_cast<int32_t>(s.FMatricesInfosCells.size()) - 1);
  for (int32_t l = 0; l <= n; ++l)
    if (s.FMatricesInfosCells[static_cast<size_t>(l)].Ligne == ARow) return l;
  return -1;
}

// Same search limited to the bottom range, where row numbers start again from 0.
int32_t TKerbelListe::LigneMatriceDeLigneBas(int32_t ARow) const {
  const TypeStructPaint& s = FStructPaint;
  const int32_t debut = s.FCadranMatrice.GetLimite(cmBottomFixed, lDebut);
  if (debut < 0) return -1;
  const int32_t fin =
      std::min(s.FCadranMatrice.GetLimite(cmBottomFixed, lFin), static_cast<int32_t>(s.FMatricesInfosCells.size()) - 1);
  for (int32_t l = debut; l <= fin; ++l)
    if (s.FMatricesInfosCells[static_cast<size_t>(l)].Ligne == ARow) return l;
  return -1;
}

void TKerbelListe::DessinerCelluleErreur(const TRect& ARect) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  TCanvas& canvas = GetCanvasDessin();
  const TColor rouge = GetCouleurRouge();
  {
    // Held in an inner block so that the GDI+ graphics is gone before the canvas itself draws the
    // frame and the text over the hatching.
    std::unique_ptr<TGPGraphics> g = CreerGraphicsGdiPlus(canvas);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FCouleurFond);
    canvas.Pen().SetColor(rouge);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    g->FillRectangle(CreerBrushGdiPlus(canvas, HatchStyleDiagonalCross, 150), RectGdiPlus(ARect));
  }
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetColor(rouge);
  canvas.Rectangle(ARect);
  // The word in red where red can be read on the cell's ground; a halo of that ground keeps the
  // hatching from under its strokes.
  canvas.Font().SetColor(ChoisirCouleurTexteLisible(FCouleurFond, rouge, GetCouleurTexte()));
  // The short word is used when the long one is wider than the cell: in a cell of 40 pixels, a
  // long word of 55 gives way to it.
  const bool court = ARect.Width() < canvas.TextWidth(RS_ErreurCelluleLong);
  const String texte = String(u" ") + (court ? RS_ErreurCelluleCourt : RS_ErreurCelluleLong) + u" ";
  DessinerTexteCentreDansRect(canvas, ARect, texte, atCentre, {otUneLigne, otHalo}, FCouleurFond);
}

// Confines a failing title to its own cell, which gets the error look while the paint goes on.
// Anything not derived from std::exception still goes up to the caller.
void TKerbelListe::DessinerTitreProtege(TAbstractInfoColonne& AColonne, int32_t ACol, int32_t ARow,
                                        const TRect& ARect) {
  try {
    AColonne.DessinerCelluleTitre(ACol, ARow, ARect);
  } catch (const std::exception&) {
    DessinerCelluleErreur(ARect);
  }
}

}  // namespace orv
