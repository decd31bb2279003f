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

}  // namespace

TAbstractInfoColonneBase* TKerbelListe::ColonneAffichee(int32_t ACol) const {
  if (ACol < 0 || ACol >= static_cast<int32_t>(FColonnesAffichees.size())) return nullptr;
  return FColonnesAffichees[static_cast<size_t>(ACol)];
}

void TKerbelListe::IndexerLignesVisibles() const {
  if (FLignesVisiblesAJour) return;
  FLignesVisibles.clear();
  const int32_t n = std::min(FRowCount, NombreEtendues(FRowHeights));
  for (int32_t r = 0; r < n; ++r)
    if (FRowHeights[static_cast<size_t>(r) + 1] > 0) FLignesVisibles.push_back(r);
  FPositionLigneVisible = 0;
  FLignesVisiblesAJour = true;
}

int32_t TKerbelListe::LigneVisibleDes(int32_t ARow) const {
  if (ARow < 0) ARow = 0;
  if (ARow >= FRowCount) return FRowCount;
  if (FRowHeights.empty()) return FDefaultRowHeight > 0 ? ARow : FRowCount;
  IndexerLignesVisibles();
  // Walks ask for the row after the one just found: answered without a search.
  const size_t n = FLignesVisibles.size();
  for (size_t p = FPositionLigneVisible; p < n && p <= FPositionLigneVisible + 1; ++p)
    if (FLignesVisibles[p] >= ARow && (p == 0 || FLignesVisibles[p - 1] < ARow)) {
      FPositionLigneVisible = p;
      return FLignesVisibles[p];
    }
  const auto it = std::lower_bound(FLignesVisibles.begin(), FLignesVisibles.end(), ARow);
  if (it == FLignesVisibles.end()) return FRowCount;
  FPositionLigneVisible = static_cast<size_t>(it - FLignesVisibles.begin());
  return *it;
}

int32_t TKerbelListe::LigneVisibleJusqua(int32_t ARow) const {
  if (ARow >= FRowCount) ARow = FRowCount - 1;
  if (ARow < 0) return -1;
  if (FRowHeights.empty()) return FDefaultRowHeight > 0 ? ARow : -1;
  IndexerLignesVisibles();
  const auto it = std::upper_bound(FLignesVisibles.begin(), FLignesVisibles.end(), ARow);
  return it == FLignesVisibles.begin() ? -1 : *std::prev(it);
}

void TKerbelListe::CalcFixedInfo(TListZiZDrawInfo& D, int32_t AWidth, int32_t AMode) {
  if (AWidth == 0) AWidth = Width();
  const int32_t hauteur = Height();
  D.EffectiveHorzLineWidth = FOptions.Contient(goFixedVertLine) || FOptions.Contient(goVertLine) ? FListLineWidth : 0;
  D.EffectiveVertLineWidth = FOptions.Contient(goFixedHorzLine) || FOptions.Contient(goHorzLine) ? FListLineWidth : 0;
  D.FSumFixedRight = 0;
  D.ReinitialiserColonnes();
  D.ReinitialiserRows();
  const int32_t ligne = D.EffectiveHorzLineWidth;
  const int32_t limite = AWidth - D.FSumFixedRight;
  D.FixedBoundaryX = 0;
  for (int32_t i = 0; i < FFixedCols; ++i) {
    TAbstractInfoColonneBase* colonne = ColonneAffichee(i);
    const int32_t suivant = D.FixedBoundaryX + ColWidth(i) + ligne;
    if (suivant > limite) {
      if (limite - D.FixedBoundaryX > ligne) {
        if (AMode != 0 && colonne) colonne->FRect = Rect(D.FixedBoundaryX, 0, limite, hauteur);
        D.FTabIndexCol[pcLeft][vPartielle] = i;
      }
      D.FixedBoundaryX = limite;
      break;
    }
    if (AMode != 0 && colonne) colonne->FRect = Rect(D.FixedBoundaryX, 0, D.FixedBoundaryX + ColWidth(i), hauteur);
    D.FixedBoundaryX = suivant;
    D.FTabIndexCol[pcLeft][vComplete] = i;
    D.FTabIndexCol[pcLeft][vPartielle] = i;
    D.FullVisBoundaryX = suivant;
  }
  D.FTabIndexCol[pcLeftCenter][vPartielle] = D.FTabIndexCol[pcLeft][vPartielle];
  D.FixedBoundaryY = 0;
  for (int32_t r = 0; r < FFixedRows && r < FRowCount; ++r) {
    const int32_t h = RowHeight(r);
    if (h > 0) D.FixedBoundaryY += h + D.EffectiveVertLineWidth;
  }
  D.FTabIndexRow[plTopFixed][vComplete] = FFixedRows - 1;
  D.FTabIndexRow[plTopFixed][vPartielle] = FFixedRows - 1;
}

