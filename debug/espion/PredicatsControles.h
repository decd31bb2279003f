// What the structure spy tells of a control beyond its own properties:
// whether it is on the screen, whether its window agrees with it, whether its
// parent hides part of it, its class chain, whether a container holds a
// single client-aligned child. GUI thread only.
#pragma once

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class TControl;
class TWinControl;

// A windowed control: its window exists and is shown; another control: its
// parent's window exists and is shown.
bool EstAfficheALEcran(const TControl& AControle);
// The window exists and disagrees with the control on Visible, or (but for a
// form) on Enabled.
bool EtatsControleEtFenetreDesynchronises(const TControl& AControle);
// The client area of a shown windowed control in screen coordinates, as
// large as its scrolled range where a scroll bar shows; false (and an empty
// rectangle) when its window is not shown.
bool RectVisibleEcran(const TWinControl& AControle, TRect& ARect);
// A visible control whose parent shows only part of it.
bool EstMasqueParParent(const TControl& AControle);
// "TKBButton > TButton > TWinControl" up to, not including, the class named
// AClasseArret; the class name alone when the control's own class bears it.
String DescriptionClasseControle(const TControl& AControle, StringView AClasseArret);
// A windowed control with exactly one child, aligned alClient.
bool SeulFilsAlClient(const TWinControl& AControle);

}  // namespace orv
