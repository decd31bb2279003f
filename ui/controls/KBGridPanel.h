// The console's grid panel: the platform's grid panel skinned as the console's panels are, on the
// theme's background colour, which can frame each control's cell (DrawBorders; neighbouring
// frames share their line). GUI thread only.
#pragma once

#include "platform/vcl/GridPanel.h"
#include "ui/controls/PanneauSkinne.h"

namespace orv {

class TKBCustomGridPanel : public TPanneauSkinne<TCustomGridPanel> {
public:
  explicit TKBCustomGridPanel(TComponent* AOwner);

  bool DrawBorders() const { return FDrawBorders; }
  void SetDrawBorders(bool AValue);

  // The widths of the columns and the heights of the rows the item spans (within the grid);
  // (0, 0) for none.
  TPoint TailleCellules(const TControlItem* AItem);
  // The item's cells in client coordinates, one pixel left and up past the first column and row
  // (so neighbours share their frame line); empty for none, or for a column or row of value 0.
  TRect RectangleCellule(const TControlItem* AItem);

protected:
  // The frames of the cells with DrawBorders, over the platform's painting.
  void Paint() override;

private:
  bool FDrawBorders = false;
};

class TKBGridPanel : public TKBCustomGridPanel {
public:
  using TKBCustomGridPanel::TKBCustomGridPanel;
};

}  // namespace orv
