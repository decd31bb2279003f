// The grid's geometry: the draw info of its areas, hit tests, cell
// rectangles, what must scroll to show a cell, and the borders a user can
// grab. Every walk stops at the first column or row that no longer fits, and
// rows of height 0 (hidden by the incremental search) are stepped over
// through an index of the rows of positive height, so that a list whose rows
// are mostly hidden costs only the rows it shows. The fixed right columns and
// fixed bottom rows are the panel's; a panel that has none gives widths of 0.
#include <algorithm>

#include "lists/grid/KerbelListe.h"

namespace orv {

namespace {

// The grab zone of a column border: 10 pixels, or the line when it is wider.
constexpr int32_t kZoneColonne = 10;
// The grab zone of a row border: 7 pixels, or the line when it is wider.
constexpr int32_t kZoneLigne = 7;

// The panel's fixed right columns that have a descriptor: their widths and
// one line between each two.
int32_t SommeColonnesFixesDroite(IPanneauListe* APanneau, int32_t ALigne) {
  // Without a panel the sum is 0, so the left and scrolled columns get the full width.
  if (!APanneau) return 0;
  int32_t somme = 0, nombre = 0;
  for (int32_t j = 0; j < APanneau->NombreColonnesFixesDroite(); ++j) {
    // A column without a descriptor counts neither for its width nor for a line, which matches the
    // placing below.
    if (!APanneau->ColonneFixeDroite(j)) continue;
    somme += APanneau->LargeurColonneFixeDroite(j);
    ++nombre;
  }
  // Widths of 40, 50 and 60 with a line of 1 give 150 + 2 = 152.
  return nombre > 1 ? somme + (nombre - 1) * ALigne : somme;
}

// The panel's fixed bottom rows: their heights and one line between each two.
int32_t SommeLignesFixesBas(IPanneauListe* APanneau, int32_t ALigne) {
  const int32_t nombre = APanneau ? APanneau->NombreLignesFixesBas() : 0;
  int32_t somme = 0;
  for (int32_t i = 0; i < nombre; ++i) somme += APanneau->HauteurLigneFixeBas(i);
  return nombre > 1 ? somme + (nombre - 1) * ALigne : somme;
}

// The fixed right columns placed leftwards from CoinFixeDroitX, the first at
// the far right, until one no longer fits right of the scrolled columns.
void PlacerColonnesFixesDroite(IPanneauListe* APanneau, TListZiZDrawInfo& ADrawInfo, int32_t AHauteur, int32_t AMode) {
  if (!APanneau) return;
  const int32_t nombre = APanneau->NombreColonnesFixesDroite();
  // The last column that has a descriptor is found first, because no line is taken off on its
  // left. The lines then add up to what the sum counted.
  int32_t derniere = -1;
  for (int32_t j = 0; j < nombre; ++j)
    if (APanneau->ColonneFixeDroite(j)) derniere = j;
  // With a corner at 500, widths of 60 and 40 and a line of 1, the first column takes 440 to 500
  // and the second 399 to 439. That ends exactly on a scrolled edge of 399, since the sum was 101.
  int32_t x = ADrawInfo.CoinFixeDroitX;
  for (int32_t j = 0; j <= derniere; ++j) {
    TAbstractInfoColonne* colonne = APanneau->ColonneFixeDroite(j);
    if (!colonne) continue;
    const int32_t gauche = x - APanneau->LargeurColonneFixeDroite(j);
    if (gauche < ADrawInfo.ListBoundaryX) {
      // A cut column counts as partly shown when more than a line's width of it is left. Its
      // rectangle then starts at the scrolled edge, so it does not cover the scrolled columns.
      if (x - ADrawInfo.ListBoundaryX > ADrawInfo.EffectiveHorzLineWidth) {
        if (AMode != 0) colonne->FRect = Rect(ADrawInfo.ListBoundaryX, 0, x, AHauteur);
        ADrawInfo.FTabIndexCol[pcRight][vPartielle] = j;
      }
      return;
    }
    if (AMode != 0) colonne->FRect = Rect(gauche, 0, x, AHauteur);
    ADrawInfo.FTabIndexCol[pcRight][vComplete] = j;
    ADrawInfo.FTabIndexCol[pcRight][vPartielle] = j;
    x = gauche - (j == derniere ? 0 : ADrawInfo.EffectiveHorzLineWidth);
  }
}

// The fixed bottom rows after the scrolled ones (pushed to the bottom of the
// client area in mode 2), up to what the height leaves them.
void PlacerLignesFixesBas(IPanneauListe* APanneau, TListZiZDrawInfo& ADrawInfo, int32_t AHeight, int32_t AMode) {
  const int32_t nombre = APanneau->NombreLignesFixesBas();
  const int32_t ligne = ADrawInfo.EffectiveVertLineWidth;
  // The edge can move down but not up. With a height of 300, bottom rows of 40 and scrolled rows
  // ending at 200, it goes to 260; rows ending at 260 or below leave it where it is.
  if (AMode == 2) ADrawInfo.ListBoundaryY = std::max(ADrawInfo.ListBoundaryY, AHeight - ADrawInfo.FSumFixedBottom);
  const int32_t limite = std::min(ADrawInfo.ListBoundaryY + ADrawInfo.FSumFixedBottom, AHeight);
  ADrawInfo.CoinFixeDroitY = ADrawInfo.ListBoundaryY;
  for (int32_t i = 0; i < nombre; ++i) {
    const int32_t h = APanneau->HauteurLigneFixeBas(i);
    if (h <= 0) continue;
    // The last bottom row has no line under it, as in the sum.
    const int32_t suivant = ADrawInfo.CoinFixeDroitY + h + (i == nombre - 1 ? 0 : ligne);
    if (suivant > limite + ligne) {
      if (limite - ADrawInfo.CoinFixeDroitY > ligne) ADrawInfo.FTabIndexRow[plBottomFixed][vPartielle] = i;
      ADrawInfo.CoinFixeDroitY = limite;
      return;
    }
    ADrawInfo.CoinFixeDroitY = suivant;
    ADrawInfo.FTabIndexRow[plBottomFixed][vComplete] = i;
    ADrawInfo.FTabIndexRow[plBottomFixed][vPartielle] = i;
  }
}

}  // namespace

bool TKerbelListe::RechercheFiltreLignes() const {
  return FListePanneau && FListePanneau->RechercheIncrementaleAffichee();
}

// Rebuilds the list of scrolled rows of positive height, in ascending order, when it is out of
// date. The binary searches rely on that order.
void TKerbelListe::IndexerLignesVisibles() const {
  if (IndexLignesVisiblesAJour()) return;
  FLignesVisibles.clear();
  for (int32_t r = std::max(FFixedRows, 0); r < FRowCount; ++r) {
    const int32_t h = GetHauteurLigne(r);
    if (h > 0) FLignesVisibles.push_back(TLigneVisible{r, h});
  }
  // The remembered position pointed into the old list, so it is dropped; -1 is no row's number.
  FPositionLigneVisible = 0;
  FDebutLigneVisible = -1;
  // The row count, fixed rows, zoom and search state the list was built from are kept with it.
  // Something new that changes which rows show must be recorded here as well or clear
  // FLignesVisiblesAJour.
  FLignesIndexLignes = FRowCount;
  FFixesIndexLignes = FFixedRows;
  FZoomIndexLignes = FFacteurZoomHauteur;
  FRechercheIndexLignes = RechercheFiltreLignes();
  FLignesVisiblesAJour = true;
}

// Gives the position of the first visible row at or after ARow, or the size of the index when
// there is none. With rows 1, 4 and 9 visible, ARow 5 gives position 2, which is row 9. The result
// is kept along with the row asked for. The index must be up to date before the call, as it is not
// rebuilt here.
size_t TKerbelListe::PositionLigneVisible(int32_t ARow) const {
  const std::vector<TLigneVisible>& index = FLignesVisibles;
  const auto it = std::lower_bound(index.begin(), index.end(), ARow,
                                   [](const TLigneVisible& AL, int32_t AR) { return AL.Ligne < AR; });
  FPositionLigneVisible = static_cast<size_t>(it - index.begin());
  FDebutLigneVisible = ARow;
  return FPositionLigneVisible;
}

// Returns the last row of positive height at or before ARow, or -1 when there is none. A row past
// the end is taken as the last one. Scrolled rows are searched through the list of non-default
// heights or through the index; fixed rows are then tried one by one.
int32_t TKerbelListe::LigneVisibleJusqua(int32_t ARow) const {
  if (ARow >= FRowCount) ARow = FRowCount - 1;
  if (ARow >= FFixedRows) {
    if (!ParIndexLignes()) {
      // Back over the rows of other heights; a default row answers at once.
      const bool defautVisible = ValeurZoomeeSansDPI(FDefaultRowHeight) > 0;
      if (FRowHeights.empty()) {
        if (defautVisible) return ARow;
      } else {
        const std::vector<TLigneHorsDefaut>& autres = LignesHorsDefaut();
        // From here on p stays just after the last non-default row at or before r, so std::prev(p)
        // is the one to compare with r.
        auto p = PremiereHorsDefaut(ARow + 1);
        for (int32_t r = ARow; r >= FFixedRows;) {
          if (p != autres.begin() && std::prev(p)->Ligne == r) {
            --p;
            if (p->Hauteur == 0) {
              // A run of hidden rows crossed at once.
              PreparerSautsMasquees();
              // FDebutsMasquees gives the position where the run of hidden rows containing p
              // begins, so it is read after PreparerSautsMasquees. If rows 10 to 500 are hidden, r
              // goes from 500 to 9 in one step.
              p = autres.begin() + FDebutsMasquees[static_cast<size_t>(p - autres.begin())];
              r = p->Ligne - 1;
              continue;
            }
            // A height above 0 can still become 0 once zoomed. Such a row is not crossed by the
            // jump and is stepped over singly.
            if (ValeurZoomeeSansDPI(p->Hauteur) > 0) return r;
            --r;
          } else if (defautVisible) {
            return r;
          } else {
            // Default rows are themselves invisible at this zoom, so the walk goes straight to the
            // previous non-default row, or leaves the scrolled rows when none remains.
            r = p == autres.begin() ? FFixedRows - 1 : std::prev(p)->Ligne;
          }
        }
      }
    } else {
      IndexerLignesVisibles();
      // The first visible row after ARow is found and the one before it taken: with rows 1, 4 and
      // 9 visible, ARow 6 finds 9 and returns 4.
      const auto it = std::upper_bound(FLignesVisibles.begin(), FLignesVisibles.end(), ARow,
                                       [](int32_t AL, const TLigneVisible& AR) { return AL < AR.Ligne; });
      if (it != FLignesVisibles.begin()) return std::prev(it)->Ligne;
    }
    // No scrolled row qualified, so the search goes on from the last fixed row.
    ARow = FFixedRows - 1;
  }
  for (; ARow >= 0; --ARow)
    if (GetHauteurLigne(ARow) > 0) return ARow;
  return -1;
}

// The columns ADebut to AFin - 1 of one part placed from ABord up to ALimite: a column shown whole moves the
// edge and is the part's last whole and partial column; the column the limit cuts is its partial one when more
// than a line of it shows, and the edge stops at the limit.
void TKerbelListe::PlacerColonnes(TListZiZDrawInfo& ADrawInfo, int32_t ADebut, int32_t AFin, int32_t& ABord,
                                  int32_t ALimite, TypePartieColonne APartie, int32_t ALigne, int32_t AHauteur,
                                  int32_t AMode) {
  for (int32_t i = ADebut; i < AFin; ++i) {
    TAbstractInfoColonne* colonne = GetInfoColonneAffichee(i);
    // The line after the column counts too. From edge 100, a column of 50 with a line of 1 needs
    // 151; a limit of 150 cuts it, and the edge stops at 150.
    const int32_t suivant = ABord + GetLargeurColonneAffichee(i) + ALigne;
    if (suivant > ALimite) {
      if (ALimite - ABord > ALigne) {
        if (AMode != 0 && colonne) colonne->FRect = Rect(ABord, 0, ALimite, AHauteur);
        ADrawInfo.FTabIndexCol[APartie][vPartielle] = i;
      }
      ABord = ALimite;
      return;
    }
    // The rectangle leaves out the line, while the edge moves past it.
    if (AMode != 0 && colonne) colonne->FRect = Rect(ABord, 0, ABord + GetLargeurColonneAffichee(i), AHauteur);
    ABord = suivant;
    ADrawInfo.FTabIndexCol[APartie][vComplete] = i;
    ADrawInfo.FTabIndexCol[APartie][vPartielle] = i;
    // Fixed and scrolled columns both write this edge. CalcDrawInfoXY sets it back to 0 between
    // the two passes, so there it ends up describing the scrolled ones.
    ADrawInfo.FullVisBoundaryX = suivant;
  }
}

void TKerbelListe::CalcFixedInfo(TListZiZDrawInfo& ADrawInfo, int32_t AWidth, int32_t AMode) {
  // A width of 0 stands for the control's own width.
  if (AWidth == 0) AWidth = Width();
  const int32_t hauteur = Height();
  // The horizontal thickness is that of the vertical lines between columns, and the other way
  // round below, hence the crossed option names.
  ADrawInfo.EffectiveHorzLineWidth =
      FOptions.Contient(goFixedVertLine) || FOptions.Contient(goVertLine) ? FListLineWidth : 0;
  ADrawInfo.EffectiveVertLineWidth =
      FOptions.Contient(goFixedHorzLine) || FOptions.Contient(goHorzLine) ? FListLineWidth : 0;
  ADrawInfo.FSumFixedRight = SommeColonnesFixesDroite(FListePanneau, ADrawInfo.EffectiveHorzLineWidth);
  ADrawInfo.ReinitialiserColonnes();
  ADrawInfo.ReinitialiserRows();
  const int32_t ligne = ADrawInfo.EffectiveHorzLineWidth;
  // The right columns are served first: the left ones get what remains of the width.
  const int32_t limite = AWidth - ADrawInfo.FSumFixedRight;
  ADrawInfo.FixedBoundaryX = 0;
  PlacerColonnes(ADrawInfo, 0, FFixedCols, ADrawInfo.FixedBoundaryX, limite, pcLeft, ligne, hauteur, AMode);
  // The scrolled part starts from the last fixed column shown and keeps that index if no scrolled
  // column finds room.
  ADrawInfo.FTabIndexCol[pcLeftCenter][vPartielle] = ADrawInfo.FTabIndexCol[pcLeft][vPartielle];
  ADrawInfo.FixedBoundaryY = 0;
  for (int32_t r = 0; r < FFixedRows && r < FRowCount; ++r) {
    const int32_t h = GetHauteurLigne(r);
    // A hidden fixed row adds neither its height nor a line.
    if (h > 0) ADrawInfo.FixedBoundaryY += h + ADrawInfo.EffectiveVertLineWidth;
  }
  // Without fixed rows both indexes are -1.
  ADrawInfo.FTabIndexRow[plTopFixed][vComplete] = FFixedRows - 1;
  ADrawInfo.FTabIndexRow[plTopFixed][vPartielle] = FFixedRows - 1;
}

// Lays out the view from FTopLeft in an order that matters: the fixed part gives the first edge,
// the scrolled columns and rows extend it, and the right columns and bottom rows are placed from
// where those end. Mode 0 leaves the columns' rectangles alone, other modes write them, and mode 2
// also pushes the bottom rows down.
void TKerbelListe::CalcDrawInfoXY(TListZiZDrawInfo& ADrawInfo, int32_t AWidth, int32_t AHeight, int32_t AMode) {
  if (AMode != 0)
    for (TAbstractInfoColonne* colonne : FColonnesAffichees)
      if (colonne) colonne->FRect = TRect{};
  CalcFixedInfo(ADrawInfo, AWidth, AMode);
  // CalcFixedInfo replaced a width of 0 in its own copy, so it has to be done again here.
  if (AWidth == 0) AWidth = Width();
  const int32_t hauteur = Height();
  const int32_t ligneH = ADrawInfo.EffectiveHorzLineWidth;
  const int32_t ligneV = ADrawInfo.EffectiveVertLineWidth;
  ADrawInfo.ListHeight = AHeight;
  ADrawInfo.ListWidth = AWidth;
  ADrawInfo.ListBoundaryX = ADrawInfo.FixedBoundaryX;
  ADrawInfo.FullVisBoundaryX = 0;
  ADrawInfo.FullVisBoundaryY = 0;
  // If no scrolled column fits whole, the first one still counts as the last whole column, so the
  // index does not fall below FTopLeft.X.
  ADrawInfo.FTabIndexCol[pcLeftCenter][vComplete] = FTopLeft.X;

  // Scrolled columns, when every fixed column is fully shown.
  if (ADrawInfo.FTabIndexCol[pcLeft][vComplete] == ADrawInfo.FTabIndexCol[pcLeft][vPartielle]) {
    const int32_t place = AWidth - ADrawInfo.FSumFixedRight;
    PlacerColonnes(ADrawInfo, FTopLeft.X, FColCount, ADrawInfo.ListBoundaryX, place, pcLeftCenter, ligneH, hauteur,
                   AMode);
  }
  // The right columns follow the scrolled ones directly and do not stick to the window's edge.
  // Columns ending at 300 with 120 of right columns put the corner at 420, even in a width of 800.
  ADrawInfo.CoinFixeDroitX = ADrawInfo.ListBoundaryX + ADrawInfo.FSumFixedRight;
  PlacerColonnesFixesDroite(FListePanneau, ADrawInfo, hauteur, AMode);

  // Scrolled rows; the hidden ones are stepped over.
  ADrawInfo.ListBoundaryY = ADrawInfo.FixedBoundaryY;
  ADrawInfo.FTabIndexRow[plTopFixedCenter][vComplete] = FTopLeft.Y;
  const int32_t lignesBas = FListePanneau ? FListePanneau->NombreLignesFixesBas() : 0;
  ADrawInfo.FSumFixedBottom = SommeLignesFixesBas(FListePanneau, ligneV);
  // Bottom rows taller than the view leave no room, and the scrolled rows are then not walked.
  const int32_t place = std::max(0, AHeight - ADrawInfo.FSumFixedBottom);
  if (place > 0) {
    // Kept in locals during the walk, written back once. The walk keeps only the bottom edge and the
    // last row that fits: the rows shown of a grid with hidden ones come from an index, one per step,
    // and every value carried through the steps costs each of them.
    int32_t bord = ADrawInfo.ListBoundaryY, complete = ADrawInfo.FTabIndexRow[plTopFixedCenter][vComplete];
    int32_t partielle = ADrawInfo.FTabIndexRow[plTopFixedCenter][vPartielle], entiere = 0;
    // The last row of the grid has no line under it, unless bottom rows follow.
    const int32_t derniereSansLigne = lignesBas == 0 ? FRowCount - 1 : -1;
    int32_t placee = -1;
    int32_t coupee = -1;
    ParcourirLignes(FTopLeft.Y, [&](int32_t ALigne, int32_t AHauteur) {
      // With no bottom rows, a height of 100, a fixed edge at 20, rows of 30 from row 1 and a line
      // of 1, the edge goes to 51 and 82. Row 3 would need 113 and stops the walk. Row 2 is then
      // the last whole row, row 3 the partial one, the whole edge 82 and the boundary 100.
      const int32_t suivant = bord + AHauteur + (ALigne == derniereSansLigne ? 0 : ligneV);
      if (suivant > place) {
        coupee = ALigne;
        return false;
      }
      bord = suivant;
      placee = ALigne;
      return true;
    });
    // When no row fits whole, the last whole row stays FTopLeft.Y and the whole edge stays 0.
    if (placee >= 0) {
      complete = placee;
      partielle = placee;
      entiere = bord;
    }
    if (coupee >= 0) {
      if (AHeight - bord > ligneV) partielle = coupee;
      bord = place;
    }
    ADrawInfo.ListBoundaryY = bord;
    ADrawInfo.FTabIndexRow[plTopFixedCenter][vComplete] = complete;
    ADrawInfo.FTabIndexRow[plTopFixedCenter][vPartielle] = partielle;
    ADrawInfo.FullVisBoundaryY = entiere;
  }
  if (lignesBas > 0)
    PlacerLignesFixesBas(FListePanneau, ADrawInfo, AHeight, AMode);
  else
    ADrawInfo.CoinFixeDroitY = ADrawInfo.ListBoundaryY;
}

// Lays out the whole control and keeps a copy in FDrawInfo, which CalcSizingState and ZonePoint
// read. A call also renews the rectangles that ColonneEnX searches.
void TKerbelListe::CalcDrawInfo(TListZiZDrawInfo& ADrawInfo) {
  CalcDrawInfoXY(ADrawInfo, Width(), Height(), 2);
  FDrawInfo = ADrawInfo;
}

// Finds the cell under a point by adding widths and heights until the sum passes it. Either
// coordinate missing gives -1 for both, so callers need to test just one.
TListCoord TKerbelListe::CalcCoordFromPoint(int32_t AX, int32_t AY, const TListZiZDrawInfo& ADrawInfo) {
  int32_t colonne = -1;
  if (AX >= 0 && AX <= ADrawInfo.ListBoundaryX) {
    const bool fixe = AX < ADrawInfo.FixedBoundaryX;
    int32_t x = fixe ? 0 : ADrawInfo.FixedBoundaryX;
    const int32_t fin = fixe ? FFixedCols : FColCount;
    for (int32_t i = fixe ? 0 : FTopLeft.X; i < fin; ++i) {
      x += GetLargeurColonneAffichee(i) + ADrawInfo.EffectiveHorzLineWidth;
      // The strict comparison gives the line to the column before it. With a fixed edge at 50, a
      // column of 80 and a line of 1, the sum is 131: x = 130 is still that column and 131 is the
      // next.
      if (x > AX) {
        colonne = i;
        break;
      }
    }
  }
  int32_t rang = -1;
  if (AY >= 0 && AY <= ADrawInfo.ListHeight) {
    if (AY < ADrawInfo.FixedBoundaryY) {
      int32_t y = 0;
      for (int32_t i = 0; i < FFixedRows && i < FRowCount; ++i) {
        const int32_t h = GetHauteurLigne(i);
        if (h <= 0) continue;
        y += h + ADrawInfo.EffectiveVertLineWidth;
        if (y > AY) {
          rang = i;
          break;
        }
      }
    } else {
      int32_t y = ADrawInfo.FixedBoundaryY;
      const int32_t ligne = ADrawInfo.EffectiveVertLineWidth;
      ParcourirLignes(FTopLeft.Y, [&](int32_t ALigne, int32_t AHauteur) {
        y += AHauteur + ligne;
        if (y <= AY) return true;
        rang = ALigne;
        return false;
      });
    }
  }
  if (colonne < 0 || rang < 0) return TListCoord{-1, -1};
  return TListCoord{colonne, rang};
}

TListCoord TKerbelListe::MouseCoord(int32_t AX, int32_t AY) {
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  return CalcCoordFromPoint(AX, AY, info);
}

// Returns a column's left edge, with 0 also meaning that it is scrolled out or, under AClip, past
// the edge. Column 0 really is at 0, so a caller that reads 0 as not shown must allow for it.
int32_t TKerbelListe::PositionColonne(int32_t ACol, const TListZiZDrawInfo& ADrawInfo, bool AClip) {
  int32_t x = 0;
  if (ACol < FFixedCols) {
    for (int32_t i = 0; i < ACol; ++i) x += GetLargeurColonneAffichee(i) + ADrawInfo.EffectiveHorzLineWidth;
  } else if (ACol < FTopLeft.X) {
    return 0;
  } else {
    x = ADrawInfo.FixedBoundaryX;
    for (int32_t i = FTopLeft.X; i < ACol; ++i) {
      x += GetLargeurColonneAffichee(i) + ADrawInfo.EffectiveHorzLineWidth;
      // Widths do not bring the edge back, so the walk can stop at the first column past it.
      if (AClip && x > ADrawInfo.ListBoundaryX) return 0;
    }
  }
  return AClip && x > ADrawInfo.ListBoundaryX ? 0 : x;
}

// The row counterpart of PositionColonne, with the same double meaning of 0. For a hidden row the
// walk stops at the next visible one, so the result is the top of that row.
int32_t TKerbelListe::PositionLigne(int32_t ARow, const TListZiZDrawInfo& ADrawInfo, bool AClip) {
  int32_t y = 0;
  if (ARow < FFixedRows) {
    for (int32_t i = 0; i < ARow; ++i) {
      const int32_t h = GetHauteurLigne(i);
      if (h > 0) y += h + ADrawInfo.EffectiveVertLineWidth;
    }
  } else if (ARow < FTopLeft.Y) {
    return 0;
  } else {
    y = ADrawInfo.FixedBoundaryY;
    // The walk's callback can just stop it; this flag tells a stop past the bottom from a stop at
    // the row wanted.
    bool horsVue = false;
    ParcourirLignes(FTopLeft.Y, [&](int32_t ALigne, int32_t AHauteur) {
      if (ALigne >= ARow) return false;
      y += AHauteur + ADrawInfo.EffectiveVertLineWidth;
      horsVue = AClip && y > ADrawInfo.ListHeight;
      return !horsVue;
    });
    if (horsVue) return 0;
  }
  return AClip && y > ADrawInfo.ListHeight ? 0 : y;
}

TRect TKerbelListe::BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, bool AClip) {
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  TRect r;
  RectangleBloc(ALeft, ATop, ARight, ABottom, r, false, info, AClip);
  return r;
}

