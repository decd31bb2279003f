// The bars of the charts: flat or with a colour gradient, with an optional
// darker outline, inset in their slot. Drawn on any canvas (screen buffer,
// printer, recording); the pen and brush are left as the bar set them.
#pragma once

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"

namespace orv {

class TGraphValue;

// One-pixel lines from a lighter form of the colour towards a darker one, top
// to bottom (AVertical) or left to right; nothing for an empty rectangle.
void DrawGradientRect(TCanvas& ACanvas, const TRect& ARect, TColor AColor, bool AVertical, bool ADarkPerimeter);
// The bar in ARect, inset by AHInset on each side (when the bar stays wider
// than twice it) and by AVInset likewise; answers the rectangle painted.
TRect DrawBarRect(TCanvas& ACanvas, const TRect& ARect, TColor AColor, int AHInset, int AVInset, bool AGradient,
                  bool AVertical, bool ADarkPerimeter);
// The value's bar: its ValRect in its ValColor.
TRect DrawValueBar(TCanvas& ACanvas, const TGraphValue& AValue, int AHInset, int AVInset, bool AGradient,
                   bool AVertical, bool ADarkPerimeter);

}  // namespace orv
