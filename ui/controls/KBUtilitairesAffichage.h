// Two measures the message boxes and the wait windows take before they
// place their texts: the width of a text in a font on the screen, and the
// rectangle a control covers on the screen. GUI thread only.
#pragma once

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class TControl;
class TFont;

// A class without instances: the text-sizing helpers of the dialogs.
class TKBRetaillageObjet {
public:
  TKBRetaillageObjet() = delete;

  // The width in pixels of ATexte on one line in AFont, measured on the
  // screen's canvas; the canvas gets its own font back, also when measuring
  // raises.
  static int LargeurTexteSelonPolice(const TFont& AFont, StringView ATexte);
};

// The control's bounds in screen coordinates when it has a parent; its
// bounds as they are without one.
TRect RectangleEcranControle(const TControl& AControle);

}  // namespace orv