void TKerbelListe::RectangleBloc(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, TRect& ARect,
                                 bool AAvecLignes, const TListZiZDrawInfo& ADrawInfo, bool AClip) {
  ARect = TRect();
  if (ARight < ALeft || ABottom < ATop) return;
  const int32_t derniereCol = ADrawInfo.FTabIndexCol[pcLeftCenter][vComplete];
  const int32_t derniereLigne = ADrawInfo.FTabIndexRow[plTopFixedCenter][vComplete];
  // One column or row past the last whole one is let through because it may be partly shown.
  if (AClip && (ALeft > derniereCol + 1 || ATop > derniereLigne + 1)) return;
  // The part of the block scrolled out on the left is trimmed off. A block lying wholly in that
  // part leaves the rectangle empty.
  if (ALeft >= FFixedCols && ALeft < FTopLeft.X) {
    if (ARight < FTopLeft.X) return;
    ALeft = FTopLeft.X;
  }
  if (ATop >= FFixedRows && ATop < FTopLeft.Y) {
    if (ABottom < FTopLeft.Y) return;
    ATop = FTopLeft.Y;
  }
  if (ARight > derniereCol && derniereCol + 1 < FColCount) {
    // The right edge goes to the column after the last whole one, then back by one if that column
    // has no position. With column 6 the last whole one, a block up to 15 ends at 7, or at 6 when
    // 7 is out of view.
    ARight = derniereCol + 1;
    if (ARight > ALeft && PositionColonne(ARight, ADrawInfo, AClip) == 0) --ARight;
  }
  if (AClip && ABottom > derniereLigne && derniereLigne + 1 < FRowCount) {
    ABottom = derniereLigne + 1;
    if (ABottom > ATop && PositionLigne(ABottom, ADrawInfo, AClip) == 0) --ABottom;
  }
  const int32_t ligneH = AAvecLignes ? ADrawInfo.EffectiveHorzLineWidth : 0;
  const int32_t ligneV = AAvecLignes ? ADrawInfo.EffectiveVertLineWidth : 0;
  ARect.Left = PositionColonne(ALeft, ADrawInfo, AClip);
  const int32_t xDroite = PositionColonne(ARight, ADrawInfo, AClip);
  // A position of 0 means the right column is not shown, so the width of the left one is used. For
  // a block made of column 0 alone both ways give the same result.
  ARect.Right =
      (xDroite != 0 ? xDroite + GetLargeurColonneAffichee(ARight) : ARect.Left + GetLargeurColonneAffichee(ALeft)) +
      ligneH;
  ARect.Top = PositionLigne(ATop, ADrawInfo, AClip);
  const int32_t yBas = PositionLigne(ABottom, ADrawInfo, AClip);
  ARect.Bottom = (yBas != 0 ? yBas + GetHauteurLigne(ABottom) : ARect.Top + GetHauteurLigne(ATop)) + ligneV;
  if (AClip) {
    ARect.Bottom = std::min(ARect.Bottom, ADrawInfo.ListHeight);
    ARect.Right = std::min(ARect.Right, ADrawInfo.ListWidth);
  }
}

