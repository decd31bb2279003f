// The two passes of a table: the measuring pass sizes the columns and rows and gives every cell its
// rectangles; the drawing pass paints the caption, the cells' backgrounds and contents, the frame
// and the grid lines. Both stop at the first row that passes the bottom of the area.
#include <algorithm>

#include "platform/vcl/Canvas.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/RepartitionEtendues.h"
#include "ui/html/TableManager.h"

namespace orv {
namespace {

TRect Deplace(const TRect& ARect, int32_t ADx, int32_t ADy) {
  return TRect{ARect.Left + ADx, ARect.Top + ADy, ARect.Right + ADx, ARect.Bottom + ADy};
}

}  // namespace

// Compares with the area of the last LayoutTable. The height is ignored because the column widths
// are computed from the width alone.
bool TTableManager::AreaWidthChanged(const TRect& AArea) const { return AArea.Width() != FLastContextArea.Width(); }

// Neither pass adds this room itself: both leave the position at the end of the rows they placed.
void TTableManager::AdvanceAfterTable(TPoint& APosition) const {
  APosition.Y += Document().LineSpacingPx() + 2 * GetBorderSpacing() + Table->GetMarginBottom();
}

// Looks at the table's direct children and stops at the first caption; a second one is ignored.
THtmlBlock* TTableManager::Caption() const {
  for (const auto& enfant : Table->FChildNodes)
    if (auto* bloc = dynamic_cast<THtmlBlock*>(enfant.get()); bloc != nullptr && bloc->BlockType() == hbCaption)
      return bloc;
  return nullptr;
}

// Measures each cell, fits the columns to the area, lays out the caption, then computes the row
// heights and tops and places the rows. False means that the table has no room or that some rows
// did not fit.
bool TTableManager::LayoutTable(const TRect& AArea, TPoint& APosition) {
  THtmlDocument& document = Document();
  const int32_t espace = GetBorderSpacing();
  // Stored before any early return, since AreaWidthChanged and the caption's shift in DrawTable
  // refer to the last area measured.
  FLastContextArea = AArea;
  if (Vide()) {
    TableSize = TSize{};
    WidthOrigine = WidthFinal = 0;
    APosition = TPoint{AArea.Left, AArea.Top};
    return true;
  }
  // One spacing per column is set aside before the widths are shared out, then added back to the
  // totals: an area of 500 with 3 columns and a spacing of 2 leaves 494. The 64-bit product avoids
  // overflow.
  const int64_t ecarts = static_cast<int64_t>(espace) * MaxCols;
  TableSize = TSize{BornerGeometrieTable(AArea.Width() - ecarts), AArea.Height() - espace};
  // Stays 0 if the measuring gives up below, which makes DrawTable refuse to draw.
  WidthFinal = 0;
  if (TableSize.cx <= 0 || TableSize.cy < document.FLineSize) return false;
  for (size_t r = 0; r < Cells.size(); ++r)
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      TypeCellSizes& cellule = Cells[r][c];
      // OrigSize keeps the measured size of the content, which DessinerCellule needs to align it
      // vertically; FinalSize starts equal and is what later steps enlarge.
      cellule.OrigSize = cellule.FinalSize =
          MeasureCell(TableSize.cx, static_cast<int32_t>(r), static_cast<int32_t>(c), false);
    }
  Layout = tlFixed;
  WidthOrigine = WidthFinal = ComputeColumnWidths(false);
  if (WidthOrigine == 0) return false;
  // A total equal to the room available leaves the columns as measured.
  if (TableSize.cx < WidthOrigine)
    ShrinkColumns();
  else if (TableSize.cx > WidthOrigine)
    ExpandColumns();
  WidthFinal = BornerGeometrieTable(ComputeColumnWidths(true) + ecarts);
  WidthOrigine = BornerGeometrieTable(WidthOrigine + ecarts);

  APosition = TPoint{AArea.Left, AArea.Top};
  CaptionCalcRect = TRect{};
  if (THtmlBlock* legende = Caption()) {
    // The caption is held to the table's final width, so it can be laid out only once the columns
    // are settled.
    const TRect zone{AArea.Left, AArea.Top, AArea.Left + WidthFinal, AArea.Bottom};
    int32_t maxX = zone.Left;
    document.LayoutNode(*legende, zone, APosition, maxX, false);
    CaptionCalcRect = zone;
    CaptionCalcRect.Bottom = APosition.Y + document.CurrentLineHeight();
  }
  // The caption has moved the position down; the rows are placed relative to this point.
  const int32_t haut = APosition.Y;
  Canvas->Pen().SetWidth(Table->RealDPISize(1));
  Canvas->Brush().SetStyle(bsSolid);
  ComputeRowHeights();

