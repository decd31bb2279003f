// The grid's geometry without a window: draw info, hit tests, cell
// rectangles, grab zones and the view moves they drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "ui/drawing/Dpi.h"

namespace orv {
namespace {

using JournalGeo = std::vector<std::string>;

// A grid of W x H pixels (default rows 18 high, the title row too, columns 64
// wide, line 1).
struct GrilleGeo {
  GrilleGeo(int32_t ACols, int32_t ARows, int32_t AW, int32_t AH) : Forme(std::make_unique<TForm>(nullptr)) {
    // The title row keeps its stored height (18): the figures below count it so.
    Panneau.SansAutoHauteursTitre = true;
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetDimensions(ACols, ARows, false);
    Liste->SetBounds(0, 0, AW, AH);
    Panneau.Journal.clear();
  }
  ~GrilleGeo() { Liste->Terminer(); }
  TListZiZDrawInfo Info() {
    TListZiZDrawInfo d;
    Liste->CalcDrawInfo(d);
    return d;
  }
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
};

TEST(GeometrieListe, DrawInfoOfTheFixedAndScrolledParts) {
  ASSERT_EQ(DPICourant(), 96);
  GrilleGeo g(8, 5, 325, 200);
  TKerbelListe& l = *g.Liste;
  l.SetFixedCols(2);
  TListZiZDrawInfo d = g.Info();
  EXPECT_EQ(d.EffectiveHorzLineWidth, 1);
  EXPECT_EQ(d.EffectiveVertLineWidth, 1);
  EXPECT_EQ(d.FixedBoundaryX, 130);
  EXPECT_EQ(d.FixedBoundaryY, 19);
  // Columns 2, 3, 4 fully shown (130 + 3 x 65 = 325): the last one is not counted.
  EXPECT_EQ(d.GetIndexCol(pcLeftCenter, vComplete), 4);
  EXPECT_EQ(l.VisibleCounts(d).X, 2);
  EXPECT_EQ(d.ListBoundaryX, 325);
  // Without vertical lines the columns touch.
  TListOptions sansVerticales = l.Options();
  sansVerticales.Exclure(goFixedVertLine);
  sansVerticales.Exclure(goVertLine);
  l.SetOptions(sansVerticales);
  d = g.Info();
  EXPECT_EQ(d.EffectiveHorzLineWidth, 0);
  EXPECT_EQ(d.EffectiveVertLineWidth, 1);
  EXPECT_EQ(d.FixedBoundaryX, 128);
  EXPECT_EQ(l.CellRect(1, 1, false).Right, l.CellRect(2, 1, false).Left);
}

TEST(GeometrieListe, TheLastRowHasNoLineBelowIt) {
  // Title row 19, rows 1 to 3 of 19 each, the last row 18: 94 pixels.
  GrilleGeo g(5, 5, 320, 94);
  TListZiZDrawInfo d = g.Info();
  EXPECT_EQ(d.GetIndexRow(plTopFixedCenter, vComplete), 4);
  EXPECT_EQ(d.ListBoundaryY, 94);
  EXPECT_EQ(g.Liste->VisibleCounts(d).Y, 4);
  // One pixel less: the last row is only partly shown.
  g.Liste->SetBounds(0, 0, 320, 93);
  d = g.Info();
  EXPECT_EQ(d.GetIndexRow(plTopFixedCenter, vComplete), 3);
  EXPECT_EQ(d.GetIndexRow(plTopFixedCenter, vPartielle), 4);
}

TEST(GeometrieListe, PointsToCells) {
  // Five columns: 65 + 4 x 65 = 325 = ListBoundaryX.
  GrilleGeo g(5, 10, 400, 200);
  const TListZiZDrawInfo d = g.Info();
  ASSERT_EQ(d.ListBoundaryX, 325);
  struct Cas {
    int32_t X, Y;
    TListCoord Attendu;
  };
  for (const Cas& c : std::vector<Cas>{{0, 0, {0, 0}},
                                       {64, 18, {0, 0}},  // the lines belong to the cell before them
                                       {65, 19, {1, 1}},
                                       {324, 30, {4, 1}},
                                       {330, 30, {-1, -1}},  // right of the cells
                                       {-1, 30, {-1, -1}},
                                       {100, 201, {-1, -1}}}) {
    EXPECT_EQ(g.Liste->CalcCoordFromPoint(c.X, c.Y, d), c.Attendu) << c.X << "," << c.Y;
  }
  g.Liste->MoveTopLeft(2, 3);
  EXPECT_EQ(g.Liste->MouseCoord(70, 20), (TListCoord{2, 3}));
  EXPECT_EQ(g.Liste->MouseCoord(10, 20), (TListCoord{0, 3}));
}

TEST(GeometrieListe, CellRectanglesFollowTheScrollExceptTheFixedOnes) {
  GrilleGeo g(10, 10, 320, 200);
  TKerbelListe& l = *g.Liste;
  const TRect fixe = l.CellRect(0, 1, true);
  EXPECT_EQ(fixe, Rect(0, 19, 64, 37));
  EXPECT_EQ(l.CellRect(2, 2, true), Rect(130, 38, 194, 56));
  EXPECT_EQ(l.BoxRect(1, 1, 2, 2, true), Rect(65, 19, 194, 56));
  EXPECT_EQ(l.BoxRect(2, 1, 1, 1, true), TRect());
  l.MoveTopLeft(4, 1);
  EXPECT_EQ(l.CellRect(0, 1, true), fixe);
  // Scrolled out to the left.
  EXPECT_EQ(l.CellRect(2, 1, true), TRect());
  EXPECT_EQ(l.CellRect(4, 1, true), Rect(65, 19, 129, 37));
  // Beyond what is shown (four scrolled columns fit): nothing with Clip.
  EXPECT_EQ(l.CellRect(9, 1, true), TRect());
  TListZiZDrawInfo d = g.Info();
  EXPECT_EQ(l.CellRectInfo(-1, 1, d, true), TRect());
  EXPECT_EQ(l.CellRectInfo(4, 1, d, true), Rect(65, 19, 129, 37));
  // Columns 4 to 6 fully shown, 7 cut: up to the last fully shown one + 1.
  EXPECT_EQ(l.LargeurColonnesVisibles(d), 65 + 4 * 65);
}

TEST(GeometrieListe, DisplayRectanglesAndZones) {
  GrilleGeo g(5, 10, 300, 100);
  TKerbelListe& l = *g.Liste;
  const TListZiZDrawInfo d = g.Info();
  // The fourth column is cut by the edge: 65 + 3 x 65 = 260, then 261..300.
  EXPECT_EQ(d.GetIndexCol(pcLeftCenter, vComplete), 3);
  EXPECT_EQ(d.GetIndexCol(pcLeftCenter, vPartielle), 4);
  EXPECT_EQ(l.ZonePoint(TPoint{10, 10}), 0);
  EXPECT_EQ(l.ZonePoint(TPoint{301, 10}), 1);
  EXPECT_EQ(l.ZonePoint(TPoint{10, 101}), 2);
  EXPECT_EQ(l.ZonePoint(TPoint{301, 101}), 3);
  TListCoord c{12, -3};
  TKerbelListe::BornerCoord(c, 1, 1, 4, 9);
  EXPECT_EQ(c, (TListCoord{4, 1}));
  EXPECT_EQ(l.BasTitres(d), 18);
  l.SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecCreation});
  l.SetFixedRows(2);
  EXPECT_EQ(l.BasTitres(g.Info()), 18);
}