TRect TKerbelListe::CellRectInfo(int32_t ACol, int32_t ARow, const TListZiZDrawInfo& ADrawInfo, bool AClip) {
  if (ACol == -1 || ARow == -1) return TRect();
  if (AClip && (ACol > ADrawInfo.FTabIndexCol[pcLeftCenter][vComplete] + 1 ||
                ARow > ADrawInfo.FTabIndexRow[plTopFixedCenter][vComplete] + 1))
    return TRect();
  // Tested whatever AClip says: the position functions answer 0 for a cell that is scrolled out,
  // which would put its rectangle over the fixed cells.
  if ((ACol >= FFixedCols && ACol < FTopLeft.X) || (ARow >= FFixedRows && ARow < FTopLeft.Y)) return TRect();
  TRect r;
  r.Left = PositionColonne(ACol, ADrawInfo, AClip);
  r.Top = PositionLigne(ARow, ADrawInfo, AClip);
  r.Right = r.Left + GetLargeurColonneAffichee(ACol);
  r.Bottom = r.Top + GetHauteurLigne(ARow);
  if (AClip) {
    r.Bottom = std::min(r.Bottom, ADrawInfo.ListHeight);
    r.Right = std::min(r.Right, ADrawInfo.ListWidth);
  }
  return r;
}

