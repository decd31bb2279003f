// The grid panel: a panel cut into rows and columns, each of a fixed size
// (ssAbsolute), a share of what the fixed and automatic ones leave
// (ssPercent) or the size of its largest control (ssAuto). Each child sits
// in a cell, or across several, and is placed there by its alignment or its
// anchors. A child put in the panel takes the next free cell; a full grid
// grows by a row or a column (ExpandStyle). The console's list screens lay
// out their criteria in one and fit it to its content. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Panel.h"

namespace orv {

ORV_EXCEPTION(EGridPanelException, Exception);

inline constexpr char16_t RS_GrilleCelluleOccupee_DD[] = u"La cellule (%d, %d) de la grille est déjà occupée";
inline constexpr char16_t RS_GrilleTailleFixe[] =
    u"Impossible d'ajouter une ligne ou une colonne à une grille de taille fixe";

enum TSizeStyle : uint8_t { ssAbsolute, ssPercent, ssAuto };
// What a full grid does for one more control.
enum TExpandStyle : uint8_t { emAddRows, emAddColumns, emFixedSize };

class TCustomGridPanel;
class TCellCollection;

// A row or a column: its sizing and the pixels the last layout gave it.
class TCellItem {
public:
  TSizeStyle SizeStyle() const { return FSizeStyle; }
  void SetSizeStyle(TSizeStyle AValue);
  // Pixels for ssAbsolute (truncated), a share for ssPercent; unused for ssAuto.
  double Value() const { return FValue; }
  void SetValue(double AValue);
  int Size() const { return FSize; }
  // Added by the grid for a control that found no free cell.
  bool AutoAdded() const { return FAutoAdded; }

private:
  friend class TCellCollection;
  friend class TCustomGridPanel;
  explicit TCellItem(TCellCollection& ACollection) : FCollection(ACollection) {}
  TCellCollection& FCollection;
  TSizeStyle FSizeStyle = ssPercent;
  double FValue = 50;
  int FSize = 0;
  bool FAutoAdded = false;
};

// The rows or the columns of a grid panel; every change lays the grid out
// again, once for a series between BeginUpdate and EndUpdate.
class TCellCollection {
public:
  TCellCollection(const TCellCollection&) = delete;
  TCellCollection& operator=(const TCellCollection&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError out of range.
  TCellItem& Items(int AIndex) const;
  // A percent item of 50 at the end.
  TCellItem& Add();
  // Raises EListError out of range.
  void Delete(int AIndex);
  void Clear();
  void BeginUpdate() { ++FMiseAJour; }
  void EndUpdate();

private:
  friend class TCellItem;
  friend class TCustomGridPanel;
  explicit TCellCollection(TCustomGridPanel& APanel) : FPanel(APanel) {}
  void Modifie();

  TCustomGridPanel& FPanel;
  std::vector<std::unique_ptr<TCellItem>> FItems;
  int FMiseAJour = 0;
  bool FModifie = false;
};

class TControlCollection;

// A child of the grid and the cells it covers.
class TControlItem {
public:
  TControl* Control() const { return FControl; }
  int Column() const { return FColumn; }
  int Row() const { return FRow; }
  // Each of these moves the control; a cell another control holds raises
  // EGridPanelException (RS_GrilleCelluleOccupee_DD). Spans are at least 1.
  void SetColumn(int AValue) { Placer(AValue, FRow, FColumnSpan, FRowSpan); }
  void SetRow(int AValue) { Placer(FColumn, AValue, FColumnSpan, FRowSpan); }
  int ColumnSpan() const { return FColumnSpan; }
  void SetColumnSpan(int AValue) { Placer(FColumn, FRow, AValue, FRowSpan); }
  int RowSpan() const { return FRowSpan; }
  void SetRowSpan(int AValue) { Placer(FColumn, FRow, FColumnSpan, AValue); }

private:
  friend class TControlCollection;
  friend class TCustomGridPanel;
  TControlItem(TControlCollection& ACollection, TControl& AControl) : FCollection(ACollection), FControl(&AControl) {}
  void Placer(int AColumn, int ARow, int AColumnSpan, int ARowSpan);
  bool Couvre(int AColumn, int ARow) const {
    return AColumn >= FColumn && AColumn < FColumn + FColumnSpan && ARow >= FRow && ARow < FRow + FRowSpan;
  }

