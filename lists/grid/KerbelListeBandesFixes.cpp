// The panel's bands in the paint matrix: the fixed right columns beside the
// title and data lines, the fixed bottom rows (totals, footers) under every
// column, and the footer cells of the right columns in the bottom rows. The
// cells are filled by the column descriptors' fixed-cell fillers; a filler
// that fails gives its cell the error look and the paint goes on.
#include <algorithm>

#include "lists/grid/KerbelListe.h"

namespace orv {

namespace {

// DessinerInfosCellule gives a gdFixed cell its editable look unless gdNotEditable is set too, so
// the two flags have to stay together here.
const TListZiZDrawState kEtatBandeFixe{gdFixed, gdNotEditable};

// A cell of a band set up at ARect, at APosition, through AColonne.
void PreparerCelluleBande(TMetaInfosCell& ACellule, const TRect& ARect, TListCoord APosition,
                          TAbstractInfoColonne* AColonne, TListZiZDrawState AEtat, TypeCadran ACadran,
                          int32_t AColonneMatrice) {
  // The reset comes before the assignments, so that it cannot undo the values set below for this
  // paint.
  ACellule.Invalider();
  ACellule.FInitialized = true;
  ACellule.FCellRect = ARect;
  ACellule.FPositionCell = APosition;
  ACellule.FLeftCol = APosition.X;
  ACellule.FRightCol = APosition.X;
  // May be null: ConstruireLignesFixesBas stores a bottom cell even when its grid column has no
  // descriptor, and then skips the filler.
  ACellule.FInfoCol = AColonne;
  ACellule.FState = AEtat;
  ACellule.FCadran = ACadran;
  // Last matrix column the cell covers. For a cell that covers only itself this is its own column;
  // callers pass or later write a higher one for captions, merged cells and grouped bands.
  ACellule.FPropagateToJ = AColonneMatrice;
  // Zero widths stand for no line. LignesCelluleBande raises them only for the directions whose
  // option is on.
  ACellule.FWidthVert = 0;
  ACellule.FWidthHorz = 0;
  ACellule.FAvecLigneGauche = false;
}

// The lines of a band cell: fixed-line options, fixed-line colour.
void LignesCelluleBande(TMetaInfosCell& ACellule, const TListZiZDrawInfo& ADrawInfo, bool AVerticales,
                        bool AHorizontales, TColor ACouleur) {
  // The names follow the axis, not the direction of the line: lh is the gap between columns, so it
  // is the thickness of a vertical line, and lv is the gap between rows. ConstruireLignesFixesBas
  // advances x by lh and y by lv in the same way.
  const int32_t lh = ADrawInfo.EffectiveHorzLineWidth, lv = ADrawInfo.EffectiveVertLineWidth;
  ACellule.FRectLignes = ACellule.FCellRect;
  if (AVerticales) {
    ACellule.FWidthVert = lh;
    ACellule.FColorVert = ACouleur;
  }
  if (AHorizontales) {
    ACellule.FWidthHorz = lv;
    ACellule.FColorHorz = ACouleur;
  }
}

}  // namespace

// Runs the three builders in a fixed order: ConstruireLignesFixesBas records the top of each
// bottom row in hauts, and ConstruirePieds reads them to line its cells up with those rows. The
// null test here covers all three, which use FListePanneau without testing it again.
void TKerbelListe::ConstruireBandesFixes(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo) {
  if (!FListePanneau) return;
  ConstruireColonnesFixesDroite(AS, ADrawInfo, cmTopFixed, 0);
  ConstruireColonnesFixesDroite(AS, ADrawInfo, cmVertNormal, ADrawInfo.FixedBoundaryY);
  std::vector<int32_t> hauts;
  ConstruireLignesFixesBas(AS, ADrawInfo, hauts);
  ConstruirePieds(AS, ADrawInfo, hauts);
}

// Fills the right columns for one group of lines, titles or data, stacking rows downwards from
// AHaut. Horizontal edges come from each descriptor's own FRect, while vertical ones are
// accumulated in y from the row heights.
void TKerbelListe::ConstruireColonnesFixesDroite(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo,
                                                 TypeCadranMatrix ALignes, int32_t AHaut) {
  const TypeDelimiteurCadranMatrix& cm = AS.FCadranMatrice;
  const int32_t c0 = cm.GetLimite(cmRightFixed, lDebut), c1 = cm.GetLimite(cmRightFixed, lFin);
  const int32_t l0 = cm.GetLimite(ALignes, lDebut), l1 = cm.GetLimite(ALignes, lFin);
  // A negative start, or an end before its start, means that the part is empty in this paint, so
  // there is nothing to fill.
  if (c0 < 0 || c1 < c0 || l0 < 0 || l1 < l0) return;
  const bool verticales = FOptions.Contient(goFixedVertLine), horizontales = FOptions.Contient(goFixedHorzLine);
  const bool titres = ALignes == cmTopFixed;
  int32_t y = AHaut;
  for (int32_t l = l0; l <= l1; ++l) {
    const int32_t row = AS.FListYToRow[static_cast<size_t>(l)];
    const int32_t hauteur = GetHauteurLigne(row);
    // Counted from the first line of the part, so the shading follows the position on screen:
    // lines l0 and l0 + 2 get gdAlternate1, l0 + 1 gets gdAlternate2.
    const TZiZDrawState alternance = (l - l0) % 2 == 0 ? gdAlternate1 : gdAlternate2;
    uint32_t article = 0;
    TypeInfoCumul cumul;
    // The order of the tests matters: ArticleDeLigne fills article, which the cells below use even
    // when the row is not grouped, and GetInfoCumulLigne is asked only for a data row with a
    // non-zero article. Title rows keep article at 0.
    const bool regroupee =
        !titres && ArticleDeLigne(row, article) && article != 0 && FInterfaceurListe && GetInfoCumulLigne(row, cumul);
    for (int32_t c = c0; c <= c1; ++c) {
      TMetaInfosCell& m = *AS.Cellule(l, c);
      const int32_t j = c - c0;
      TAbstractInfoColonne* colonne = FListePanneau->ColonneFixeDroite(j);
      if (!colonne) {
        m.Invalider();
        continue;
      }
      TRect r = Rect(colonne->FRect.Left, y, colonne->FRect.Right, y + hauteur);
      TListZiZDrawState etat = kEtatBandeFixe;
      if (!titres) etat.Inclure(alternance);
      PreparerCelluleBande(m, r, TListCoord{j, row}, colonne, etat, cCentral, c);
      m.FAlternance = alternance;
      m.FNumeroArticle = article;
      bool finLigne = false;
      try {
        if (titres) {
          m.FResultatGetInfosCell = colonne->GetTitleInfosCellAtypique(row, m.FState, m.Infos());
        } else if (regroupee) {
          // The same cumul serves all the right columns of the row, so what one descriptor changes
          // in it is seen by the next. The cell keeps its own copy as it stands after its filler.
          cumul.Initialized = true;
          cumul.NumeroArticle = article;
          m.FResultatGetInfosCell = colonne->CompleterInfosCumul(article, cumul, m.Infos());
          m.InfosCumul() = cumul;
          // A grouped row drawn as a band takes the whole right part.
          if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcTitre) {
            r.Left = ADrawInfo.ListBoundaryX;
            r.Right = ADrawInfo.CoinFixeDroitX;
            finLigne = true;
          }
        } else {
          m.FResultatGetInfosCell = colonne->GetFixedInfosCell(article, fckFixedRightCol, row, m.FState, m.Infos());
          if (m.FResultatGetInfosCell)
            m.FState = m.FState + EtatDessinInfos(m.Infos(), alternance == gdAlternate2 ? 2 : 1);
        }
      } catch (const std::exception&) {
        // Whatever the filler wrote before it threw is dropped, so no half-filled record is
        // painted. The colours, rectangle and lines are still set below, as for any other cell.
        m.Infos() = TypeInfosCell();
        m.FResultatGetInfosCell = false;
        m.FEchecColonne = true;
      }
      // Written again because a grouped band may have widened r since PreparerCelluleBande stored
      // it.
      m.FCellRect = r;
      // Only the last fixed row takes the creation colour: with FFixedRows at 2, that is row 1,
      // and row 0 keeps the title background.
      const bool creation = titres && FZiZOptions.Contient(AvecCreation) && row == FFixedRows - 1;
      m.FBrushColor = creation ? FCouleurLigneCreation : titres ? FCouleurFondTitre : CouleurFondCellule(m.FState);
      m.FFontColor = titres ? FCouleurTexteTitre : CouleurTexteCellule(m.FState, clNone);
      LignesCelluleBande(m, ADrawInfo, verticales, horizontales, FCouleurLignesFixes);
      if (finLigne) {
        // The band already covers the columns to its right, so their cells are invalidated and the
        // loop stops before their fillers could set them up again over it.
        for (int32_t k = c + 1; k <= c1; ++k) AS.Cellule(l, k)->Invalider();
        m.FPropagateToJ = c1;
        break;
      }
    }
    y += hauteur + ADrawInfo.EffectiveVertLineWidth;
  }
  AjusterRectangles(AS, c0, c1, l0, l1, false);
}