// Moves the cell's rectangle by the screen position of the client area's corner. An empty
// rectangle is moved too, so a caller must test its size and not its coordinates.
TRect TKerbelListe::CellRectEcran(int32_t ACol, int32_t ARow, bool AClip) {
  TRect r = CellRect(ACol, ARow, AClip);
  const TPoint origine = ClientToScreen(TPoint{0, 0});
  return Rect(r.Left + origine.X, r.Top + origine.Y, r.Right + origine.X, r.Bottom + origine.Y);
}

// Finds the first column and row to scroll to so that ACoord is shown whole as far along as
// possible, by walking back from it while the room lasts. A cell too large for the view gives back
// ACoord itself.
TListCoord TKerbelListe::CalcMaxTopLeft(const TListCoord& ACoord, const TListZiZDrawInfo& ADrawInfo) {
  TListCoord resultat = ACoord;
  if (ACoord.X >= FFixedCols) {
    // The room is the width less the right columns, plus one line because the last column may lose
    // its own. With a width of 300, no right columns, a fixed edge at 50, columns of 100 and a
    // line of 1, it goes 301, 200, 99, -2: from column 7 the answer is 6.
    int32_t place =
        ADrawInfo.ListWidth + ADrawInfo.ListBoundaryX + ADrawInfo.EffectiveHorzLineWidth - ADrawInfo.CoinFixeDroitX;
    for (int32_t i = std::min(ACoord.X, FColCount - 1); i >= FFixedCols; --i) {
      place -= GetLargeurColonneAffichee(i) + ADrawInfo.EffectiveHorzLineWidth;
      if (place < ADrawInfo.FixedBoundaryX) break;
      resultat.X = i;
    }
  }
  if (ACoord.Y >= FFixedRows) {
    int32_t place =
        ADrawInfo.ListHeight + ADrawInfo.ListBoundaryY + ADrawInfo.EffectiveVertLineWidth - ADrawInfo.CoinFixeDroitY;
    // Stepping through LigneVisibleJusqua passes over hidden rows, which take no room and never
    // become the top row. Its -1 ends the loop.
    for (int32_t i = LigneVisibleJusqua(ACoord.Y); i >= FFixedRows; i = LigneVisibleJusqua(i - 1)) {
      place -= GetHauteurLigne(i) + ADrawInfo.EffectiveVertLineWidth;
      if (place < ADrawInfo.FixedBoundaryY) break;
      resultat.Y = i;
    }
  }
  return resultat;
}