TEST(GeometrieListe, GrabZonesOfColumnAndRowBorders) {
  GrilleGeo g(6, 10, 400, 200);
  TKerbelListe& l = *g.Liste;
  l.SetOptions(l.Options() + TListOptions{goColSizing});
  g.Info();
  // Column 1's border is at 129 (65 + 64): its zone is 125..134.
  struct Cas {
    int32_t X;
    int32_t Etat, Numero;
  };
  for (const Cas& c : std::vector<Cas>{{124, 0, -1}, {125, 2, 1}, {129, 2, 1}, {134, 2, 1}, {135, 0, -1}}) {
    int32_t etat = -9, numero = -9, position = -9;
    l.CalcSizingState(c.X, 30, etat, numero, position);
    EXPECT_EQ(etat, c.Etat) << c.X;
    EXPECT_EQ(numero, c.Numero) << c.X;
    if (etat == 2) EXPECT_EQ(position, 129);
  }
  // The fixed column's border: the panel is asked with Accept False, kept.
  g.Panneau.Journal.clear();
  int32_t etat = -9, numero = -9, position = -9;
  l.CalcSizingState(62, 30, etat, numero, position);
  EXPECT_EQ(etat, 0);
  l.CalcSizingState(130, 30, etat, numero, position);
  EXPECT_EQ(g.Panneau.Journal,
            (JournalGeo{"SurAutoriserChangerTailleColonne 0 0", "SurAutoriserChangerTailleColonne 1 1"}));

  // Rows: only over the fixed columns. Row 1's border is at 37 (19 + 18).
  l.SetOptions(l.Options() - TListOptions{goColSizing} + TListOptions{goRowSizing});
  l.CalcSizingState(10, 34, etat, numero, position);
  EXPECT_EQ(etat, 1);
  EXPECT_EQ(numero, 1);
  EXPECT_EQ(position, 37);
  l.CalcSizingState(100, 34, etat, numero, position);
  EXPECT_EQ(etat, 0);
  EXPECT_EQ(numero, -1);
  l.SetOptions(l.Options() - TListOptions{goRowSizing});
  l.CalcSizingState(10, 34, etat, numero, position);
  EXPECT_EQ(etat, 0);
}

