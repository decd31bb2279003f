// Opening a path or an address with the desktop's chosen application.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Nothing for a blank text, nor for one that starts with "-" (the opener
// would read it as an option). Otherwise the text is opened as it is; when
// that fails, "http://" followed by the text is tried once, and a second
// failure is not reported.
void OuvrirLien(StringView ATexte);

}  // namespace orv
