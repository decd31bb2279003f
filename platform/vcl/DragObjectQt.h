// The toolkit's side of a drag: the window of the image that follows the
// cursor. Included by .cpp files of platform/vcl and by its tests only.
#pragma once

#include <QWidget>

#include "platform/vcl/DragObject.h"

namespace orv {

// The window of the image that follows the cursor, while a drag shows one
// (nullptr otherwise).
QWidget* FenetreImageGlissee();

}  // namespace orv