TEST(GeometrieListe, ClampInViewScrollsOnlyWhenTheCellIsHidden) {
  // 90 pixels: title 19, then three rows of 19 and a fourth cut.
  GrilleGeo g(10, 30, 320, 90);
  TKerbelListe& l = *g.Liste;
  l.ClampInView(TListCoord{2, 3});
  EXPECT_TRUE(g.Panneau.Journal.empty());
  EXPECT_EQ(l.TopLeft(), (TListCoord{1, 1}));
  // Below the page: the row of the largest top-left that shows it.
  l.ClampInView(TListCoord{2, 20});
  EXPECT_EQ(l.TopLeft(), (TListCoord{1, 18}));
  EXPECT_EQ(g.Panneau.Journal, (JournalGeo{"PreTopLeftChanged(1,1)(1,18)", "TopLeftChanged"}));
  // Right of the page and above it.
  g.Panneau.Journal.clear();
  l.ClampInView(TListCoord{9, 2});
  EXPECT_EQ(l.TopLeft(), (TListCoord{7, 2}));
  // A fixed cell is shown at the first scrolled cell.
  l.ClampInView(TListCoord{0, 0});
  EXPECT_EQ(l.TopLeft(), (TListCoord{1, 1}));
  // The largest top-left of the grid.
  EXPECT_EQ(l.CalcMaxTopLeft(), (TListCoord{7, 27}));
}

TEST(GeometrieListe, SetCurrentStaysInsideTheGridAndTellsNobody) {
  GrilleGeo g(5, 8, 320, 200);
  TKerbelListe& l = *g.Liste;
  l.SetCurrent(2, 7);
  EXPECT_EQ(l.Current(), (TListCoord{2, 7}));
  l.SetCurrent(2, 8);
  l.SetCurrent(-1, 3);
  l.SetCurrent(5, 3);
  EXPECT_EQ(l.Current(), (TListCoord{2, 7}));
  EXPECT_TRUE(g.Panneau.Journal.empty());
  l.MoveTopLeft(3, 4);
  l.ReinitialiserVue();
  EXPECT_EQ(l.TopLeft(), (TListCoord{1, 1}));
  EXPECT_EQ(l.Current(), (TListCoord{1, 1}));
}

TEST(GeometrieListe, HiddenRowsTakeNoSpace) {
  // Only every hundredth row is shown, as after an incremental search.
  GrilleGeo g(3, 20001, 200, 100);
  TKerbelListe& l = *g.Liste;
  for (int32_t r = 1; r < l.RowCount(); ++r)
    if (r % 100 != 0) l.SetHauteurLigne(r, 0);
  TListZiZDrawInfo d = g.Info();
  EXPECT_EQ(d.GetIndexRow(plTopFixedCenter, vComplete), 400);
  EXPECT_EQ(d.GetIndexRow(plTopFixedCenter, vPartielle), 500);
  EXPECT_EQ(l.CalcCoordFromPoint(10, 19, d), (TListCoord{0, 100}));
  EXPECT_EQ(l.CalcCoordFromPoint(10, 38, d), (TListCoord{0, 200}));
  EXPECT_EQ(l.CellRect(1, 300, true), Rect(65, 57, 129, 75));
  // The last rows that fit: 19800, 19900 and 20000 (the last without a line).
  EXPECT_EQ(l.CalcMaxTopLeft().Y, 19700);
  l.ClampInView(TListCoord{1, 20000});
  EXPECT_EQ(l.TopRow(), 19700);
  // A row shown again is walked.
  l.SetHauteurLigne(19750, 18);
  EXPECT_EQ(l.CalcCoordFromPoint(10, 38, g.Info()), (TListCoord{0, 19750}));
}