  // The rows in the order of the table: one without cells keeps the room of its height.
  // Clears what an earlier pass placed: the drawing places only the rows this one reached.
  for (const auto& ligne : Cells)
    for (const auto& cellule : ligne)
      if (cellule.Block != nullptr) cellule.Block->FCalcRects.clear();
  CacheTops.assign(Cells.size(), 0);
  int64_t decalage = 0;
  // g counts the rows that have cells, the ones Cells holds, while the loop goes through every row
  // of the table.
  size_t g = 0;
  for (const auto& enfant : Table->FChildNodes) {
    const auto* ligne = dynamic_cast<const THtmlBlock*>(enfant.get());
    if (ligne == nullptr || ligne->BlockType() != hbTr) continue;
    const int32_t hauteur = ligne->RealSize(ligne->FHeight);
    if (ligne->FChildNodes.empty()) {
      if (ligne->FHeight > 0) decalage = BornerGeometrieTable(decalage + hauteur + espace);
      continue;
    }
    if (g >= Cells.size()) break;
    CacheTops[g] = static_cast<int32_t>(decalage);
    // A height set on the row can only enlarge it. Cells that span rows keep their own height,
    // which is not tied to this row alone.
    if (hauteur > CacheRowHeights[g]) {
      CacheRowHeights[g] = hauteur;
      for (auto& cellule : Cells[g])
        if (cellule.Block != nullptr && cellule.Block->FRowSpan <= 0)
          cellule.FinalSize.cy = std::max(cellule.FinalSize.cy, hauteur);
    }
    // With a spacing of 2, rows of 20 and 30 get the tops 0 and 22, and a third row would start at
    // 54.
    decalage = BornerGeometrieTable(decalage + CacheRowHeights[g] + espace);
    ++g;
  }
  int32_t y = haut;
  const bool complet = PlacerLignes(AArea, haut, false, y);
  APosition.Y = y;
  return complet;
}

// Shared by both passes: measuring computes each cell's rectangles relative to the table, drawing
// reuses them at the current area and paints. AY comes back as the bottom of the last row placed,
// or the top of the row that stopped a multi-page table.
bool TTableManager::PlacerLignes(const TRect& AArea, int32_t ATop, bool ADessiner, int32_t& AY) {
  THtmlDocument& document = Document();
  bool complet = true;
  for (size_t r = 0; r < Cells.size(); ++r) {
    AY = ATop + CacheTops[r];
    int32_t hauteur = CacheRowHeights[r];
    // While measuring, a cell spanning several rows counts with its whole height in the overflow
    // test; drawing tests the row's height alone.
    if (!ADessiner)
      for (const auto& cellule : Cells[r])
        if (cellule.Block != nullptr) hauteur = std::max(hauteur, cellule.FinalSize.cy);
    bool coupee = false;
    if (document.CheckOverflow(AY, AY + hauteur, AArea)) {
      complet = false;
      // With multiple pages a row is never cut: it is left out whole. A row starting below the
      // area is left out in either mode.
      if (document.FDrawOptions.Contient(doMultiPages) || AY > AArea.Bottom) break;
      // Single page: the row is still drawn, cut at the bottom of the area.
      AY = AArea.Bottom;
      coupee = true;
    } else {
      AY += hauteur;
    }
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      TypeCellSizes& cellule = Cells[r][c];
      THtmlBlock* bloc = cellule.Block;
      if (bloc == nullptr) continue;
      if (!ADessiner) {
        const int32_t gauche = c < CacheLefts.size() ? CacheLefts[c] : 0;
        TRect rect{gauche, CacheTops[r], gauche + cellule.FinalSize.cx, CacheTops[r] + cellule.FinalSize.cy};
        // These rectangles are relative to ATop, so the area's bottom is converted before cutting.
        if (coupee) rect.Bottom = std::min(rect.Bottom, AArea.Bottom - ATop);
        const int32_t base = rect.Width();
        TRect contenu{rect.Left + bloc->GetPaddingLeft(base), rect.Top + bloc->GetPaddingTop(),
                      rect.Right - bloc->GetPaddingRight(base), rect.Bottom};
        // A cut cell gives up its bottom padding, so its content runs down to the cut.
        if (!coupee) contenu.Bottom -= bloc->GetPaddingBottom();
        // The order is relied on below and when drawing: first the whole cell, then its content
        // without the paddings.
        bloc->FCalcRects = {rect, contenu};
      }
      // While drawing, a cell without both rectangles was not reached by the measuring pass and is
      // skipped.
      if (bloc->FCalcRects.size() < 2) continue;
      bloc->FRects = {Deplace(bloc->FCalcRects[0], AArea.Left, ATop), Deplace(bloc->FCalcRects[1], AArea.Left, ATop)};
      if (ADessiner) DessinerCellule(*bloc, cellule);
    }
    if (coupee) break;
  }
  return complet;
}

