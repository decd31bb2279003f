// The flow panel: a panel that places its children one after the other in
// their order, along rows or columns in one of eight directions, starting a
// new row (or column) when the next child would cross the edge (AutoWrap).
// With AutoSize it takes the size of what it holds. The console's skinned
// flow panel lines up the buttons of a toolbar-like strip with it. GUI
// thread only.
#pragma once

#include <cstdint>

#include "platform/vcl/Panel.h"

namespace orv {

// The first two words: the direction along a row (or column); the last two:
// where the next row (or column) goes.
enum TFlowStyle : uint8_t {
  fsLeftRightTopBottom,
  fsRightLeftTopBottom,
  fsLeftRightBottomTop,
  fsRightLeftBottomTop,
  fsTopBottomLeftRight,
  fsBottomTopLeftRight,
  fsTopBottomRightLeft,
  fsBottomTopRightLeft
};

class TCustomFlowPanel : public TCustomPanel {
public:
  explicit TCustomFlowPanel(TComponent* AOwner);

  TFlowStyle FlowStyle() const { return FFlowStyle; }
  void SetFlowStyle(TFlowStyle AValue);
  // True by default.
  bool AutoWrap() const { return FAutoWrap; }
  void SetAutoWrap(bool AValue);

protected:
  // Every visible child, in child order, whatever its alignment.
  void AlignControls(TControl* AControl, TRect& ARect) override;
  // What the children cover plus the frame; across the wrapping direction
  // only when AutoWrap (the other side gives the room to wrap in).
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  void EnfantPlace(TControl&) override { Realign(); }

private:
  TFlowStyle FFlowStyle = fsLeftRightTopBottom;
  bool FAutoWrap = true;
};

class TFlowPanel : public TCustomFlowPanel {
public:
  using TCustomFlowPanel::TCustomFlowPanel;
};

}  // namespace orv