// Scrolls just enough to show the cell, each direction on its own. A cell before the view becomes
// its first one; a cell past the last whole one is brought to the far edge through CalcMaxTopLeft.
void TKerbelListe::ClampInView(const TListCoord& ACoord) {
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  // A fixed column or row is in view already, so it is replaced by the first scrolled one, which
  // brings that direction back to its start.
  const TListCoord cible{std::max(ACoord.X, FFixedCols), std::max(ACoord.Y, FFixedRows)};
  const int32_t derniereCol = info.FTabIndexCol[pcLeftCenter][vComplete];
  const int32_t derniereLigne = info.FTabIndexRow[plTopFixedCenter][vComplete];
  if (cible.X >= FTopLeft.X && cible.X <= derniereCol && cible.Y >= FTopLeft.Y && cible.Y <= derniereLigne) return;
  const TListCoord maximum = CalcMaxTopLeft(cible, info);
  TListCoord nouveau = FTopLeft;
  if (cible.X < FTopLeft.X)
    nouveau.X = cible.X;
  else if (cible.X > derniereCol)
    nouveau.X = maximum.X;
  if (cible.Y < FTopLeft.Y)
    nouveau.Y = cible.Y;
  else if (cible.Y > derniereLigne)
    nouveau.Y = maximum.Y;
  MoveTopLeft(nouveau.X, nouveau.Y);
}

