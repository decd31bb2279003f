// Opening a path or an address with the desktop's chosen application.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Nothing for a blank text, nor for one that starts with "-" (the opener
// would read it as an option). Otherwise the text is opened as it is; when
// that fails, "http://" followed by the text is tried once, and a second
// failure is not reported.
void OuvrirLien(StringView ATexte);

// The address OuvrirLienFiltre would hand to the desktop opener for ATexte;
// empty when it opens nothing.
String AdresseLienOuvrable(StringView ATexte);

// For an address that came with a text the console shows (a link of a
// caption, of a message): only the schemes "http", "https" and "mailto" are
// opened; a text without scheme is opened as "http://" followed by it, and
// any other scheme ("file:", "javascript:", a program's own) opens nothing,
// so that a shown text cannot start a program. Blanks at both ends are
// ignored. Whether the desktop opener reported success.
bool OuvrirLienFiltre(StringView ATexte);

}  // namespace orv
