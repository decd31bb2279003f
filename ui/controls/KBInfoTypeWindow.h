// The small tip an edit shows next to itself (what the field expects, a
// spelling suggestion): a white hint window owned by the edit, placed at a
// point of the edit's choosing and kept, when it would pass the edit's
// right side, above or below that point. GUI thread only.
#pragma once

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/HintWindow.h"

namespace orv {

class TInfoTipWindow : public THintWindow {
public:
  // Owned by AEdit, which it belongs to.
  explicit TInfoTipWindow(TWinControl* AEdit);

  // Shows AText with its top-left corner at APoint (screen coordinates),
  // wrapped at 250 pixels. When it would pass ARect's right side it moves up
  // above the point, when ARect's top leaves room there, else down by its
  // current height.
  void DisplayHint(StringView AText, const TRect& ARect, TPoint APoint);

  TWinControl* FControl;
};

}  // namespace orv