// Rows 10 to 19 shown whole count as 10. Neither value falls below 1, even in a view too small for
// a whole cell.
TListCoord TKerbelListe::VisibleCounts(const TListZiZDrawInfo& ADrawInfo) {
  return TListCoord{std::max(1, ADrawInfo.FTabIndexCol[pcLeftCenter][vComplete] - FTopLeft.X),
                    std::max(1, ADrawInfo.FTabIndexRow[plTopFixedCenter][vComplete] - FTopLeft.Y + 1)};
}

// Tells whether a point is on a border that can be dragged: AState is 2 for a column, 1 for a row,
// 0 for neither. ASizingPos is written when a border is found and otherwise keeps the caller's
// value. The layout is the one last stored by CalcDrawInfo, so that must be current.
void TKerbelListe::CalcSizingState(int32_t AX, int32_t AY, int32_t& AState, int32_t& ANumero, int32_t& ASizingPos) {
  AState = 0;
  ANumero = -1;
  // In the form designer columns can be sized even when the option is off.
  const bool colonnes = FOptions.Contient(goColSizing) || ComponentState().Contient(csDesigning);
  if (!FOptions.Contient(goRowSizing) && !colonnes) return;
  const TListZiZDrawInfo& ADrawInfo = FDrawInfo;
  const int32_t ligneH = ADrawInfo.EffectiveHorzLineWidth;
  int32_t basColonnes = ADrawInfo.ListBoundaryY;
  // With the creation row present, column borders are grabbed above it, so clicks in that row do
  // not start a resize.
  if (FZiZOptions.Contient(AvecCreation) && FFixedRows > 0) basColonnes = BasTitres(ADrawInfo);
  if (colonnes && AX > 0 && AX < ADrawInfo.ListBoundaryX + ligneH && AY < basColonnes) {
    const int32_t zone = ligneH > 9 ? ligneH : kZoneColonne;
    // The zone is centred on the line: with a line of 1, (10 - 1) / 2 = 4, so a border at 200 is
    // grabbed from 196 to 205. A line of 10 or more is its own zone.
    const int32_t avant = ligneH > 9 ? 0 : (kZoneColonne - ligneH) / 2;
    const bool defile = AX > ADrawInfo.FixedBoundaryX;
    int32_t bord = defile ? ADrawInfo.FixedBoundaryX : 0;
    const int32_t fin = defile ? FColCount : std::min(FFixedCols, FColCount);
    for (int32_t i = defile ? FTopLeft.X : 0; i < fin; ++i) {
      bord += GetLargeurColonneAffichee(i);  // the border: the column's right edge, where its line begins
      const int32_t debutZone = bord - avant;
      // A column cut by the view has its real border out of sight, so the visible edge stands in
      // for it and is the position returned.
      const bool coupee = bord + ligneH > ADrawInfo.ListBoundaryX;
      // The borders come from left to right, so once a zone starts after the point the later ones
      // do too.
      if (debutZone > AX) break;
      if (AX < debutZone + zone || (coupee && AX < ADrawInfo.ListBoundaryX + ligneH)) {
        // By default a scrolled column may be sized and a fixed one may not; the panel can change
        // either answer.
        bool accepter = i >= FFixedCols;
        if (FListePanneau) FListePanneau->SurAutoriserChangerTailleColonne(i, accepter);
        if (accepter) {
          AState = 2;
          ANumero = i;
          ASizingPos = coupee ? ADrawInfo.ListBoundaryX : bord;
        }
        // A refusal ends the search as well: neither the next column nor a row is offered in its
        // place.
        return;
      }
      if (coupee) break;
      bord += ligneH;
    }
  }
  // Rows are sized from the fixed columns. The walk starts at FTopLeft.Y, so the fixed rows are
  // not offered.
  if (FOptions.Contient(goRowSizing) && AY < ADrawInfo.ListBoundaryY && AX < ADrawInfo.FixedBoundaryX) {
    const int32_t ligneV = ADrawInfo.EffectiveVertLineWidth;
    const int32_t zone = ligneV > 6 ? ligneV : kZoneLigne;
    // With a line of 1 this is (7 - 1) / 2 = 3, so a border at 100 is grabbed from 97 to 103.
    const int32_t avant = ligneV > 6 ? 0 : (kZoneLigne - ligneV) / 2;
    int32_t bord = ADrawInfo.FixedBoundaryY;
    const int32_t bas = ADrawInfo.ListHeight;
    ParcourirLignes(FTopLeft.Y, [&](int32_t ALigne, int32_t AHauteur) {
      if (bord >= bas) return false;
      bord += AHauteur;
      const int32_t debutZone = bord - avant;
      if (debutZone > AY) return false;
      if (AY < debutZone + zone) {
        AState = 1;
        ANumero = ALigne;
        ASizingPos = bord;
        return false;
      }
      bord += ligneV;
      return true;
    });
  }
}

