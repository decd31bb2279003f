// The manager that lays out and draws a table block of the HTML engine: the grid of its rows and
// cells (spans resolved, empty columns dropped), the cells measured by the document, the column
// widths (natural, shrunk to the area, spread over an explicit or percent width), the row heights,
// and the passes that place and paint the cells, their backgrounds and the grid lines. A table
// creates it on its first layout and owns it; the document's table routine drives it. GUI thread
// only.
//
// The grid is built once, from the table's rows as they are then. Tables come from the documents
// shown (outside input): a grid that would pass kCellulesMaxTable cells is left empty (the table
// draws nothing); the steps that spread spanning cells over their columns or rows replay their
// restarts in one pass (RepartitionEtendues.h), and when they must restart for real they stop
// after a number of rounds no real table needs; a cell holding tables is laid out once per width
// in a layout of the document, so nested tables cost work linear in their depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/Types.h"

namespace orv {

class TCanvas;
class THtmlBlock;
class THtmlDocument;

// Cells one table's grid may hold, the cells its spans cover included.
inline constexpr size_t kCellulesMaxTable = 1000000;

class TTableManager {
public:
  // How the column widths were settled: shrunk to the area, spread over an explicit or percent
  // width, or kept at their natural size.
  enum TypeTableLayout : uint8_t { tlCollapsed, tlExpanded, tlFixed };

  // One place of the grid: the natural size of the cell, the size it is given, and the cell (nil
  // for a place covered by a span or missing from a short row).
  struct TypeCellSizes {
    TSize OrigSize;
    TSize FinalSize;
    THtmlBlock* Block = nullptr;
  };

  // Builds the grid of the table's rows; the table outlives its manager.
  explicit TTableManager(THtmlBlock& ATable);
  ~TTableManager();
  TTableManager(const TTableManager&) = delete;
  TTableManager& operator=(const TTableManager&) = delete;

  // The measuring pass in AArea from APosition: sizes and places every cell. Whether the whole
  // table fitted; false also for an area narrower than the spacing or lower than a line.
  bool LayoutTable(const TRect& AArea, TPoint& APosition);
  // Without a cell (none written, or past the cap on cells) the table is
  // nothing: laid out and drawn without room, the document goes on after it.
  bool Vide() const { return Cells.empty(); }
  // The drawing pass: the caption, the cells' backgrounds and contents, the frame and grid lines.
  // Whether every row was drawn.
  bool DrawTable(const TRect& AArea, TPoint& APosition);
  // The area's width is not the one last measured: the document measures again before drawing.
  bool AreaWidthChanged(const TRect& AArea) const;
  // Below the table: the document's line spacing, twice the spacing and the table's bottom margin.
  void AdvanceAfterTable(TPoint& APosition) const;
  // Between columns and rows and around the table: the table's widest border, at least 1.
  int32_t GetBorderSpacing() const;

  // The fields, in the order the engine describes the manager.
  TRect FLastContextArea;
  std::vector<std::vector<TypeCellSizes>> Cells;
  int32_t MaxCols = 0;
  int32_t MaxRows = 0;
  std::vector<int32_t> ColFixedWidth;
  std::vector<int32_t> ColPerCentWidth;
  std::vector<int32_t> CellWPaddings;
  TypeTableLayout Layout = tlFixed;
  int32_t SizePxColCnt = 0;
  int32_t SizePerCentColCnt = 0;
  int32_t NoSizeDefinedColCnt = 0;
  int32_t ReservedWidth = 0;
  THtmlBlock* Table = nullptr;
  TCanvas* Canvas = nullptr;
  TSize TableSize;
  int32_t WidthOrigine = 0;
  int32_t WidthFinal = 0;
  TRect CaptionCalcRect;
  std::vector<int32_t> CacheColWidths;
  std::vector<int32_t> CacheRowHeights;
  std::vector<int32_t> CacheTops;
  std::vector<int32_t> CacheLefts;

private:
  friend struct SondeTableManager;

  THtmlDocument& Document() const;
  void BuildGrid();
  // The grid of each row as the row's children give it, column spans inserted; false past the cap.
  bool PoserColonnes(const std::vector<THtmlBlock*>& ALignes, size_t& ATotal);
  bool PoserLignes(size_t& ATotal);
  void SupprimerColonnesVides();
  void BornerEtendues();
  void ContraintesColonnes();
  void MettreMaxColsAJour();

  // The size the cell's content takes at AWidth; ALayout: the pass whose widths are final.
  TSize MeasureCell(int32_t AWidth, int32_t ARow, int32_t ACol, bool ALayout);
  TSize MesurerCellule(int32_t AWidth, int32_t ARow, int32_t ACol, bool ALayout);
  int32_t ComputeColumnWidths(bool AUseFinal);
  void ShrinkColumns();
  void ExpandColumns();
  void ComputeRowHeights();
  // The pass's rows placed from ATop: the cells' rectangles, drawn when ADessiner. Whether every
  // row fitted; AY the position reached.
  bool PlacerLignes(const TRect& AArea, int32_t ATop, bool ADessiner, int32_t& AY);
  void DessinerCellule(THtmlBlock& ACell, const TypeCellSizes& ASizes);
  void DessinerGrille(const TRect& AArea, int32_t ATop, int32_t AY);
  THtmlBlock* Caption() const;

  // The rounds after which a restarted span step stops: more than any table that settles needs.
  size_t ToursMax() const;

  // The cells holding tables, measured in this layout of the document, by row, column, width and
  // pass: such a cell is laid out once per width, not once per measure of every enclosing table.
  struct TMesures;
  std::unique_ptr<TMesures> FMesures;
};

}  // namespace orv
