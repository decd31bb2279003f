#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/FlowPanel.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GridPanel.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A light control of a given size, as a child of a panel.
TGraphicControl& BlocPanneau(TWinControl& AParent, int AWidth, int AHeight) {
  auto& bloc = Creer<TGraphicControl>(AParent);
  bloc.SetBounds(0, 0, AWidth, AHeight);
  bloc.SetParent(&AParent);
  return bloc;
}

TPoint CoinPanneau(const TControl& AControl) { return TPoint{AControl.Left(), AControl.Top()}; }

TEST(TCustomFlowPanel, EachFlowStylePlacesTheChildrenInItsOrderAndWraps) {
  struct Cas {
    TFlowStyle Style;
    std::vector<TPoint> Places;
  };
  // Three 40 x 40 children in a 100 x 100 client area: two fit a row (or a column).
  const Cas cas[] = {
      {fsLeftRightTopBottom, {{0, 0}, {40, 0}, {0, 40}}},   {fsRightLeftTopBottom, {{60, 0}, {20, 0}, {60, 40}}},
      {fsLeftRightBottomTop, {{0, 60}, {40, 60}, {0, 20}}}, {fsRightLeftBottomTop, {{60, 60}, {20, 60}, {60, 20}}},
      {fsTopBottomLeftRight, {{0, 0}, {0, 40}, {40, 0}}},   {fsBottomTopLeftRight, {{0, 60}, {0, 20}, {40, 60}}},
      {fsTopBottomRightLeft, {{60, 0}, {60, 40}, {20, 0}}}, {fsBottomTopRightLeft, {{60, 60}, {60, 20}, {20, 60}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Style);
    TFlowPanel panneau(nullptr);
    panneau.SetBevelOuter(bvNone);
    panneau.SetBounds(0, 0, 100, 100);
    panneau.SetFlowStyle(c.Style);
    std::vector<TControl*> blocs;
    for (int i = 0; i < 3; ++i) blocs.push_back(&BlocPanneau(panneau, 40, 40));
    for (size_t i = 0; i < blocs.size(); ++i) EXPECT_EQ(CoinPanneau(*blocs[i]), c.Places[i]) << "enfant " << i;
  }
}

TEST(TCustomFlowPanel, MarginsAutoWrapAndAutoSize) {
  TFlowPanel panneau(nullptr);
  panneau.SetBounds(0, 0, 100, 100);
  // The raised bevel takes one pixel a side.
  TControl& a = BlocPanneau(panneau, 40, 20);
  TControl& b = BlocPanneau(panneau, 40, 20);
  b.Margins().SetBounds(2, 3, 4, 5);
  b.SetAlignWithMargins(true);
  TControl& c = BlocPanneau(panneau, 40, 20);
  EXPECT_EQ(CoinPanneau(a), (TPoint{1, 1}));
  EXPECT_EQ(CoinPanneau(b), (TPoint{43, 4}));
  // 1 + 40 + 46 + 40 > 99: the third starts a row below the tallest of the first (20 + 3 + 5).
  EXPECT_EQ(CoinPanneau(c), (TPoint{1, 29}));

  panneau.SetAutoWrap(false);
  EXPECT_EQ(CoinPanneau(c), (TPoint{87, 1}));
  // Without wrapping the panel takes the width and height of the row.
  panneau.SetAutoSize(true);
  EXPECT_EQ(panneau.Width(), 1 + 40 + 46 + 40 + 1);
  EXPECT_EQ(panneau.Height(), 1 + 28 + 1);
  // Wrapping, it keeps its width and takes the height of its rows.
  panneau.SetAutoWrap(true);
  panneau.SetWidth(100);
  EXPECT_EQ(panneau.Width(), 100);
  EXPECT_EQ(panneau.Height(), 1 + 28 + 20 + 1);
  // A hidden child takes no place.
  b.Hide();
  EXPECT_EQ(CoinPanneau(c), (TPoint{41, 1}));
  EXPECT_EQ(panneau.Height(), 1 + 20 + 1);
}

// A grid panel without bevel, 250 x 100, three columns (absolute 50, percent 50, percent 50).
struct GrillePanneau {
  GrillePanneau() {
    Grille.SetBevelOuter(bvNone);
    Grille.SetBounds(0, 0, 250, 100);
    TCellCollection& colonnes = Grille.ColumnCollection();
    colonnes.BeginUpdate();
    colonnes.Items(0).SetSizeStyle(ssAbsolute);
    colonnes.Items(0).SetValue(50);
    colonnes.Add();
    colonnes.EndUpdate();
  }
  TGridPanel Grille{nullptr};
};

TEST(TCustomGridPanel, PercentColumnsShareWhatAbsoluteAndAutoOnesLeave) {
  GrillePanneau g;
  EXPECT_EQ(g.Grille.CellRect(0, 0), Rect(0, 0, 50, 50));
  EXPECT_EQ(g.Grille.CellRect(1, 0), Rect(50, 0, 150, 50));
  EXPECT_EQ(g.Grille.CellRect(2, 1), Rect(150, 50, 250, 100));
  EXPECT_THROW(g.Grille.CellRect(3, 0), EListError);

  // A label spanning the two percent columns covers both.
  auto& libelle = Creer<TLabel>(g.Grille);
  libelle.SetAutoSize(false);
  libelle.SetAlign(alClient);
  TControlItem& item = g.Grille.ControlCollection().AddControl(libelle, 1, 0);
  item.SetColumnSpan(2);
  EXPECT_EQ(libelle.Parent(), &g.Grille);
  EXPECT_EQ(libelle.BoundsRect(), Rect(50, 0, 250, 50));

  // Uneven shares: truncated, the last percent column takes what is left.
  g.Grille.ColumnCollection().Items(1).SetValue(1);
  g.Grille.ColumnCollection().Items(2).SetValue(2);
  EXPECT_EQ(g.Grille.ColumnCollection().Items(1).Size(), 66);
  EXPECT_EQ(g.Grille.ColumnCollection().Items(2).Size(), 134);

  // An automatic column is as wide as its widest control; the percent ones share the rest.
  g.Grille.ColumnCollection().Items(0).SetSizeStyle(ssAuto);
  auto& large = Creer<TGraphicControl>(g.Grille);
  large.SetBounds(0, 0, 70, 10);
  g.Grille.ControlCollection().AddControl(large, 0, 1);
  EXPECT_EQ(g.Grille.CellRect(0, 1), Rect(0, 50, 70, 100));
  EXPECT_EQ(g.Grille.CellRect(1, 0).Width(), 60);
  EXPECT_EQ(libelle.BoundsRect(), Rect(70, 0, 250, 50));
  // Absolute sizes beyond the panel leave nothing to share.
  g.Grille.ColumnCollection().Items(0).SetSizeStyle(ssAbsolute);
  g.Grille.ColumnCollection().Items(0).SetValue(400);
  EXPECT_EQ(g.Grille.CellRect(2, 0), Rect(400, 0, 400, 50));
}

TEST(TCustomGridPanel, AChildTakesTheNextFreeCellAndAFullGridGrowsAsItsExpandStyleSays) {
  struct Cas {
    TExpandStyle Style;
    std::vector<TPoint> Cellules;
    int Colonnes, Lignes;
  };
  const Cas cas[] = {
      {emAddRows, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}, 2, 3},
      {emAddColumns, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}, 3, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Style);
    TGridPanel grille(nullptr);
    grille.SetExpandStyle(c.Style);
    std::vector<TControl*> blocs;
    for (int i = 0; i < 5; ++i) blocs.push_back(&BlocPanneau(grille, 10, 10));
    for (size_t i = 0; i < blocs.size(); ++i) {
      const TControlItem& item = grille.ControlCollection().Items(static_cast<int>(i));
      EXPECT_EQ(item.Control(), blocs[i]);
      EXPECT_EQ((TPoint{item.Column(), item.Row()}), c.Cellules[i]) << "enfant " << i;
    }
    EXPECT_EQ(grille.ColumnCollection().Count(), c.Colonnes);
    EXPECT_EQ(grille.RowCollection().Count(), c.Lignes);
    TCellCollection& ajoutees = c.Style == emAddRows ? grille.RowCollection() : grille.ColumnCollection();
    EXPECT_TRUE(ajoutees.Items(2).AutoAdded());
    EXPECT_FALSE(ajoutees.Items(1).AutoAdded());
    // A freed child gives its cell back.
    Liberer(blocs[1]);
    EXPECT_EQ(grille.ControlCollection().Count(), 4);
    EXPECT_EQ(grille.ControlCollection().Controls(c.Cellules[1].X, c.Cellules[1].Y), nullptr);
    TControl& suivant = BlocPanneau(grille, 10, 10);
    EXPECT_EQ(grille.ControlCollection().Controls(c.Cellules[1].X, c.Cellules[1].Y), &suivant);
  }

  TGridPanel fixe(nullptr);
  fixe.SetExpandStyle(emFixedSize);
  for (int i = 0; i < 4; ++i) BlocPanneau(fixe, 10, 10);
  // A fifth is refused and stays outside.
  auto& refuse = Creer<TGraphicControl>(fixe);
  EXPECT_THROW(refuse.SetParent(&fixe), EGridPanelException);
  EXPECT_EQ(refuse.Parent(), nullptr);
  EXPECT_EQ(fixe.ControlCount(), 4);
  EXPECT_EQ(fixe.RowCollection().Count(), 2);
  EXPECT_EQ(fixe.ControlCollection().Count(), 4);
}

