// The toolkit's side of the platform style, for the controls of platform/vcl
// that hold a platform widget: what the widget keeps of the system when its
// control leaves out some of the style's elements. Included by .cpp files of
// platform/vcl and its tests.
#pragma once

#include <QPalette>
#include <QWidget>

#include "platform/vcl/Controls.h"

namespace orv {

// The application's palette before any style was made active.
QPalette PaletteAvantStyle();

// Without seClient the widget keeps the system's background colours; with
// it, it follows the active style again. The widget keeps its control's font
// APolice whatever seFont says: the styles carry no font of their own. The
// frame is the style sheet's, whatever seBorder says.
void AppliquerElementsStyle(QWidget& AWidget, TStyleElements AElements, const TFont& APolice);

}  // namespace orv
