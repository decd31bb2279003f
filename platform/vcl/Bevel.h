// The bevel: a sunken or raised box, frame or one-side line drawn in the
// button shadow and highlight colours, used as a separator between parts of
// a window. It holds nothing and takes no input. GUI thread only.
#pragma once

#include <cstdint>

#include "platform/vcl/Controls.h"

namespace orv {

// What is drawn: a box, a double (etched) frame, a two-pixel line along one
// side, or nothing (a spacer that only takes room).
enum TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
// Sunken (shadow above and to the left) or raised.
enum TBevelStyle : uint8_t { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
public:
  explicit TBevel(TComponent* AOwner);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape AValue);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle AValue);

protected:
  void Paint() override;

private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

}  // namespace orv
