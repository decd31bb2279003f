/*
 * Checks the layout pieces that work without a report: placing blocks on a page, counting lines
 * inside a block, spreading copies over a grid and noting the rectangles kept for page numbers.
 * Placement alternates strictly: a block is requested, then released before the next request, and
 * the release decides whether its place is used up or given back. Positions are device pixels at
 * 600 dpi, so the expected rectangles can be worked out by hand.
 */
#include "printing/options/BlocImpression.h"

#include <gtest/gtest.h>

#include "platform/vcl/CanvasEnregistreur.h"
#include "printing/dessin/ExceptionImpression.h"

namespace orv {
namespace {

// A landscape page's drawable area at 600 dpi, 1 cm gutters (236 pixels).
class PlacementBlocsEssai : public testing::Test {
protected:
  PlacementBlocsEssai() {
    // The converter is shared across printing, so one left behind by an earlier test could change
    // the 236 pixels of the gutter.
    RemplacerConvertisseurImpression(nullptr);
    FGouttieres.SetHorizontal(1);
    FGouttieres.SetVertical(1);
    FPlacement.NouvellePage(&FCanvas, TPoint{100, 200}, TSize{6000, 4000});
  }

  // Declared before the placement, which is given its address, so that it is destroyed after it.
  TCanvasEnregistreur FCanvas{600};
  TPlacementBlocs FPlacement;
  TGouttieres FGouttieres;
};

TEST_F(PlacementBlocsEssai, BlocksGoSideBySideOneGutterApartThenStartARowUnderTheTaller) {
  const int tiers = 6000 / 3;
  TBlocImpression* bloc = FPlacement.GetBloc(&FGouttieres, TSize{tiers, 500}, false);
  ASSERT_NE(bloc, nullptr);
  EXPECT_EQ(bloc->Rect(), (TRect{100, 200, 100 + tiers, 700}));
  FPlacement.ReleaseBloc(bloc, false);
  EXPECT_EQ(bloc, nullptr);

  bloc = FPlacement.GetBloc(&FGouttieres, TSize{tiers, 800}, false);
  ASSERT_NE(bloc, nullptr);
  EXPECT_EQ(bloc->Rect(), (TRect{100 + tiers + 236, 200, 100 + 2 * tiers + 236, 1000}));
  FPlacement.ReleaseBloc(bloc, false);

  // A third one no longer fits beside them: a new row, one gutter under the taller.
  bloc = FPlacement.GetBloc(&FGouttieres, TSize{tiers, 300}, false);
  // Beside the second block it would begin at 4336 + 236 = 4572 and end at 6572, past the right
  // edge of the area at 6100. The bottom of the first row is 1000, set by the block 800 pixels
  // high.
  ASSERT_NE(bloc, nullptr);
  EXPECT_EQ(bloc->Rect(), (TRect{100, 1000 + 236, 100 + tiers, 1000 + 236 + 300}));
  FPlacement.ReleaseBloc(bloc, false);

  // Higher than what is left of the page: none, nothing reserved.
  EXPECT_EQ(FPlacement.GetBloc(&FGouttieres, TSize{tiers, 4000}, false), nullptr);
  EXPECT_FALSE(FPlacement.BlocReserve());
}

TEST_F(PlacementBlocsEssai, ABlockReleasedUntouchedGivesItsPlaceBackAndASecondRequestMovesNothing) {
  TBlocImpression* bloc = FPlacement.GetBloc(&FGouttieres, TSize{1000, 500}, false);
  const TRect premier = bloc->Rect();
  // A second request while a block is still reserved raises and leaves the free position where it
  // was: at the right edge of the first block, gutter not included.
  EXPECT_THROW(FPlacement.GetBloc(&FGouttieres, TSize{1000, 500}, false), EExceptionImpression);
  EXPECT_EQ(FPlacement.PosBlocLibre(), (TPoint{100 + 1000, 200}));
  FPlacement.ReleaseBloc(bloc, true);
  bloc = FPlacement.GetBloc(&FGouttieres, TSize{1000, 500}, false);
  EXPECT_EQ(bloc->Rect(), premier);
  // Forced to the left: a new row even with room beside.
  FPlacement.ReleaseBloc(bloc, false);
  // Without gutters the new row starts exactly at 700, the bottom of the block 500 pixels high.
  bloc = FPlacement.GetBloc(nullptr, TSize{1000, 100}, true);
  EXPECT_EQ(bloc->Rect(), (TRect{100, 700, 1100, 800}));
  // Adaptive: the next row starts under what the block used.
  bloc->SetPosLigneRef(40);
  FPlacement.AppliquerBlocAdaptatif(*bloc);
  EXPECT_EQ(FPlacement.PosLigneLibreY(), 740);
  FPlacement.ReleaseBloc(bloc, false);
}

TEST(BlocImpression, LinesAreCountedFromTheReferencePosition) {
  TCanvasEnregistreur canvas(600);
  TBlocImpression bloc;
  bloc.Reset(&canvas, TRect{0, 0, 1000, 300});
  bloc.SetReserve(10);
  bloc.SetPosLigneRef(50);
  // -1 makes a single line of what remains: 300 - 10 of reserve - 50 above the reference position
  // = 240.
  bloc.SetHauteurCellule(-1);
  EXPECT_EQ(bloc.HauteurCellule(), 240);
  EXPECT_EQ(bloc.NbLignesLibres(), 1);
  bloc.SetHauteurCellule(20);
  bloc.SetNumLigneRef(3);
  EXPECT_EQ(bloc.GetLignes(5, 2), (TRect{0, 50 + 40, 1000, 50 + 40 + 40}));
  EXPECT_THROW(bloc.GetCellulesParNombre(0, 1, 1, -1), EExceptionImpression);
  bloc.AvancerLigneRef(2, true);
  EXPECT_EQ(bloc.PosLigneRef(), 90);
  EXPECT_EQ(bloc.NumLigneRef(), 5);
}

TEST(RepartiteurBloc, CopiesSpreadOverTheGridOfTheirCount) {
  const TRepartiteurBloc repartiteur;
  struct Cas {
    int De, A;
    TSize Portrait;
  };
  const Cas cas[] = {{-1, 1, {1, 1}},  {2, 2, {1, 2}},   {3, 3, {1, 3}},   {4, 4, {2, 2}},   {5, 6, {2, 3}},
                     {7, 8, {2, 4}},   {9, 9, {3, 3}},   {10, 10, {2, 5}}, {11, 12, {3, 4}}, {13, 15, {3, 5}},
                     {16, 16, {4, 4}}, {17, 18, {3, 6}}, {19, 20, {4, 5}}, {21, 25, {5, 5}}, {26, 36, {6, 6}},
                     {37, 49, {7, 7}}, {50, 64, {8, 8}}, {65, 65, {1, 1}}};
  // A count that does not fill its grid still gets the whole grid: 5 copies take the 2 x 3 cells
  // of 6. Past 64 the answer falls back to a single cell, and landscape swaps columns and rows.
  for (const Cas& un : cas) {
    for (int n = un.De; n <= un.A; ++n) {
      EXPECT_EQ(repartiteur.RepartirBlocs(n, poPortrait), un.Portrait) << n;
      EXPECT_EQ(repartiteur.RepartirBlocs(n, poLandscape), (TSize{un.Portrait.cy, un.Portrait.cx})) << n;
    }
  }
  const auto exacts = repartiteur.NbExactsPourRepartirBlocs();
  for (int n = 0; n <= 65; ++n) {
    const TSize grille = repartiteur.RepartirBlocs(n, poPortrait);
    // A count is exact when its grid has no empty cell: 6 fills 2 x 3, while 5 leaves one cell
    // empty and 65 gets just one cell.
    EXPECT_EQ(exacts.Contient(static_cast<uint8_t>(n)), n >= 1 && grille.cx * grille.cy == n) << n;
  }
}

TEST(ReservationRectsNumeroPage, TheFirstRectangleOfAPageIsFound) {
  TReservationRectsNumeroPage reservations;
  EXPECT_EQ(reservations.DernierRect(), TRect{});
  reservations.SetDernierRect(TRect{1, 1, 2, 2});
  EXPECT_EQ(reservations.Count(), 0);
  reservations.Ajouter(2, TRect{0, 0, 10, 10});
  reservations.Ajouter(2, TRect{5, 5, 10, 10});
  // Changes the rectangle added last, the second of page 2, so the lookup that returns the first
  // one is unaffected. On an empty list the same call added nothing.
  reservations.SetDernierRect(TRect{6, 6, 10, 10});
  EXPECT_EQ(reservations.GetRectPageNumero(2), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(reservations.GetRectPageNumero(3), TRect{});
  EXPECT_EQ(reservations.DernierRect(), (TRect{6, 6, 10, 10}));
  reservations.Vider();
  EXPECT_EQ(reservations.Count(), 0);
  EXPECT_EQ(reservations.StrPage(), u"Page");
}

}  // namespace
}  // namespace orv
