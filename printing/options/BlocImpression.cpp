/*
 * Computes where blocks land on a page and where lines fall inside a block, all in pixels. The
 * placement object keeps two cursors, the free spot in the current row and the top of the next
 * row, and lends out its single block. NouvellePage must set the page area before GetBloc, and
 * each GetBloc needs its ReleaseBloc before the next one. Inside the block, cell rectangles are
 * derived from a reference line that moves down as drawing advances.
 */
#include "printing/options/BlocImpression.h"

#include <algorithm>

#include "platform/vcl/Canvas.h"
#include "printing/dessin/ExceptionImpression.h"

namespace orv {

void TBlocImpression::SetHauteurCellule(int AValeur) {
  // -1 is resolved once, so set the reserve and the reference position first; changing them later
  // does not update the height.
  FHauteurCellule = AValeur == -1 ? FTaille.cy - FReserve - FPosLigneRef : AValeur;
}

int TBlocImpression::NbLignesLibres() const {
  if (FHauteurCellule == 0) return 0;
  // Only whole lines count: 100 high, reserve 10, reference at 30 and cells of 25 give 60 / 25 =
  // 2.
  return (FTaille.cy - FReserve - FPosLigneRef) / FHauteurCellule;
}

void TBlocImpression::Reset(TCanvas* ACanvas, const TRect& ARect) {
  FCanvas = ACanvas;
  FRect = ARect;
  FTaille = TSize{ARect.Width(), ARect.Height()};
  InitPositions();
  // Until a height is set, one line fills the whole block.
  FHauteurCellule = FTaille.cy;
  FColonnes = nullptr;
}

void TBlocImpression::InitPositions() {
  FNumLigneRef = 0;
  FPosLigneRef = 0;
  FReserve = 0;
}

void TBlocImpression::AvancerLigneRef(int ADeltaLignes, bool ANumeroSuit) {
  FPosLigneRef += ADeltaLignes * FHauteurCellule;
  if (ANumeroSuit) FNumLigneRef += ADeltaLignes;
}

TRect TBlocImpression::GetCellulesParNombre(int ANumLigne, int ANumCol, int ANbLignes, int ANbCols) const {
  TRect resultat;
  resultat.Top = FRect.Top + FPosLigneRef + (ANumLigne - FNumLigneRef) * FHauteurCellule;
  resultat.Bottom = resultat.Top + ANbLignes * FHauteurCellule;
  if (FColonnes || ANumCol != 0 || ANbCols != -1) {
    if (!FColonnes) throw EExceptionImpression(u"Colonnes d'impression non définies");
    resultat.Left = FRect.Left + FColonnes->GetOffsetColonne(ANumCol);
    // A range ending at the last column asks for the offset one past it, which the columns must be
    // able to answer.
    resultat.Right = ANbCols >= 0 ? FRect.Left + FColonnes->GetOffsetColonne(ANumCol + ANbCols) : FRect.Right;
  } else {
    resultat.Left = FRect.Left;
    resultat.Right = FRect.Right;
  }
  return resultat;
}

void TPlacementBlocs::NouvellePage(TCanvas* ACanvas, TPoint AOrigine, TSize ATaille) {
  FCanvas = ACanvas;
  FOriginePage = AOrigine;
  FTaillePage = ATaille;
  FPosBlocLibre = AOrigine;
  FPosLigneLibreY = AOrigine.Y;
  FAnciennePosLigneLibreY = -1;
}

void TPlacementBlocs::RestaurerPositions(TCanvas* ACanvas, TPoint APosBlocLibre, int APosLigneLibreY) {
  FCanvas = ACanvas;
  FPosBlocLibre = APosBlocLibre;
  FPosLigneLibreY = APosLigneLibreY;
  FAnciennePosLigneLibreY = -1;
}

TBlocImpression* TPlacementBlocs::GetBloc(const TGouttieres* AGouttieres, TSize ATailleBloc, bool AForceAGauche) {
  if (FReserve) throw EExceptionImpression(String(RS_BlocVerrouille));
  // Noted before anything moves, so that ReleaseBloc can undo the placement of a blank block.
  FAnciennePosBlocLibre = FPosBlocLibre;
  FAnciennePosLigneLibreY = FPosLigneLibreY;
  const int gouttiereX = AGouttieres ? AGouttieres->HorizontalEnPixels() : 0;
  const int gouttiereY = AGouttieres ? AGouttieres->VerticalEnPixels() : 0;
  const int droitePage = FOriginePage.X + FTaillePage.cx;
  const int basPage = FOriginePage.Y + FTaillePage.cy;
  TRect r;
  r.Left = FPosBlocLibre.X + (FPosBlocLibre.X > FOriginePage.X ? gouttiereX : 0);
  r.Top = FPosBlocLibre.Y + (FPosBlocLibre.Y > FOriginePage.Y ? gouttiereY : 0);
  r.Right = r.Left + ATailleBloc.cx;
  r.Bottom = r.Top + ATailleBloc.cy;
  // On a page 1000 wide from 0, with gutters of 10 and blocks of 300 x 100, the fourth block would
  // span 930 to 1230, so it starts a new row at Y 110.
  if (AForceAGauche || r.Right > droitePage || r.Bottom > basPage) {
    r.Left = FOriginePage.X;
    r.Top = FPosLigneLibreY + (FPosLigneLibreY > FOriginePage.Y ? gouttiereY : 0);
    r.Right = r.Left + ATailleBloc.cx;
    r.Bottom = r.Top + ATailleBloc.cy;
    if (r.Right > droitePage || r.Bottom > basPage) {
      FAnciennePosLigneLibreY = -1;
      return nullptr;
    }
    // Takes the row's top before the next line moves it on, and without the gutter, which is added
    // again for each block of the row.
    FPosBlocLibre = TPoint{r.Right, FPosLigneLibreY};
    FPosLigneLibreY = r.Bottom;
  } else {
    FPosBlocLibre.X = r.Right;
    // The tallest block of the row decides where the next row starts.
    FPosLigneLibreY = std::max(FPosLigneLibreY, r.Bottom);
  }
  if (FCanvas) {
    TOutilsCanvas outils = FCanvas->Outils();
    outils.AvecClip = false;
    FCanvas->AppliquerOutils(outils);
  }
  FBloc.Reset(FCanvas, r);
  FReserve = true;
  return &FBloc;
}

void TPlacementBlocs::ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge) {
  FReserve = false;
  if (AEstResteVierge && FAnciennePosLigneLibreY != -1) {
    FPosBlocLibre = FAnciennePosBlocLibre;
    FPosLigneLibreY = FAnciennePosLigneLibreY;
  } else {
    // Forgets the noted place, so a later release cannot go back over a block that was drawn.
    FAnciennePosLigneLibreY = -1;
  }
  ABloc = nullptr;
}