void TKerbelListe::CalcDrawInfoXY(TListZiZDrawInfo& D, int32_t AWidth, int32_t AHeight, int32_t AMode) {
  if (AMode != 0)
    for (TAbstractInfoColonneBase* colonne : FColonnesAffichees)
      if (colonne) colonne->FRect = TRect{};
  CalcFixedInfo(D, AWidth, AMode);
  if (AWidth == 0) AWidth = Width();
  const int32_t hauteur = Height();
  const int32_t ligneH = D.EffectiveHorzLineWidth;
  const int32_t ligneV = D.EffectiveVertLineWidth;
  D.ListHeight = AHeight;
  D.ListWidth = AWidth;
  D.ListBoundaryX = D.FixedBoundaryX;
  D.FullVisBoundaryX = 0;
  D.FullVisBoundaryY = 0;
  D.FTabIndexCol[pcLeftCenter][vComplete] = FTopLeft.X;

  // Scrolled columns, when every fixed column is fully shown.
  if (D.FTabIndexCol[pcLeft][vComplete] == D.FTabIndexCol[pcLeft][vPartielle]) {
    const int32_t place = AWidth - D.FSumFixedRight;
    for (int32_t i = FTopLeft.X; i < FColCount; ++i) {
      TAbstractInfoColonneBase* colonne = ColonneAffichee(i);
      const int32_t suivant = D.ListBoundaryX + ColWidth(i) + ligneH;
      if (suivant > place) {
        if (place - D.ListBoundaryX > ligneH) {
          if (AMode != 0 && colonne) colonne->FRect = Rect(D.ListBoundaryX, 0, place, hauteur);
          D.FTabIndexCol[pcLeftCenter][vPartielle] = i;
        }
        D.ListBoundaryX = place;
        break;
      }
      if (AMode != 0 && colonne) colonne->FRect = Rect(D.ListBoundaryX, 0, D.ListBoundaryX + ColWidth(i), hauteur);
      D.ListBoundaryX = suivant;
      D.FTabIndexCol[pcLeftCenter][vComplete] = i;
      D.FTabIndexCol[pcLeftCenter][vPartielle] = i;
      D.FullVisBoundaryX = suivant;
    }
  }
  // No fixed right column: the panel has none.
  D.CoinFixeDroitX = D.ListBoundaryX + D.FSumFixedRight;

  // Scrolled rows; the hidden ones are stepped over.
  D.ListBoundaryY = D.FixedBoundaryY;
  D.FTabIndexRow[plTopFixedCenter][vComplete] = FTopLeft.Y;
  D.FSumFixedBottom = 0;
  const int32_t place = std::max(0, AHeight - D.FSumFixedBottom);
  if (place > 0) {
    for (int32_t i = LigneVisibleDes(FTopLeft.Y); i < FRowCount; i = LigneVisibleDes(i + 1)) {
      // The last row of the grid has no line under it.
      const int32_t suivant = D.ListBoundaryY + RowHeight(i) + (i == FRowCount - 1 ? 0 : ligneV);
      if (suivant > place) {
        if (AHeight - D.ListBoundaryY > ligneV) D.FTabIndexRow[plTopFixedCenter][vPartielle] = i;
        D.ListBoundaryY = place;
        break;
      }
      D.ListBoundaryY = suivant;
      D.FTabIndexRow[plTopFixedCenter][vComplete] = i;
      D.FTabIndexRow[plTopFixedCenter][vPartielle] = i;
      D.FullVisBoundaryY = suivant;
    }
  }
  D.CoinFixeDroitY = D.ListBoundaryY;
}

void TKerbelListe::CalcDrawInfo(TListZiZDrawInfo& D) {
  CalcDrawInfoXY(D, Width(), Height(), 2);
  FDrawInfo = D;
}