  TControlCollection& FCollection;
  TControl* FControl;
  int FColumn = 0, FRow = 0, FColumnSpan = 1, FRowSpan = 1;
};

// The children of a grid panel with their cells, in the order they came.
class TControlCollection {
public:
  TControlCollection(const TControlCollection&) = delete;
  TControlCollection& operator=(const TControlCollection&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError out of range.
  TControlItem& Items(int AIndex) const;
  // Puts the control in the grid (it becomes a child) at that cell, or at
  // the next free one for -1; a control already there is only moved.
  TControlItem& AddControl(TControl& AControl, int AColumn = -1, int ARow = -1);
  // Takes the control's item away (the control stays a child, unplaced).
  void RemoveControl(TControl& AControl);
  int IndexOf(const TControl& AControl) const;
  // The item covering the cell, or nullptr.
  TControlItem* ControlItems(int AColumn, int ARow) const;
  TControl* Controls(int AColumn, int ARow) const;

private:
  friend class TControlItem;
  friend class TCustomGridPanel;
  explicit TControlCollection(TCustomGridPanel& APanel) : FPanel(APanel) {}
  // Whether every cell of the rectangle is free, or held by AItem.
  bool Libre(int AColumn, int ARow, int AColumnSpan, int ARowSpan, const TControlItem* AItem) const;

  TCustomGridPanel& FPanel;
  std::vector<std::unique_ptr<TControlItem>> FItems;
  // While AddControl makes the control a child: the panel must not add it twice.
  TControl* FEnAjout = nullptr;
};

class TCustomGridPanel : public TCustomPanel {
public:
  // Two columns and two rows of 50 %.
  explicit TCustomGridPanel(TComponent* AOwner);
  ~TCustomGridPanel() override;

  TCellCollection& ColumnCollection() { return FColumns; }
  TCellCollection& RowCollection() { return FRows; }
  TControlCollection& ControlCollection() { return FControlItems; }
  TExpandStyle ExpandStyle() const { return FExpandStyle; }
  void SetExpandStyle(TExpandStyle AValue) { FExpandStyle = AValue; }

  // The cell in client coordinates, at the panel's present size; EListError
  // for a column or row out of range.
  TRect CellRect(int AColumn, int ARow);

protected:
  // Sizes the rows and columns in ARect, then places each child in its cells.
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void ControlChange(TControl& AControl, bool AInserting) override;
  void EnfantPlace(TControl&) override { Realign(); }

private:
  friend class TCellCollection;
  friend class TControlCollection;
  friend class TControlItem;
  // The sizes of the rows and columns in ARect, and where the grid starts.
  void Dimensionner(const TRect& ARect);
  // The sizes of one axis in AEtendue pixels.
  void Repartir(TCellCollection& ACellules, int AEtendue, bool AColonnes);
  // The largest control covering that column (or row), margins included.
  int TailleAuto(int AIndex, bool AColonne) const;
  // A free cell, in rows (or in columns with emAddColumns), after growing
  // the grid when it is full.
  void CelluleLibre(int& AColumn, int& ARow);
  void PlacerDansCellule(TControl& AControl, TRect ACellule);

  TCellCollection FColumns{*this};
  TCellCollection FRows{*this};
  TControlCollection FControlItems{*this};
  TExpandStyle FExpandStyle = emAddRows;
  TPoint FOrigine{};
  std::vector<int> FBordsX, FBordsY;
};

class TGridPanel : public TCustomGridPanel {
public:
  using TCustomGridPanel::TCustomGridPanel;
};

}  // namespace orv