// Fills the bottom rows from left to right with a running x, since one cell may cover several
// columns through a caption or a merge. AHauts receives one top per bottom line, or -1 for a line
// without height; it stays empty when there are no bottom rows, a case where ConstruirePieds
// returns before reading it.
void TKerbelListe::ConstruireLignesFixesBas(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo,
                                            std::vector<int32_t>& AHauts) {
  const TypeDelimiteurCadranMatrix& cm = AS.FCadranMatrice;
  const int32_t l0 = cm.GetLimite(cmBottomFixed, lDebut), l1 = cm.GetLimite(cmBottomFixed, lFin);
  const int32_t derniere = std::max(cm.GetLimite(cmLeftFixed, lFin), cm.GetLimite(cmHorzNormal, lFin));
  if (l0 < 0 || l1 < l0) return;
  AHauts.assign(static_cast<size_t>(l1 - l0 + 1), -1);
  const bool verticales = FOptions.Contient(goFixedVertLine), horizontales = FOptions.Contient(goFixedHorzLine);
  const int32_t lh = ADrawInfo.EffectiveHorzLineWidth, lv = ADrawInfo.EffectiveVertLineWidth;
  const int32_t decalage = std::max(0, FListePanneau->DecalageColonnes());
  // Turns a matrix column into a grid column. With FFixedCols at 2 and FTopLeft.X at 5, matrix
  // columns 0 and 1 stay as they are, and 2 becomes 5, 3 becomes 6.
  const auto colonneGrille = [this](int32_t AC) { return AC < FFixedCols ? AC : AC - FFixedCols + FTopLeft.X; };
  const bool fusion = FAvecFusionCellules && FInterfaceurListe && !EstModeCalculTaille();
  // The number of columns a bottom cell of grid column ACol covers (0 or 1: itself).
  const auto etendueBas = [this](int32_t ACol, int32_t ABas) {
    TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
    if (!colonne) return 0;
    TListZiZDrawState etat;
    TypeInfosCell infos;
    try {
      return colonne->GetFixedInfosCell(0, fckFixedBottomRow, ABas, etat, infos) ? infos.ColSpan : 0;
    } catch (const std::exception&) {
      return 0;
    }
  };
  int32_t y = ADrawInfo.ListBoundaryY;
  for (int32_t l = l0; l <= l1; ++l) {
    const int32_t bas = AS.FListYToRow[static_cast<size_t>(l)];
    const int32_t hauteur = FListePanneau->HauteurLigneFixeBas(bas);
    // A row without height takes no room: y does not move, and its top stays at -1, which makes
    // ConstruirePieds invalidate its cells as well.
    if (hauteur <= 0) {
      for (int32_t c = 0; c < AS.FNBColsVisible; ++c) AS.Cellule(l, c)->Invalider();
      continue;
    }
    AHauts[static_cast<size_t>(l - l0)] = y;
    const int32_t row = FRowCount + bas;
    int32_t x = 0;
    int32_t c = 0;
    while (c <= derniere) {
      TMetaInfosCell& m = *AS.Cellule(l, c);
      const int32_t col = colonneGrille(c);
      TRect r = Rect(x, y, x + GetLargeurColonneAffichee(col), y + hauteur);
      int32_t fin = c;
      const bool titre = c == 0 && decalage > 0;
      // The first scrolled cell may lie inside a merged cell that starts in
      // a column scrolled out of view: that cell is drawn from its own start.
      int32_t colContenu = col;
      // With FFixedCols at 1 and FTopLeft.X at 4, a cell of column 2 with a span of 4 covers
      // columns 2 to 5. The search goes from 1 to 2, finds 2 + 4 - 1 >= 4, and so column 4 shows
      // the content of column 2.
      if (fusion && !titre && c == FFixedCols && col > FFixedCols)
        for (int32_t debut = FFixedCols; debut < col;) {
          const int32_t n = etendueBas(debut, bas);
          if (n > 1 && debut + n - 1 >= col) {
            colContenu = debut;
            break;
          }
          // At least one column forward, or a span of 0 would keep the search on the same column
          // forever.
          debut += std::max(1, n);
        }
      TAbstractInfoColonne* colonne = GetInfoColonneAffichee(colContenu);
      if (titre) {
        // The footer's caption covers the leading columns it leaves out.
        fin = std::min(derniere, decalage - 1);
        for (int32_t k = c + 1; k <= fin; ++k) r.Right += lh + GetLargeurColonneAffichee(colonneGrille(k));
      }
      TListZiZDrawState etat = c < FFixedCols || titre ? kEtatBandeFixe : TListZiZDrawState{};
      if (!titre && c >= FFixedCols && colonne && !colonne->Editable()) etat.Inclure(gdNotEditable);
      // Bottom rows are numbered after the data rows, from FRowCount, and X is counted from the
      // first column that the footer does not leave out.
      PreparerCelluleBande(m, r, TListCoord{colContenu - decalage, row}, colonne, etat, cBottom, fin);
      if (colonne) {
        try {
          if (titre) {
            m.FResultatGetInfosCell = colonne->GetFixedBottomTitleInfosCell(bas, m.FState, m.Infos());
          } else {
            m.FResultatGetInfosCell = colonne->GetFixedInfosCell(0, fckFixedBottomRow, bas, m.FState, m.Infos());
            if (m.FResultatGetInfosCell) m.FState = m.FState + EtatDessinInfos(m.Infos(), 1);
          }
        } catch (const std::exception&) {
          m.Infos() = TypeInfosCell();
          m.FResultatGetInfosCell = false;
          m.FEchecColonne = true;
        }
      }
      if (fusion && !titre && m.FResultatGetInfosCell && m.Infos().ColSpan > 1) {
        // A merged cell covers the next columns of its part, up to the last one shown.
        const bool fixe = c < FFixedCols;
        // The span is counted from colContenu, where the merged cell really starts, and is cut at
        // the end of its part, so a merge never runs from the left fixed columns into the scrolled
        // ones.
        const int32_t derniereEtendue =
            std::min(colContenu + m.Infos().ColSpan - 1, fixe ? FFixedCols - 1 : FColCount - 1);
        // Back from grid to matrix columns for the scrolled part: with FFixedCols at 1 and
        // FTopLeft.X at 4, a merge ending at grid column 5 ends at matrix column 2, unless the
        // last column shown comes first.
        fin = std::min(fixe ? derniereEtendue : derniereEtendue - FTopLeft.X + FFixedCols,
                       fixe ? std::min(derniere, FFixedCols - 1) : derniere);
        for (int32_t k = c + 1; k <= fin; ++k) r.Right += lh + GetLargeurColonneAffichee(colonneGrille(k));
        m.FCellRect = r;
        m.FRightCol = derniereEtendue;
        m.FPropagateToJ = fin;
      }
      m.FBrushColor = CouleurFondCellule(m.FState);
      m.FFontColor = CouleurTexteCellule(m.FState, clNone);
      LignesCelluleBande(m, ADrawInfo, verticales, horizontales, FCouleurLignesFixes);
      // Columns under a caption or a merge are skipped by the loop, so they are invalidated here;
      // otherwise they would keep the contents of an earlier use.
      for (int32_t k = c + 1; k <= fin; ++k) AS.Cellule(l, k)->Invalider();
      x = r.Right + lh;
      c = fin + 1;
    }
    y += hauteur + lv;
  }
  if (derniere >= 0) AjusterRectangles(AS, 0, derniere, l0, l1, false);
}

