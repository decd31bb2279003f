// What the window system says of the controls' windows, as the developer
// tools compare it with what the controls believe: the console's window under
// a point of the screen, and whether a control's own window is shown and
// takes input. GUI thread only.
#pragma once

#include "platform/rtl/Types.h"

namespace orv {

class TControl;
class TWinControl;

// The deepest windowed control of the console whose window lies under the
// screen point APoint; nullptr over another program's window or the desktop.
TWinControl* FindVCLWindow(TPoint APoint);
// Whether the control's window is shown on the screen (it and its parents).
bool IsWindowVisible(const TControl& AControle);
// Whether the control's own window takes input (its parents aside).
bool IsWindowEnabled(const TControl& AControle);
// The windows (widgets) the process has now, and the most it had at one of
// these counts.
int NombreFenetresVivantes();
int PicFenetresVivantes();

}  // namespace orv
