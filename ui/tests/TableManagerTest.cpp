/*
 * Checks how an HTML table becomes a grid of cells and how that grid gets its column widths, row
 * heights and positions. The fixture parses a source and lays it out on a bitmap canvas with a
 * fixed font. Tests of structure and width constraints build a TTableManager directly on the
 * parsed table block, while tests of sizes read the one that the layout leaves on that block. One
 * test stands apart and compares ways of sharing out spanning cells on random numbers, without a
 * document. The last ones compare a drawn table with a reference image and lay out very large or
 * deeply nested tables.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "foundation/text/Base64Ansi.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ImagePng.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/html/RepartitionEtendues.h"
#include "ui/tests/SondeNoeudHtml.h"

namespace orv {
namespace {

// Makes a plain grey 10 by 10 picture embedded in the source. It gives a cell a natural width of
// exactly 10, whatever the font, so expected widths can be written as numbers.
String Image10() {
  TPixelsPng pixels;
  pixels.Largeur = 10;
  pixels.Hauteur = 10;
  pixels.TypeCouleur = 2;  // RGB
  // Three bytes per pixel, so 300 bytes for the 100 pixels.
  pixels.Couleurs.assign(3 * 10 * 10, 0x80);
  TBytesStream flux;
  EcrirePng(flux, pixels);
  return u"<img src=\"data:image/png;base64," + EncoderBase64(flux.Bytes()) + u"\">";
}

// Tables read from their source and laid out at 96 DPI in the pinned fonts.
class TableManagerHtml : public NoeudsHtmlEssai {
protected:
  // h is measured with the same canvas and font as the layout uses, so expected heights are
  // written in terms of h and follow the font.
  TableManagerHtml() {
    FBitmap.SetSize(400, 300);
    TCanvas& canvas = FBitmap.Canvas();
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(8);
    h = canvas.TextHeight(u" ");
  }

  // Parses, prepares and lays out, in that order. It returns a value, so a failed preparation is
  // noted with EXPECT, as ASSERT needs a void function. Each call replaces the document's source,
  // so blocks, texts and the table manager are to be fetched again afterwards.
  THtmlDocument::TResultatMiseEnPage Disposer(StringView ASource, TRect AZone, TypeDrawOptions AOptions = {}) {
    FDocument.SetHTMLString(ASource);
    EXPECT_TRUE(FDocument.PrepareDocument());
    return FDocument.LayoutDocument(FBitmap.Canvas(), AZone, AOptions);
  }
  // Stops before the layout, for tests that build their own TTableManager or want to time the
  // layout alone.
  void Lire(StringView ASource) {
    FDocument.SetHTMLString(ASource);
    ASSERT_TRUE(FDocument.PrepareDocument());
  }
  // The n-th block of that type, in the order of the source.
  THtmlBlock& Bloc(TypeHtmlBlock AType, size_t AIndex = 0) {
    // AIndex goes down on blocks of the wanted type and on no others. With AIndex 2, the matches
    // see 2, 1 and 0, and the third is returned. Running out of nodes throws, so a wrong index
    // fails the test instead of giving a bad reference.
    for (THtmlContent* noeud : FDocument.FlatChildNodes())
      if (auto* bloc = dynamic_cast<THtmlBlock*>(noeud); bloc != nullptr && bloc->BlockType() == AType)
        if (AIndex-- == 0) return *bloc;
    throw std::runtime_error("no such block");
  }
  // Gives the manager of the first table in the source, which is the outermost one when tables are
  // nested. It exists once the table has been laid out; before that the call throws.
  TTableManager& Gestionnaire() {
    TTableManager* gestionnaire = Bloc(hbTable).TableManager();
    if (gestionnaire == nullptr) throw std::runtime_error("table not laid out");
    return *gestionnaire;
  }
  // Finds the first text node whose whole content equals AContenu, so the tests give each text
  // they look for its own wording.
  THtmlInLine& Texte(StringView AContenu) {
    for (THtmlContent* noeud : FDocument.FlatChildNodes())
      if (auto* texte = dynamic_cast<THtmlInLine*>(noeud);
          texte != nullptr && texte->InLineType() == hiText && texte->ClearText() == AContenu)
        return *texte;
    throw std::runtime_error("no such text");
  }

  TBitmap FBitmap;
  int32_t h = 0;  // text height
};

// The grid's rows as the number of places each holds, and which of them hold a cell.
std::vector<String> Rangees(const TTableManager& AG) {
  std::vector<String> rangees;
  for (const auto& ligne : AG.Cells) {
    String rangee;
    // A place covered by a span stays in its row with a null Block and shows as '_'. A row that is
    // merely short ends sooner, as "cc" under "ccc".
    for (const auto& cellule : ligne) rangee += cellule.Block != nullptr ? u'c' : u'_';
    rangees.push_back(rangee);
  }
  return rangees;
}

TEST_F(TableManagerHtml, GridOfRowsSpansAndEmptyColumns) {
  // The expected spans are those left after the grid is built, where 0 means no span. A colspan of
  // 5 in the second of three columns is cut to 2. Columns in which no row has a cell are dropped:
  // two pairs joined by colspan 2 become two plain columns with span 0. The empty row is dropped
  // as well, so a rowspan of 9 over the two rows left becomes 2.
  const struct {
    const char* Cas;
    StringView Lignes;
    std::vector<String> Grille;
    std::vector<int32_t> ColSpans;  // of the cells, in the order of the source
    std::vector<int32_t> RowSpans;
  } cas[] = {
      {"ragged rows",
       u"<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td></tr>",
       {u"ccc", u"cc"},
       {0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0}},
      {"span cut to the last column",
       u"<tr><td>a</td><td colspan=\"5\">b</td></tr><tr><td>1</td><td>2</td><td>3</td></tr>",
       {u"cc_", u"ccc"},
       {0, 2, 0, 0, 0},
       {0, 0, 0, 0, 0}},
      {"span of the last cell",
       u"<tr><td>1</td><td>2</td><td colspan=\"2\">3</td></tr>",
       {u"ccc"},
       {0, 0, 0},
       {0, 0, 0}},
      {"column covered in every row",
       u"<tr><td colspan=\"2\">a</td><td colspan=\"2\">b</td></tr><tr><td colspan=\"2\">c</td><td>d</td></tr>",
       {u"cc", u"cc"},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {"row span",
       u"<tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr>",
       {u"cc", u"_c"},
       {0, 0, 0},
       {2, 0, 0}},
      {"row and column span",
       u"<tr><td rowspan=\"2\" "
       u"colspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr>",
       {u"c_c", u"__c", u"ccc"},
       {2, 0, 0, 0, 0, 0},
       {2, 0, 0, 0, 0, 0}},
      {"row span cut to the last row",
       u"<tr><td>a</td><td rowspan=\"9\">b</td></tr><tr></tr><tr><td>c</td></tr>",
       {u"cc", u"c_"},
       {0, 0, 0},
       {0, 2, 0}},
      {"row span into a short row",
       u"<tr><td>a</td><td>b</td><td rowspan=\"2\">c</td></tr><tr><td>d</td></tr>",
       {u"ccc", u"c__"},
       {0, 0, 0, 0},
       {0, 0, 2, 0}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    Lire(u"<table>" + String(c.Lignes) + u"</table>");
    THtmlBlock& table = Bloc(hbTable);
    // Building the manager also corrects the spans stored in the cell blocks. It must therefore
    // come before the loop below that reads ColSpan and RowSpan.
    const TTableManager grille(table);
    EXPECT_EQ(Rangees(grille), c.Grille);
    // Rows may differ in length, so the number of columns is that of the longest one.
    size_t plusLongue = 0;
    for (const String& rangee : c.Grille) plusLongue = std::max(plusLongue, rangee.size());
    EXPECT_EQ(grille.MaxCols, static_cast<int32_t>(plusLongue));
    EXPECT_EQ(grille.MaxRows, static_cast<int32_t>(c.Grille.size()));
    std::vector<int32_t> colonnes, lignes;
    // Walks the nodes and not the grid, because covered places have no cell of their own and the
    // expected spans are listed per cell.
    for (THtmlContent* noeud : FDocument.FlatChildNodes())
      if (auto* bloc = dynamic_cast<THtmlBlock*>(noeud); bloc != nullptr && bloc->BlockType() == hbTd) {
        colonnes.push_back(bloc->ColSpan());
        lignes.push_back(bloc->RowSpan());
      }
    EXPECT_EQ(colonnes, c.ColSpans);
    EXPECT_EQ(lignes, c.RowSpans);
  }
}

TEST_F(TableManagerHtml, PercentagesAddingUpToMoreThanAHundredAreScaledDown) {
  // Above 100 in total, each percentage is scaled and truncated, and the first percentage column
  // takes what is missing. For 70, 20, 20 the total is 110, which gives 63, 18 and 18, together
  // 99, so the first becomes 64. A total of exactly 100 is left alone.
  const struct {
    std::vector<int32_t> Pourcents;
    std::vector<int32_t> Attendus;
  } cas[] = {
      {{60, 60}, {50, 50}},
      {{70, 20, 20}, {64, 18, 18}},
      {{30, 70}, {30, 70}},
      {{0, 90, 40}, {0, 70, 30}},  // 69 + 30 = 99: the first percentage column takes the missing point
  };
  for (const auto& c : cas) {
    String ligne = u"<tr>";
    // A zero stands for a cell without any width, which must stay without a percentage after the
    // scaling.
    for (const int32_t p : c.Pourcents)
      ligne += p > 0 ? u"<td style=\"width:" + IntToStr(p) + u"%\">x</td>" : String(u"<td>x</td>");
    Lire(u"<table>" + ligne + u"</tr></table>");
    const TTableManager grille(Bloc(hbTable));
    EXPECT_EQ(grille.ColPerCentWidth, c.Attendus);
    // The scaled values must also reach the cell blocks, not just the manager's list of columns.
    for (size_t i = 0; i < c.Attendus.size(); ++i)
      EXPECT_EQ(SondeNoeudHtml(*grille.Cells[0][i].Block).WidthPerCent(), c.Attendus[i]);
    // Counts the columns that have a percentage: 2 for the case 0, 70, 30.
    EXPECT_EQ(grille.SizePerCentColCnt, static_cast<int32_t>(std::count_if(c.Attendus.begin(), c.Attendus.end(),
                                                                           [](int32_t AP) { return AP > 0; })));
  }
}

TEST_F(TableManagerHtml, ColumnConstraintsAndCounts) {
  Lire(
      u"<table cellpadding=\"3\"><tr><td style=\"width:40px\">a</td><td style=\"width:20%\">b</td><td>c</td></tr>"
      u"<tr><td style=\"width:60px\">d</td><td style=\"width:30px\">e</td><td>f</td></tr></table>");
  const TTableManager grille(Bloc(hbTable));
  // The largest pixel width of a column wins: 40 and 60 give 60. The second column has 20% in one
  // row and 30px in the other and ends with 30. The third has no size and stays at 0.
  EXPECT_EQ(grille.ColFixedWidth, (std::vector<int32_t>{60, 30, 0}));
  // A column with a pixel width keeps it (or its percentage number, when larger) and no percentage.
  EXPECT_EQ(grille.ColPerCentWidth, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(grille.CellWPaddings, (std::vector<int32_t>{3, 3, 3}));
  EXPECT_EQ(grille.SizePxColCnt, 2);
  EXPECT_EQ(grille.SizePerCentColCnt, 0);
  EXPECT_EQ(grille.NoSizeDefinedColCnt, 1);
  // The pixel widths plus a padding of 3 on both sides of the three columns: 90 + 18 = 108. The
  // gaps between columns are not part of it.
  EXPECT_EQ(grille.ReservedWidth, 60 + 30 + 3 * 2 * 3);
}

TEST_F(TableManagerHtml, WiderThanTheAreaShrinksOnlyTheColumnsWiderThanAnEqualShare) {
  ASSERT_TRUE(Disposer(u"<table cellpadding=\"0\"><tr><td style=\"width:50px\"></td><td style=\"width:100px\"></td>"
                       u"<td style=\"width:250px\"></td></tr></table>",
                       TRect{0, 0, 303, 300})
                  .Complete);
  TTableManager& g = Gestionnaire();
  // Each column costs a gap of 1, so 300 of the 303 are available and an equal share is 100. The
  // columns of 50 and 100 do not exceed it and keep their width, and the one of 250 gets the
  // remaining 150.
  EXPECT_EQ(g.CacheColWidths, (std::vector<int32_t>{50, 100, 150}));
  // Each left edge is the previous one plus its column and the gap: 0 + 50 + 1 = 51, then 51 + 100
  // + 1 = 152.
  EXPECT_EQ(g.CacheLefts, (std::vector<int32_t>{0, 51, 152}));
  EXPECT_EQ(g.WidthFinal, 303);
  // The natural width is kept beside the final one: 50 + 100 + 250 and three gaps make 403.
  EXPECT_EQ(g.WidthOrigine, 403);
  EXPECT_EQ(g.Layout, TTableManager::tlCollapsed);
  EXPECT_EQ(Bloc(hbTable).TableLayout(), TTableManager::tlCollapsed);
  EXPECT_EQ(Bloc(hbTd, 2).Rects().at(0), (TRect{152, 0, 302, 0}));
  // All equal: each scaled by the available width over the natural one.
  ASSERT_TRUE(Disposer(u"<table cellpadding=\"0\"><tr><td style=\"width:200px\"></td><td style=\"width:200px\"></td>"
                       u"</tr></table>",
                       TRect{0, 0, 302, 300})
                  .Complete);
  // Two gaps leave 300 of the 302 for a natural 400, so each column becomes 200 x 300 / 400 = 150.
  EXPECT_EQ(Gestionnaire().CacheColWidths, (std::vector<int32_t>{150, 150}));
}

TEST_F(TableManagerHtml, ExplicitWidthIsSharedAmongTheColumnsWithoutSize) {
  const String cellules = u"<tr><td>" + Image10() + u"</td><td>" + Image10() + u"</td><td>" + Image10() + u"</td></tr>";
  // Both cases use the same three cells and differ in the table tag alone. At 100% the area of 103
  // less three gaps leaves 100, shared as 34, 33 and 33 with the odd pixel going to the first
  // column. Without a width the columns keep the 10 of their pictures, and 30 plus three gaps is
  // 33.
  const struct {
    const char* Cas;
    StringView Table;
    std::vector<int32_t> Largeurs;
    TTableManager::TypeTableLayout Disposition;
    int32_t Finale;
  } cas[] = {
      {"width 100%", u"<table cellpadding=\"0\" style=\"width:100%\">", {34, 33, 33}, TTableManager::tlExpanded, 103},
      {"no width", u"<table cellpadding=\"0\">", {10, 10, 10}, TTableManager::tlFixed, 33},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    const auto resultat = Disposer(String(c.Table) + cellules + u"</table>", TRect{0, 0, 103, 300}, {doCalcSize});
    EXPECT_TRUE(resultat.Complete);
    TTableManager& g = Gestionnaire();
    EXPECT_EQ(g.CacheColWidths, c.Largeurs);
    EXPECT_EQ(g.Layout, c.Disposition);
    EXPECT_EQ(g.WidthFinal, c.Finale);
    EXPECT_EQ(g.WidthOrigine, 33);
    // Measured, an expanded table counts with its natural width.
    EXPECT_EQ(resultat.MaxX, 33);
  }
}

// The area is 102 because the two columns cost a gap of 1 each. The 20 of the second column comes
// from its two pictures side by side.
TEST_F(TableManagerHtml, PercentColumnsTakeTheirShareOfWhatTheOthersLeave) {
  // 100 available: the column without percentage keeps its 20, the 50% one takes 40 of the 80
  // left, and what remains of the area goes to it too.
  const auto resultat =
      Disposer(u"<table cellpadding=\"0\" style=\"width:100%\"><tr><td style=\"width:50%\"></td><td>" + Image10() +
                   Image10() + u"</td></tr></table>",
               TRect{0, 0, 102, 300}, {doCalcSize});
  EXPECT_TRUE(resultat.Complete);
  EXPECT_EQ(Gestionnaire().CacheColWidths, (std::vector<int32_t>{80, 20}));
  EXPECT_EQ(Gestionnaire().Layout, TTableManager::tlExpanded);
}

TEST_F(TableManagerHtml, SpanningCellsGrowTheirColumnsAndRows) {
  // A 2-column span of natural width 121 over columns of 10 and 20: a = 120 shared 40 and 80.
  ASSERT_TRUE(Disposer(u"<table cellpadding=\"0\"><tr><td colspan=\"2\" style=\"width:121px\"></td></tr>"
                       u"<tr><td style=\"width:10px\"></td><td style=\"width:20px\"></td></tr></table>",
                       TRect{0, 0, 300, 300})
                  .Complete);
  EXPECT_EQ(Gestionnaire().CacheColWidths, (std::vector<int32_t>{40, 80}));
  // The span covers the gap between its two columns as well: 40 + 1 + 80 = 121. That is why 120,
  // and not 121, is shared out.
  EXPECT_EQ(Bloc(hbTd, 0).CalcRects().at(0).Width(), 121);

  // A 2-row span 50 high over rows of 10 and 10: d = 49, shared 24 and 25 (the last row the rest).
  ASSERT_TRUE(Disposer(u"<table cellpadding=\"0\"><tr><td rowspan=\"2\" style=\"width:5px; height:50px\"></td>"
                       u"<td style=\"width:5px; height:10px\"></td></tr><tr><td style=\"width:5px; height:10px\"></td>"
                       u"</tr></table>",
                       TRect{0, 0, 300, 300})
                  .Complete);
  TTableManager& g = Gestionnaire();
  // Half of 49 is truncated to 24, and the last row takes the rest so that no pixel is lost. The
  // second row then starts at 24 + 1 = 25.
  EXPECT_EQ(g.CacheRowHeights, (std::vector<int32_t>{24, 25}));
  EXPECT_EQ(g.CacheTops, (std::vector<int32_t>{0, 25}));
  EXPECT_EQ(Bloc(hbTd, 0).CalcRects().at(0).Height(), 50);
  // The cell below the first row starts after the spanned column of 5 and its gap, at 6, and ends
  // at 25 + 25 = 50, level with the bottom of the spanning cell.
  EXPECT_EQ(Bloc(hbTd, 2).CalcRects().at(0), (TRect{6, 25, 11, 50}));
}

// The one pass replays the restarted visits: both give the same sizes on random spans, zero-width
// columns and shrunk tables included.
TEST(RepartitionEtendues, OnePassGivesWhatTheRestartsGive) {
  // A fixed seed replays the same cases on each run. The numbers are reduced with % because the
  // standard fixes the output of mt19937 but not that of its distributions.
  std::mt19937 hasard(20261214);
  size_t unePasse = 0;
  for (int essai = 0; essai < 3000; ++essai) {
    SCOPED_TRACE(essai);
    const auto colonnes = static_cast<size_t>(1 + hasard() % 8);
    std::vector<int32_t> tailles(colonnes);
    // One column in four is set to zero on purpose, as a proportional share has nothing to work
    // from there.
    for (int32_t& t : tailles) t = hasard() % 4 == 0 ? 0 : static_cast<int32_t>(hasard() % 60);
    const size_t nombre = hasard() % 12;
    std::vector<int32_t> cellules(nombre);
    std::vector<std::pair<size_t, size_t>> places(nombre);
    for (size_t i = 0; i < nombre; ++i) {
      // The braces evaluate the two draws from left to right, which keeps the sequence
      // reproducible. Spans cover 2 to 5 columns and may reach past the last one, since the start
      // is drawn without regard to the length.
      places[i] = {hasard() % colonnes, 2 + hasard() % 4};
      cellules[i] = static_cast<int32_t>(hasard() % 200);
    }
    const int32_t espace = 1 + static_cast<int32_t>(hasard() % 4);
    const bool toujours = hasard() % 5 == 0;
    // Each method gets pointers into its own copy of the cell sizes, because it may change them as
    // well as the columns. The copy must not be resized while those pointers are in use.
    const auto appliquer = [&](std::vector<int32_t>& ACellules) {
      std::vector<TCelluleEtendue> etendues;
      for (size_t i = 0; i < nombre; ++i) etendues.push_back({places[i].first, places[i].second, &ACellules[i]});
      return etendues;
    };
    std::vector<int32_t> taillesA = tailles, cellulesA = cellules;
    std::vector<int32_t> taillesB = tailles, cellulesB = cellules;
    // The version with restarts gives the result against which the other two are measured.
    RepartirParTours(taillesA, appliquer(cellulesA), espace, toujours, 1000000);
    // The single pass may decline a case by returning false, and its output is then not compared.
    // The count of cases it did play is checked at the end, so that declining too often fails the
    // test.
    if (RepartirEnUnePasse(taillesB, appliquer(cellulesB), espace, toujours)) {
      ++unePasse;
      EXPECT_EQ(taillesB, taillesA);
      EXPECT_EQ(cellulesB, cellulesA);
    }
    std::vector<int32_t> taillesC = tailles, cellulesC = cellules;
    // This call has to match the restarts in every case, including those that the single pass
    // declined.
    RepartirEtendues(taillesC, appliquer(cellulesC), espace, toujours, 1000000);
    EXPECT_EQ(taillesC, taillesA);
    EXPECT_EQ(cellulesC, cellulesA);
  }
  // Nearly every case is played in one pass.
  EXPECT_GT(unePasse, 2900u);
}

TEST_F(TableManagerHtml, CellsAreCentredVerticallyUnlessTold) {
  // The area does not start at the origin, so a position that forgot to add its offset would show
  // up.
  const TRect zone{5, 7, 395, 300};
  ASSERT_TRUE(Disposer(u"<table cellpadding=\"0\"><tr><td style=\"height:40px\"></td><td>a</td>"
                       u"<td style=\"vertical-align:top\">b</td><td style=\"vertical-align:bottom\">c</td>"
                       u"<td style=\"vertical-align:middle\">d</td></tr></table>",
                       zone)
                  .Complete);
  // The first cell sets the row height to 40, and a text of height h can then move down by at most
  // 40 - h. Centred cells take half of that, whether it is the default or asked for with "middle".
  const struct {
    StringView Texte;
    size_t Cellule;
    int32_t Descente;
  } cas[] = {{u"a", 1, (40 - h) / 2}, {u"b", 2, 0}, {u"c", 3, 40 - h}, {u"d", 4, (40 - h) / 2}};
  for (const auto& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Texte));
    // The content rectangle has the full height of the row, so the distance from its top to the
    // text is the vertical alignment alone.
    const TRect contenu = Bloc(hbTd, c.Cellule).Rects().at(1);
    EXPECT_EQ(contenu.Top, zone.Top);
    EXPECT_EQ(contenu.Height(), 40);
    EXPECT_EQ(Texte(c.Texte).Rects().at(0).Top - contenu.Top, c.Descente);
    EXPECT_EQ(Texte(c.Texte).Rects().at(0).Left, contenu.Left);
  }
}

// Right and centred cells draw the lines measured at their final width, also inside a cell of a
// table measured at several widths.
TEST_F(TableManagerHtml, AlignedCellsDrawTheLinesOfTheirFinalWidth) {
  const int32_t largeur = FBitmap.Canvas().TextWidth(u"ab");
  // Each table loses a gap of 1 from its width: 200 leaves a cell of 199, and a table inside that
  // cell leaves 198. In the last case the outer table has its natural width, so the cell is as
  // wide as its text and centring moves nothing.
  const struct {
    const char* Cas;
    String Source;
    int32_t Gauche;
  } cas[] = {
      {"right, expanded",
       u"<table cellpadding=\"0\" style=\"width:100%\"><tr><td style=\"text-align:right\">ab</td></tr></table>",
       199 - largeur},
      {"centred in a table in an expanded table",
       u"<table cellpadding=\"0\" style=\"width:100%\"><tr><td><table cellpadding=\"0\" style=\"width:100%\">"
       u"<tr><td style=\"text-align:center\">ab</td></tr></table></td></tr></table>",
       (198 - largeur) / 2},
      {"centred in a table in a table of natural width",
       u"<table cellpadding=\"0\"><tr><td><table cellpadding=\"0\" style=\"width:100%\">"
       u"<tr><td style=\"text-align:center\">ab</td></tr></table></td></tr></table>",
       0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    ASSERT_TRUE(Disposer(c.Source, TRect{0, 0, 200, 300}).Complete);
    EXPECT_EQ(Texte(u"ab").Rects().at(0).Left, c.Gauche);
  }
}

TEST_F(TableManagerHtml, TableTallerThanTheAreaEndsWithItsLastRowCut) {
  String source = u"<table cellpadding=\"0\">";
  for (const char16_t* mot : {u"un", u"deux", u"trois"})
    source += u"<tr><td style=\"height:30px\">" + String(mot) + u"</td></tr>";
  source += u"</table><p>après</p>";
  // The third row would end at 92, well below the 70 of the area.
  const TRect zone{0, 0, 200, 70};
  // Rows at 0, 31 and 62: the third passes the bottom.
  const struct {
    const char* Cas;
    TypeDrawOptions Options;
    bool TroisiemePlacee;
  } cas[] = {
      {"single page", {}, true},
      {"single page, measuring", {doCalcSize}, true},
      {"several pages", {doMultiPages}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // The source is read again for each case, so that rectangles placed by the case before cannot
    // satisfy the checks.
    FDocument.SetHTMLString(source);
    ASSERT_TRUE(FDocument.PrepareDocument());
    // One page as high as the area: the third row starts the next page.
    FDocument.SetPagesHeights({70});
    const auto resultat = FDocument.LayoutDocument(FBitmap.Canvas(), zone, c.Options);
    EXPECT_FALSE(resultat.Complete);
    EXPECT_EQ(Bloc(hbTd, 1).Rects().at(0).Top, 31);
    EXPECT_EQ(Bloc(hbTd, 1).Rects().at(0).Bottom, 61);
    const auto& troisieme = Bloc(hbTd, 2).Rects();
    // With several pages the whole third row moves on, whereas on a single page it is placed and
    // cut at the bottom edge.
    if (!c.TroisiemePlacee) {
      // A page cut before the third row: the rest is for the next page, nothing after is placed.
      EXPECT_EQ(FDocument.PageIndex(), 1);
      EXPECT_TRUE(Texte(u"après").Rects().empty());
      continue;
    }
    EXPECT_FALSE(FDocument.FullyVisible());
    // Both rectangles of the cell have to end at 70. If the content kept its full height, it would
    // stick out of the cut row.
    ASSERT_EQ(troisieme.size(), 2u);
    EXPECT_EQ(troisieme[0].Top, 62);
    EXPECT_EQ(troisieme[0].Bottom, 70);
    EXPECT_EQ(troisieme[1].Bottom, 70);
    // The paragraph after the table gets no rectangle, because the layout stops at the row that
    // was cut.
    EXPECT_TRUE(Texte(u"après").Rects().empty());
  }
}

TEST_F(TableManagerHtml, NaturalWidthsOfEmptyAndPictureCells) {
  ASSERT_TRUE(Disposer(u"<table cellpadding=\"0\"><tr><td style=\"width:37px\"></td><td>" + Image10() +
                           u"</td><td></td></tr></table>",
                       TRect{0, 0, 300, 300}, {doCalcSize})
                  .Complete);
  // The widths come from three sources: the style, the picture, and nothing at all. An empty cell
  // without a size has a natural width of 0 but still costs its gap, which is why three gaps are
  // added below.
  EXPECT_EQ(Gestionnaire().CacheColWidths, (std::vector<int32_t>{37, 10, 0}));
  // Below the table: the line spacing and twice the spacing.
  const TRect table = Bloc(hbTable).CalcRects().at(0);
  EXPECT_EQ(table.Width(), 37 + 10 + 0 + 3);
  EXPECT_EQ(table.Height(), h + 6 + 2);
}

TEST_F(TableManagerHtml, BorderedTableReferenceImage) {
  // The comparison takes in the whole bitmap, so it is given its own size and painted white before
  // the layout draws on it. The area leaves a margin of 8 on each side.
  FBitmap.SetSize(260, 150);
  FBitmap.Canvas().Brush().SetColor(clWhite);
  FBitmap.Canvas().FillRect(TRect{0, 0, 260, 150});
  const auto resultat = Disposer(
      u"<table border=\"4\" cellpadding=\"3\"><caption>Semaine A</caption>"
      u"<tr><td colspan=\"2\" style=\"background-color:#dde8ff\">lundi et mardi</td><td>mercredi</td></tr>"
      u"<tr><td rowspan=\"2\" style=\"background-color:#ffe8c0\">matin</td>"
      u"<td style=\"border:1px solid #0000ff\">8 h</td><td style=\"vertical-align:bottom\">9 h<br>9 h 30</td></tr>"
      u"<tr><td style=\"border:2px solid #c00000\">10 h</td><td style=\"text-align:right\">11 h</td></tr></table>",
      TRect{8, 8, 252, 142});
  EXPECT_TRUE(resultat.Complete);
  // The border attribute of 4 also sets the spacing, in place of the 1 seen in tables without a
  // border.
  EXPECT_EQ(Gestionnaire().GetBorderSpacing(), 4);
  EXPECT_TRUE(ComparerAvecReference(FBitmap, "table-bordee-html"));
}

TEST_F(TableManagerHtml, HostileTablesFinish) {
  // One row of 100 000 cells, then 2 000 rows each asking for 99 999 more: past the cap, the table
  // is left empty and drawn as nothing; the document is laid out whole.
  {
    // Filled in completely, this grid would have 2 001 rows of 100 000 places, about 200 million.
    String source = u"<table><tr>";
    for (int i = 0; i < 100000; ++i) source += u"<td></td>";
    source += u"</tr>";
    for (int i = 0; i < 2000; ++i) source += u"<tr><td colspan=\"99999\">x</td></tr>";
    source += u"</table>";
    const auto resultat = Disposer(source, TRect{0, 0, 400, 300});
    EXPECT_TRUE(resultat.Complete);
    EXPECT_EQ(Gestionnaire().MaxCols, 0);
    EXPECT_TRUE(Gestionnaire().Cells.empty());
    EXPECT_TRUE(Texte(u"x").Rects().empty());
  }
  // The largest lengths a text may give, thousands of times: the table's geometry stays in range.
  {
    String source = u"<table style=\"border: 1000000px solid red\"><tr>";
    for (int i = 0; i < 3000; ++i) source += u"<td colspan=\"2\" style=\"width:1000000px; height:1000000px\">x</td>";
    source += u"</tr>";
    for (int i = 0; i < 3000; ++i) source += u"<tr><td rowspan=\"3\" style=\"height:1000000px\">y</td></tr>";
    source += u"</table><table><tr>";
    for (int i = 0; i < 3000; ++i) source += u"<td style=\"width:1000000px\">z</td>";
    source += u"</tr></table>";
    // The rows are far taller than the 3000 of the area, so the layout has to report that it is
    // not complete. The point is that it comes back at all with sums of this size.
    EXPECT_FALSE(Disposer(source, TRect{0, 0, 400, 3000}).Complete);
    // The zoom multiplies lengths that are already at their largest. It is a setting of the
    // document shared by the blocks below, so it is put back to 1 afterwards.
    FDocument.SetZoomFactor(8);
    EXPECT_FALSE(Disposer(source, TRect{0, 0, 400, 3000}, {doCalcSize}).Complete);
    FDocument.SetZoomFactor(1);
  }
  // 150 tables, each in the only cell of the one around it: every cell is laid out once per width.
  {
    // The tags are left open, so the parser also has to close 150 levels by itself at the end of
    // the text.
    String source;
    for (int i = 0; i < 150; ++i) source += u"<table><tr><td>";
    source += u"fond";
    const auto debut = std::chrono::steady_clock::now();
    const auto resultat = Disposer(source, TRect{0, 0, 2000, 3000});
    // The time is printed for information and not checked, which keeps the test from depending on
    // the speed of the machine.
    const auto duree = std::chrono::steady_clock::now() - debut;
    EXPECT_TRUE(resultat.Complete);
    const TRect texte = Texte(u"fond").Rects().at(0);
    // Each level: the table's cell padding on the left (1) and nothing else before it.
    EXPECT_EQ(texte.Left, 150);
    std::printf("150 nested tables: %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(duree).count()));
  }
  // Every spanning cell wider than its two columns grown by those above it: the span step starts
  // again once for each.
  {
    // The columns start at 1 and 1. The first span of 10 leaves 9 to share, which gives 4 and 5.
    // The next leaves 10, and 4 x 10 / 9 is truncated to 4 again, so the second column takes all
    // the growth. The last span is 20 009 wide, which leaves 20 008 = 4 + 20 004.
    String source = u"<table cellpadding=\"0\"><tr><td style=\"width:1px\"></td><td style=\"width:1px\"></td></tr>";
    for (int i = 0; i < 20000; ++i)
      source += u"<tr><td colspan=\"2\" style=\"width:" + IntToStr(10 + i) + u"px\"></td></tr>";
    source += u"</table>";
    // Parsing is done here, ahead of the clock, so the time printed is that of the layout.
    Lire(source);
    const auto debut = std::chrono::steady_clock::now();
    // The area is wide enough that no column is shrunk. The result is not looked at, since the
    // test is about the widths.
    FDocument.LayoutDocument(FBitmap.Canvas(), TRect{0, 0, 400000, 3000}, {doCalcSize});
    const auto duree = std::chrono::steady_clock::now() - debut;
    // Each span grows the columns to its width less the gap; the first column stays at the 4 the
    // first share gave it (Trunc(4 x (k + 1) / k) is 4).
    EXPECT_EQ(Gestionnaire().CacheColWidths, (std::vector<int32_t>{4, 20004}));
    std::printf("20 000 spans growing their columns: %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(duree).count()));
  }
  // 30 rows of 10 cells with spans crossing each other.
  {
    String source = u"<table>";
    for (int r = 0; r < 30; ++r) {
      source += u"<tr>";
      // Column spans run from 1 to 3 and row spans from 1 to 4, in patterns that shift from row to
      // row. In row 1, cell 1 has a colspan of 3 and a rowspan of 2, for example.
      for (int c = 0; c < 10; ++c)
        source += Format(u"<td colspan=\"%d\" rowspan=\"%d\">%d</td>", {1 + (r + c) % 3, 1 + (r * c) % 4, c});
      source += u"</tr>";
    }
    source += u"</table>";
    Lire(source);
    const auto debut = std::chrono::steady_clock::now();
    const auto resultat = FDocument.LayoutDocument(FBitmap.Canvas(), TRect{0, 0, 400, 3000}, {});
    const auto duree = std::chrono::steady_clock::now() - debut;
    EXPECT_TRUE(resultat.Complete);
    // Row spans that point below the last row must be cut and must not add rows to the 30 of the
    // source.
    EXPECT_EQ(Gestionnaire().MaxRows, 30);
    std::printf("30 x 10 cells with spans: %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(duree).count()));
  }
}

}  // namespace
}  // namespace orv