void TKerbelListe::ConstruirePieds(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo,
                                   const std::vector<int32_t>& AHauts) {
  const TypeDelimiteurCadranMatrix& cm = AS.FCadranMatrice;
  const int32_t c0 = cm.GetLimite(cmRightFixed, lDebut), c1 = cm.GetLimite(cmRightFixed, lFin);
  const int32_t l0 = cm.GetLimite(cmBottomFixed, lDebut), l1 = cm.GetLimite(cmBottomFixed, lFin);
  if (c0 < 0 || c1 < c0 || l0 < 0 || l1 < l0) return;
  const bool verticales = FOptions.Contient(goFixedVertLine), horizontales = FOptions.Contient(goFixedHorzLine);
  for (int32_t c = c0; c <= c1; ++c) {
    const int32_t j = c - c0;
    TAbstractInfoColonne* colonne = FListePanneau->ColonneFixeDroite(j);
    // A missing descriptor counts as 0 footer cells, which sends its rows to the Invalider branch
    // below before colonne is used.
    const int32_t pieds = colonne ? FListePanneau->NombreCellulesPied(j) : 0;
    for (int32_t l = l0; l <= l1; ++l) {
      TMetaInfosCell& m = *AS.Cellule(l, c);
      const int32_t bas = AS.FListYToRow[static_cast<size_t>(l)];
      const int32_t y = AHauts[static_cast<size_t>(l - l0)];
      if (bas >= pieds || y < 0) {
        m.Invalider();
        continue;
      }
      const TRect r = Rect(colonne->FRect.Left, y, colonne->FRect.Right, y + FListePanneau->HauteurLigneFixeBas(bas));
      PreparerCelluleBande(m, r, TListCoord{j, FRowCount + bas}, colonne, kEtatBandeFixe, cFooter, c);
      try {
        m.FResultatGetInfosCell = colonne->GetFixedInfosCell(0, fckFooter, bas, m.FState, m.Infos());
      } catch (const std::exception&) {
        m.Infos() = TypeInfosCell();
        m.FResultatGetInfosCell = false;
        m.FEchecColonne = true;
      }
      m.FBrushColor = CouleurFondCellule(m.FState);
      m.FFontColor = FCouleurLignes;
      LignesCelluleBande(m, ADrawInfo, verticales, horizontales, FCouleurLignesFixes);
    }
  }
  AjusterRectangles(AS, c0, c1, l0, l1, false);
}

}  // namespace orv