TListCoord TKerbelListe::CalcCoordFromPoint(int32_t X, int32_t Y, const TListZiZDrawInfo& D) {
  int32_t colonne = -1;
  if (X >= 0 && X <= D.ListBoundaryX) {
    const bool fixe = X < D.FixedBoundaryX;
    int32_t x = fixe ? 0 : D.FixedBoundaryX;
    const int32_t fin = fixe ? FFixedCols : FColCount;
    for (int32_t i = fixe ? 0 : FTopLeft.X; i < fin; ++i) {
      x += ColWidth(i) + D.EffectiveHorzLineWidth;
      if (x > X) {
        colonne = i;
        break;
      }
    }
  }
  int32_t rang = -1;
  if (Y >= 0 && Y <= D.ListHeight) {
    if (Y < D.FixedBoundaryY) {
      int32_t y = 0;
      for (int32_t i = 0; i < FFixedRows && i < FRowCount; ++i) {
        const int32_t h = RowHeight(i);
        if (h <= 0) continue;
        y += h + D.EffectiveVertLineWidth;
        if (y > Y) {
          rang = i;
          break;
        }
      }
    } else {
      int32_t y = D.FixedBoundaryY;
      for (int32_t i = LigneVisibleDes(FTopLeft.Y); i < FRowCount; i = LigneVisibleDes(i + 1)) {
        y += RowHeight(i) + D.EffectiveVertLineWidth;
        if (y > Y) {
          rang = i;
          break;
        }
      }
    }
  }
  if (colonne < 0 || rang < 0) return TListCoord{-1, -1};
  return TListCoord{colonne, rang};
}

TListCoord TKerbelListe::MouseCoord(int32_t X, int32_t Y) {
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  return CalcCoordFromPoint(X, Y, info);
}

int32_t TKerbelListe::PositionColonne(int32_t ACol, const TListZiZDrawInfo& D, bool AClip) {
  int32_t x = 0;
  if (ACol < FFixedCols) {
    for (int32_t i = 0; i < ACol; ++i) x += ColWidth(i) + D.EffectiveHorzLineWidth;
  } else if (ACol < FTopLeft.X) {
    return 0;
  } else {
    x = D.FixedBoundaryX;
    for (int32_t i = FTopLeft.X; i < ACol; ++i) {
      x += ColWidth(i) + D.EffectiveHorzLineWidth;
      if (AClip && x > D.ListBoundaryX) return 0;
    }
  }
  return AClip && x > D.ListBoundaryX ? 0 : x;
}

int32_t TKerbelListe::PositionLigne(int32_t ARow, const TListZiZDrawInfo& D, bool AClip) {
  int32_t y = 0;
  if (ARow < FFixedRows) {
    for (int32_t i = 0; i < ARow; ++i) {
      const int32_t h = RowHeight(i);
      if (h > 0) y += h + D.EffectiveVertLineWidth;
    }
  } else if (ARow < FTopLeft.Y) {
    return 0;
  } else {
    y = D.FixedBoundaryY;
    for (int32_t i = LigneVisibleDes(FTopLeft.Y); i < ARow; i = LigneVisibleDes(i + 1)) {
      y += RowHeight(i) + D.EffectiveVertLineWidth;
      if (AClip && y > D.ListHeight) return 0;
    }
  }
  return AClip && y > D.ListHeight ? 0 : y;
}

TRect TKerbelListe::BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, bool AClip) {
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  if (ARight < ALeft || ABottom < ATop) return TRect();
  const int32_t derniereCol = info.FTabIndexCol[pcLeftCenter][vComplete];
  const int32_t derniereLigne = info.FTabIndexRow[plTopFixedCenter][vComplete];
  if (AClip && (ALeft > derniereCol + 1 || ATop > derniereLigne + 1)) return TRect();
  if (ALeft >= FFixedCols && ALeft < FTopLeft.X) {
    if (ARight < FTopLeft.X) return TRect();
    ALeft = FTopLeft.X;
  }
  if (ATop >= FFixedRows && ATop < FTopLeft.Y) {
    if (ABottom < FTopLeft.Y) return TRect();
    ATop = FTopLeft.Y;
  }
  if (ARight > derniereCol && derniereCol + 1 < FColCount) {
    ARight = derniereCol + 1;
    if (ARight > ALeft && PositionColonne(ARight, info, AClip) == 0) --ARight;
  }
  if (AClip && ABottom > derniereLigne && derniereLigne + 1 < FRowCount) {
    ABottom = derniereLigne + 1;
    if (ABottom > ATop && PositionLigne(ABottom, info, AClip) == 0) --ABottom;
  }
  TRect r;
  r.Left = PositionColonne(ALeft, info, AClip);
  const int32_t xDroite = PositionColonne(ARight, info, AClip);
  r.Right = xDroite != 0 ? xDroite + ColWidth(ARight) : r.Left + ColWidth(ALeft);
  r.Top = PositionLigne(ATop, info, AClip);
  const int32_t yBas = PositionLigne(ABottom, info, AClip);
  r.Bottom = yBas != 0 ? yBas + RowHeight(ABottom) : r.Top + RowHeight(ATop);
  if (AClip) {
    r.Bottom = std::min(r.Bottom, info.ListHeight);
    r.Right = std::min(r.Right, info.ListWidth);
  }
  return r;
}