TSize TRepartiteurBloc::RepartirBlocs(int ANbBlocTotal, TPrinterOrientation AOrientation) const {
  struct Palier {
    int Jusqua;
    TSize Grille;
  };
  static constexpr Palier kPaliers[] = {{1, {1, 1}},  {2, {1, 2}},  {3, {1, 3}},  {4, {2, 2}},  {6, {2, 3}},
                                        {8, {2, 4}},  {9, {3, 3}},  {10, {2, 5}}, {12, {3, 4}}, {15, {3, 5}},
                                        {16, {4, 4}}, {18, {3, 6}}, {20, {4, 5}}, {25, {5, 5}}, {36, {6, 6}},
                                        {49, {7, 7}}, {64, {8, 8}}};
  TSize grille{1, 1};
  if (ANbBlocTotal >= 2 && ANbBlocTotal <= 64) {
    for (const Palier& palier : kPaliers) {
      // The first tier large enough wins, so the table must stay in ascending order: 5 copies take
      // 2 x 3, or 3 x 2 in landscape.
      if (ANbBlocTotal <= palier.Jusqua) {
        grille = palier.Grille;
        break;
      }
    }
  }
  if (AOrientation == poLandscape) std::swap(grille.cx, grille.cy);
  return grille;
}

KbSet<uint8_t, 0, 255> TRepartiteurBloc::NbExactsPourRepartirBlocs() const {
  KbSet<uint8_t, 0, 255> exacts;
  // These are the upper bounds of the tiers in RepartirBlocs; change both together.
  for (uint8_t n : {1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64}) exacts.Inclure(n);
  return exacts;
}

TRect TReservationRectsNumeroPage::GetRectPageNumero(int ANumeroPage) const {
  for (const TypeCouple& couple : FCouples) {
    if (couple.NumeroPage == ANumeroPage) return couple.Rect;
  }
  return RectParDefaut();
}

}  // namespace orv