// Adds 1 for right of the scrolled columns and 2 for below the scrolled rows, so 3 is the corner
// where both meet. A point exactly on the edge still counts as inside. It reads the last stored
// layout.
int32_t TKerbelListe::ZonePoint(TPoint APoint) const {
  const bool droite = APoint.X > FDrawInfo.ListBoundaryX;
  const bool dessous = APoint.Y > FDrawInfo.ListBoundaryY;
  return (droite ? 1 : 0) + (dessous ? 2 : 0);
}

// Searches the rectangles left by the last layout that wrote them. Columns out of view were
// cleared to a width of 0 and are passed over. The right edge is included, so the first pixel of
// the line belongs to the column on its left.
TAbstractInfoColonne* TKerbelListe::ColonneEnX(int32_t AX) const {
  for (TAbstractInfoColonne* colonne : FColonnesAffichees) {
    if (!colonne) continue;
    const TRect& r = colonne->FRect;
    if (r.Width() > 0 && AX >= r.Left && AX <= r.Right) return colonne;
  }
  return nullptr;
}

int32_t TKerbelListe::LargeurColonnesVisibles(const TListZiZDrawInfo& ADrawInfo) {
  int32_t largeur = ADrawInfo.FixedBoundaryX;
  // The column after the last whole one is counted at its full width, if there is one: with column
  // 6 the last whole one of 20, the sum runs to column 7.
  const int32_t fin = std::min(ADrawInfo.FTabIndexCol[pcLeftCenter][vComplete] + 1, FColCount - 1);
  for (int32_t i = FTopLeft.X; i <= fin; ++i)
    largeur += GetLargeurColonneAffichee(i) + ADrawInfo.EffectiveHorzLineWidth;
  return largeur;
}