TRect TKerbelListe::CellRectInfo(int32_t ACol, int32_t ARow, const TListZiZDrawInfo& D, bool AClip) {
  if (ACol == -1 || ARow == -1) return TRect();
  if (AClip &&
      (ACol > D.FTabIndexCol[pcLeftCenter][vComplete] + 1 || ARow > D.FTabIndexRow[plTopFixedCenter][vComplete] + 1))
    return TRect();
  if ((ACol >= FFixedCols && ACol < FTopLeft.X) || (ARow >= FFixedRows && ARow < FTopLeft.Y)) return TRect();
  TRect r;
  r.Left = PositionColonne(ACol, D, AClip);
  r.Top = PositionLigne(ARow, D, AClip);
  r.Right = r.Left + ColWidth(ACol);
  r.Bottom = r.Top + RowHeight(ARow);
  if (AClip) {
    r.Bottom = std::min(r.Bottom, D.ListHeight);
    r.Right = std::min(r.Right, D.ListWidth);
  }
  return r;
}

TRect TKerbelListe::CellRectEcran(int32_t ACol, int32_t ARow, bool AClip) {
  TRect r = CellRect(ACol, ARow, AClip);
  const TPoint origine = ClientToScreen(TPoint{0, 0});
  return Rect(r.Left + origine.X, r.Top + origine.Y, r.Right + origine.X, r.Bottom + origine.Y);
}

TListCoord TKerbelListe::CalcMaxTopLeft(const TListCoord& ACoord, const TListZiZDrawInfo& D) {
  TListCoord resultat = ACoord;
  if (ACoord.X >= FFixedCols) {
    int32_t place = D.ListWidth + D.ListBoundaryX + D.EffectiveHorzLineWidth - D.CoinFixeDroitX;
    for (int32_t i = std::min(ACoord.X, FColCount - 1); i >= FFixedCols; --i) {
      place -= ColWidth(i) + D.EffectiveHorzLineWidth;
      if (place < D.FixedBoundaryX) break;
      resultat.X = i;
    }
  }
  if (ACoord.Y >= FFixedRows) {
    int32_t place = D.ListHeight + D.ListBoundaryY + D.EffectiveVertLineWidth - D.CoinFixeDroitY;
    for (int32_t i = LigneVisibleJusqua(ACoord.Y); i >= FFixedRows; i = LigneVisibleJusqua(i - 1)) {
      place -= RowHeight(i) + D.EffectiveVertLineWidth;
      if (place < D.FixedBoundaryY) break;
      resultat.Y = i;
    }
  }
  return resultat;
}