// Needs the rectangles PlacerLignes has just set: the content is aligned vertically inside them,
// then laid out by the document.
void TTableManager::DessinerCellule(THtmlBlock& ACell, const TypeCellSizes& ASizes) {
  THtmlDocument& document = Document();
  const TRect contenu = ACell.FRects[1];
  if (contenu.Width() <= 0) return;
  document.ApplyNodeStyle(ACell);
  Canvas->FillRect(contenu);
  int32_t descente = 0;
  // A cell of 60 holding a content of 20 starts it 20 lower when centred, which is also the
  // default. Bottom alignment uses the content rectangle's height, so the paddings are already
  // taken off.
  switch (ACell.FVAlign) {
    case vaInherit:
    case vaAlignCenter: descente = (ASizes.FinalSize.cy - ASizes.OrigSize.cy) / 2; break;
    case vaAlignBottom: descente = contenu.Height() - ASizes.OrigSize.cy; break;
    default: break;
  }
  // Content taller than its cell gives a negative shift, raised to 0 so that the text starts at
  // the top.
  TPoint plume{contenu.Left, contenu.Top + std::max(descente, 0)};
  int32_t maxX = contenu.Left;
  if (ACell.HasExplicitHAlign()) ACell.StartLinesInfo();
  try {
    document.LayoutChildren(ACell, contenu, plume, maxX);
  } catch (...) {
    // The line state belongs to the document and is shared by all cells: it is reset on failure
    // too, so that a half-built line does not carry over.
    document.ResetLine();
    throw;
  }
  document.ResetLine();
}

// Requires an earlier LayoutTable, whose widths, row tops and cell rectangles it reuses without
// measuring again.
bool TTableManager::DrawTable(const TRect& AArea, TPoint& APosition) {
  THtmlDocument& document = Document();
  if (Vide()) {
    APosition = TPoint{AArea.Left, AArea.Top};
    return true;
  }
  if (WidthFinal < 1 || TableSize.cy < 1) return false;
  APosition = TPoint{AArea.Left, AArea.Top};
  if (THtmlBlock* legende = Caption(); legende != nullptr && CaptionCalcRect.Right > CaptionCalcRect.Left) {
    // Measured where the area was then; drawn where it is now.
    const TRect zone = Deplace(CaptionCalcRect, AArea.Left - FLastContextArea.Left, AArea.Top - FLastContextArea.Top);
    int32_t maxX = zone.Left;
    document.LayoutNode(*legende, zone, APosition, maxX, false);
  }
  const int32_t haut = APosition.Y;
  Canvas->Pen().SetWidth(Table->RealDPISize(1));
  Canvas->Brush().SetStyle(bsSolid);
  int32_t y = haut;
  const bool complet = PlacerLignes(AArea, haut, true, y);
  // Comes after the cells, whose background fills could otherwise cover the lines.
  DessinerGrille(AArea, haut, y);
  APosition.Y = y;
  return complet;
}

void TTableManager::DessinerGrille(const TRect& AArea, int32_t ATop, int32_t AY) {
  const int32_t espace = GetBorderSpacing();
  // At least 1, so the frame stands outside the cells at its top and sides even without spacing.
  const int32_t demi = std::max(1, espace / 2);
  const auto agrandi = [](const TRect& AR, int32_t AD) {
    return TRect{AR.Left - AD, AR.Top - AD, AR.Right + AD, AR.Bottom + AD};
  };
  if (Table->HasBorders()) {
    TRect cadre = agrandi(TRect{AArea.Left, ATop, AArea.Left + WidthFinal, AY}, demi);
    cadre.Bottom -= espace;
    Table->FDrawBorderRect = cadre;
    Table->DessinerBorduresSur(cadre);
    // Growing each cell by half the spacing makes neighbouring lines meet: with a spacing of 4, a
    // row from 0 to 20 and the next starting at 24 both have their line at 22.
    for (const auto& ligne : Cells)
      for (const auto& cellule : ligne)
        if (cellule.Block != nullptr && !cellule.Block->FRects.empty() && cellule.Block->FRects[0].Width() > 0 &&
            cellule.Block->FRects[0].Height() > 0)
          Table->DessinerBorduresSur(agrandi(cellule.Block->FRects[0], espace / 2));
  }
  // A cell's own borders, on its rectangle; with an even spacing above 1, one pixel narrower and lower
  // when the cell spans no rows.
  const bool pair = espace > 1 && espace % 2 == 0;
  // Drawn after the table's grid, so a cell's own borders come out on top of it.
  for (const auto& ligne : Cells)
    for (const auto& cellule : ligne) {
      THtmlBlock* bloc = cellule.Block;
      if (bloc == nullptr || bloc->FRects.empty() || !bloc->HasBorders()) continue;
      TRect rect = bloc->FRects[0];
      if (pair && bloc->FRowSpan <= 0) {
        --rect.Right;
        --rect.Bottom;
      }
      bloc->DessinerBorduresSur(rect);
    }
}

}  // namespace orv
