// Where a tool window opens (the HTML viewer's debugger, the developer tools): where it stood last
// time, or, when nothing was kept, centred on the main window at a standard size. GUI thread only.
#pragma once

#include "platform/rtl/Types.h"

namespace orv {

class TKBCustomForm;

// A kept rectangle (any width or height other than 0, in screen pixels) gives the window its size
// and opens it at the rectangle's corner, kept in its monitor's work area; otherwise the window is
// centred on the main window, 800 x 600 pixels at 96 DPI scaled to the screen.
void PlacerFenetreOutil(const TRect& ARect, TKBCustomForm& AFiche);

}  // namespace orv