void TKerbelListe::ClampInView(const TListCoord& ACoord) {
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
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

TListCoord TKerbelListe::VisibleCounts(const TListZiZDrawInfo& D) {
  return TListCoord{std::max(1, D.FTabIndexCol[pcLeftCenter][vComplete] - FTopLeft.X),
                    std::max(1, D.FTabIndexRow[plTopFixedCenter][vComplete] - FTopLeft.Y + 1)};
}

void TKerbelListe::CalcSizingState(int32_t X, int32_t Y, int32_t& AState, int32_t& ANumero, int32_t& ASizingPos) {
  AState = 0;
  ANumero = -1;
  const bool colonnes = FOptions.Contient(goColSizing) || ComponentState().Contient(csDesigning);
  if (!FOptions.Contient(goRowSizing) && !colonnes) return;
  const TListZiZDrawInfo& D = FDrawInfo;
  const int32_t ligneH = D.EffectiveHorzLineWidth;
  int32_t basColonnes = D.ListBoundaryY;
  if (FZiZOptions.Contient(AvecCreation) && FFixedRows > 0) basColonnes = BasTitres(D);
  if (colonnes && X > 0 && X < D.ListBoundaryX + ligneH && Y < basColonnes) {
    const int32_t zone = ligneH > 9 ? ligneH : kZoneColonne;
    const int32_t avant = ligneH > 9 ? 0 : (kZoneColonne - ligneH) / 2;
    const bool defile = X > D.FixedBoundaryX;
    int32_t bord = defile ? D.FixedBoundaryX : 0;
    const int32_t fin = defile ? FColCount : std::min(FFixedCols, FColCount);
    for (int32_t i = defile ? FTopLeft.X : 0; i < fin; ++i) {
      bord += ColWidth(i);  // the border: the column's right edge, where its line begins
      const int32_t debutZone = bord - avant;
      const bool coupee = bord + ligneH > D.ListBoundaryX;
      if (debutZone > X) break;
      if (X < debutZone + zone || (coupee && X < D.ListBoundaryX + ligneH)) {
        bool accepter = i >= FFixedCols;
        if (FListePanneau) FListePanneau->SurAutoriserChangerTailleColonne(i, accepter);
        if (accepter) {
          AState = 2;
          ANumero = i;
          ASizingPos = coupee ? D.ListBoundaryX : bord;
        }
        return;
      }
      if (coupee) break;
      bord += ligneH;
    }
  }
  if (FOptions.Contient(goRowSizing) && Y < D.ListBoundaryY && X < D.FixedBoundaryX) {
    const int32_t ligneV = D.EffectiveVertLineWidth;
    const int32_t zone = ligneV > 6 ? ligneV : kZoneLigne;
    const int32_t avant = ligneV > 6 ? 0 : (kZoneLigne - ligneV) / 2;
    int32_t bord = D.FixedBoundaryY;
    for (int32_t i = LigneVisibleDes(FTopLeft.Y); i < FRowCount && bord < D.ListHeight; i = LigneVisibleDes(i + 1)) {
      bord += RowHeight(i);
      const int32_t debutZone = bord - avant;
      if (debutZone > Y) break;
      if (Y < debutZone + zone) {
        AState = 1;
        ANumero = i;
        ASizingPos = bord;
        return;
      }
      bord += ligneV;
    }
  }
}

int32_t TKerbelListe::ZonePoint(TPoint APoint) const {
  const bool droite = APoint.X > FDrawInfo.ListBoundaryX;
  const bool dessous = APoint.Y > FDrawInfo.ListBoundaryY;
  return (droite ? 1 : 0) + (dessous ? 2 : 0);
}

TAbstractInfoColonneBase* TKerbelListe::ColonneEnX(int32_t X) const {
  for (TAbstractInfoColonneBase* colonne : FColonnesAffichees) {
    if (!colonne) continue;
    const TRect& r = colonne->FRect;
    if (r.Width() > 0 && X >= r.Left && X <= r.Right) return colonne;
  }
  return nullptr;
}

int32_t TKerbelListe::LargeurColonnesVisibles(const TListZiZDrawInfo& D) {
  int32_t largeur = D.FixedBoundaryX;
  const int32_t fin = std::min(D.FTabIndexCol[pcLeftCenter][vComplete] + 1, FColCount - 1);
  for (int32_t i = FTopLeft.X; i <= fin; ++i) largeur += ColWidth(i) + D.EffectiveHorzLineWidth;
  return largeur;
}

void TKerbelListe::BornerCoord(TListCoord& ACoord, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  ACoord.X = std::clamp(ACoord.X, ALeft, std::max(ALeft, ARight));
  ACoord.Y = std::clamp(ACoord.Y, ATop, std::max(ATop, ABottom));
}

int32_t TKerbelListe::BasTitres(const TListZiZDrawInfo& D) {
  int32_t y = D.FixedBoundaryY - D.EffectiveVertLineWidth;
  if (FZiZOptions.Contient(AvecCreation) && FFixedRows > 0) y -= RowHeight(FFixedRows - 1) + D.EffectiveVertLineWidth;
  return y;
}

// ---------------------------------------------------------------------------
// View moves

void TKerbelListe::SetCurrent(int32_t ACol, int32_t ARow) {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return;
  FCurrent = TListCoord{ACol, ARow};
}

void TKerbelListe::MoveTopLeft(int32_t ACol, int32_t ARow) {
  const TListCoord nouveau{ACol, ARow};
  if (nouveau == FTopLeft) return;
  const TListCoord ancien = FTopLeft;
  FTopLeft = nouveau;
  TopLeftMoved(ancien);
}

void TKerbelListe::TopLeftMoved(TListCoord AAncien) {
  PreTopLeftChanged(AAncien, FTopLeft);
  Invalidate();
  TopLeftChanged();
  // The edited cell moved with the view: its frame is marked again.
  if (FEditionEnCours && FCelluleEditee.X >= 0) DessinerCadreEdition();
}

void TKerbelListe::ReinitialiserVue() {
  if (ComponentState().Contient(csDestroying)) return;
  const TListCoord premier{FFixedCols, FFixedRows};
  if (FTopLeft != premier) {
    FTopLeft = premier;
    FCurrent = premier;
    TopLeftChanged();
  }
  FTexteRechercheClavier.clear();
}

}  // namespace orv