TEST(TCustomGridPanel, TakenCellsAreRefusedAndUnalignedChildrenKeepToTheirAnchors) {
  GrillePanneau g;
  TControl& a = BlocPanneau(g.Grille, 20, 10);
  TControl& b = BlocPanneau(g.Grille, 20, 10);
  TControlItem& itemB = g.Grille.ControlCollection().Items(1);
  EXPECT_THROW(itemB.SetColumn(0), EGridPanelException);
  EXPECT_THROW(g.Grille.ControlCollection().Items(0).SetColumnSpan(2), EGridPanelException);
  auto& c = Creer<TGraphicControl>(g.Grille);
  EXPECT_THROW(g.Grille.ControlCollection().AddControl(c, 1, 0), EGridPanelException);
  EXPECT_EQ(c.Parent(), nullptr);

  // Anchored top-left by default: at the cell's corner.
  EXPECT_EQ(a.BoundsRect(), Rect(0, 0, 20, 10));
  // Anchored on no side: centred; on both: stretched.
  b.SetAnchors({});
  g.Grille.Realign();
  EXPECT_EQ(b.BoundsRect(), Rect(50 + 40, 20, 50 + 60, 30));
  b.SetAnchors({akRight, akTop, akBottom});
  g.Grille.Realign();
  EXPECT_EQ(b.BoundsRect(), Rect(130, 0, 150, 50));
  // With margins, the cell less the margins.
  a.SetAlign(alClient);
  a.Margins().SetBounds(1, 2, 3, 4);
  a.SetAlignWithMargins(true);
  EXPECT_EQ(a.BoundsRect(), Rect(1, 2, 47, 46));
}

TEST(TCustomGridPanel, ChangesBetweenBeginUpdateAndEndUpdateLayTheGridOutOnce) {
  GrillePanneau g;
  auto& bloc = Creer<TGraphicControl>(g.Grille);
  bloc.SetAlign(alClient);
  g.Grille.ControlCollection().AddControl(bloc, 1, 1);
  int redimensionnements = 0;
  bloc.OnResize = [&](TComponent&) { ++redimensionnements; };
  TCellCollection& lignes = g.Grille.RowCollection();
  lignes.BeginUpdate();
  lignes.Items(0).SetSizeStyle(ssAbsolute);
  lignes.Items(0).SetValue(30);
  lignes.Add();
  EXPECT_EQ(bloc.BoundsRect(), Rect(50, 50, 150, 100));
  lignes.EndUpdate();
  EXPECT_EQ(bloc.BoundsRect(), Rect(50, 30, 150, 65));
  EXPECT_EQ(redimensionnements, 1);
}

}  // namespace
}  // namespace orv