void TKerbelListe::BornerCoord(TListCoord& ACoord, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  // std::clamp needs its lower bound not to exceed the upper one. An empty range such as 1 to 0
  // becomes 1 to 1, and the lower bound wins.
  ACoord.X = std::clamp(ACoord.X, ALeft, std::max(ALeft, ARight));
  ACoord.Y = std::clamp(ACoord.Y, ATop, std::max(ATop, ABottom));
}

// Gives the bottom of the titles without the line under them. With fixed rows of 20 and 18 and a
// line of 1, the edge is 40 and this starts at 39; with a creation row, 18 + 1 more comes off and
// leaves 20.
int32_t TKerbelListe::BasTitres(const TListZiZDrawInfo& ADrawInfo) {
  int32_t y = ADrawInfo.FixedBoundaryY - ADrawInfo.EffectiveVertLineWidth;
  if (FZiZOptions.Contient(AvecCreation) && FFixedRows > 0)
    y -= GetHauteurLigne(FFixedRows - 1) + ADrawInfo.EffectiveVertLineWidth;
  return y;
}

// ---------------------------------------------------------------------------
// View moves

void TKerbelListe::SetCurrent(int32_t ACol, int32_t ARow) {
  // A cell outside the grid is ignored and the current one kept. Nothing is scrolled or redrawn
  // here.
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return;
  FCurrent = TListCoord{ACol, ARow};
}

// The coordinates are taken as given, so the caller must keep them in range. An unchanged position
// stops here, which spares a repaint and the notifications.
void TKerbelListe::MoveTopLeft(int32_t ACol, int32_t ARow) {
  const TListCoord nouveau{ACol, ARow};
  if (nouveau == FTopLeft) return;
  const TListCoord ancien = FTopLeft;
  FTopLeft = nouveau;
  TopLeftMoved(ancien);
}

void TKerbelListe::TopLeftMoved(TListCoord AAncien) {
  // FTopLeft already holds the new position, so the old one comes in as a parameter. This call
  // gets both before the repaint is asked for.
  PreTopLeftChanged(AAncien, FTopLeft);
  Invalidate();
  TopLeftChanged();
  // The edited cell moved with the view: its mark follows it.
  if (FEditionEnCours && FCelluleEditee.X >= 0) MarquerEdition(FCelluleEditee);
}

void TKerbelListe::ReinitialiserVue() {
  // While the control is being destroyed, its view and its search are left alone.
  if (ComponentState().Contient(csDestroying)) return;
  const TListCoord premier{FFixedCols, FFixedRows};
  if (FTopLeft != premier) {
    FTopLeft = premier;
    // The current cell goes back together with the view; if the view was already at its first
    // cell, the current one is kept. The keyboard search ends in both cases.
    FCurrent = premier;
    TopLeftChanged();
  }
  TerminerRechercheClavier();
}

}  // namespace orv