TEST(GeometrieListe, RowsOfOtherHeightsStandForEveryRow) {
  // After each change, what the grid reads from its rows of other heights
  // (the list, the sums, the walks) is what reading every row gives.
  GrilleGeo g(3, 60, 200, 300);
  TKerbelListe& l = *g.Liste;
  const auto verifier = [&](const char* AEtape) {
    SCOPED_TRACE(AEtape);
    std::vector<std::pair<int32_t, int32_t>> attendues, lues;
    for (int32_t r = 0; r < l.RowCount(); ++r)
      if (l.GetHauteurLigneStockee(r) != l.DefaultRowHeight()) attendues.emplace_back(r, l.GetHauteurLigneStockee(r));
    for (const TKerbelListe::TLigneHorsDefaut& a : l.LignesHorsDefaut()) lues.emplace_back(a.Ligne, a.Hauteur);
    EXPECT_EQ(lues, attendues);
    const auto somme = [&](int32_t ADebut, int32_t AFin) {
      int32_t total = 0;
      for (int32_t r = std::max(ADebut, l.FixedRows()); r < std::min(AFin, l.RowCount()); ++r)
        if (const int32_t h = l.GetHauteurLigne(r); h > 0) total += h + 1;
      return total;
    };
    for (const auto& [debut, fin] : std::vector<std::pair<int32_t, int32_t>>{{0, 1000}, {3, 9}, {6, 7}, {20, 12}})
      EXPECT_EQ(l.EtendueLignes(debut, fin, 1), somme(debut, fin)) << debut << ".." << fin;
    // The walks: the rows under the titles from the first scrolled row, and
    // the last top row that still shows the last shown row.
    l.SetTopRow(l.FixedRows());
    const TListZiZDrawInfo d = g.Info();
    int32_t y = d.FixedBoundaryY;
    for (int32_t r = l.FixedRows(); r < l.RowCount() && y < 250; ++r) {
      const int32_t h = l.GetHauteurLigne(r);
      if (h <= 0) continue;
      EXPECT_EQ(l.CalcCoordFromPoint(70, y + h / 2, d).Y, r) << "y " << y + h / 2;
      y += h + 1;
    }
    int32_t derniere = l.RowCount() - 1;
    while (derniere >= l.FixedRows() && l.GetHauteurLigne(derniere) <= 0) --derniere;
    int32_t place = d.ListHeight + 1 - d.FixedBoundaryY, haut = derniere;
    for (int32_t r = derniere; r >= l.FixedRows(); --r) {
      const int32_t h = l.GetHauteurLigne(r);
      if (h <= 0) continue;
      place -= h + 1;
      if (place < 0) break;
      haut = r;
    }
    EXPECT_EQ(l.CalcMaxTopLeft().Y, haut);
  };
  const std::vector<std::pair<const char*, std::function<void()>>> etapes = {
      {"tall rows",
       [&] {
         for (int32_t r : {5, 9, 58}) l.SetHauteurLigne(r, 40);
       }},
      {"hidden rows",
       [&] {
         for (int32_t r : {6, 7, 57, 59}) l.SetHauteurLigne(r, 0);
       }},
      {"runs of hidden rows, crossed at once by the walks",
       [&] {
         for (int32_t r = 14; r <= 22; ++r) l.SetHauteurLigne(r, 0);
         for (int32_t r = 50; r <= 56; ++r) l.SetHauteurLigne(r, 0);
       }},
      {"a row inside each run shown again",
       [&] {
         l.SetHauteurLigne(17, 30);
         l.SetHauteurLigne(53, 30);
       }},
      {"a run hidden at once",
       [&] {
         std::vector<TKerbelListe::TLigneHorsDefaut> run;
         for (int32_t r = 2; r <= 8; ++r) run.push_back({r, 0});
         l.SetHauteursLignes(run);
       }},
      {"back to the default", [&] { l.SetHauteurLigne(9, l.DefaultRowHeight()); }},
      {"a title row", [&] { l.SetHauteurLigne(0, 25); }},
      {"more rows", [&] { l.SetDimensions(3, 80, false); }},
      {"after more rows", [&] { l.SetHauteurLigne(70, 30); }},
      {"fewer rows", [&] { l.SetDimensions(3, 58, false); }},
      {"inside an update bracket",
       [&] {
         l.DebutMiseAJour();
         l.SetHauteurLigne(12, 33);
         l.SetHauteurLigne(5, l.DefaultRowHeight());
         l.FinMiseAJour();
       }},
      {"a new style keeps the stored heights", [&] { l.SetStyleHauteurLignes(2); }},
      {"rescaled", [&] { l.ChangeScale(3, 2); }},
      {"a default height hidden",
       [&] {
         l.SetStyleHauteurLignes(0);
         l.SetDefaultRowHeight(0);
         l.SetHauteurLigne(30, 20);
         l.SetHauteurLigne(31, 20);
       }},
      {"a new default height", [&] { l.SetDefaultRowHeight(20); }},
  };
  verifier("start");
  for (const auto& [nom, etape] : etapes) {
    etape();
    verifier(nom);
  }
}

}  // namespace
}  // namespace orv
