// The name the windows' application goes by on the desktop: the name the window manager and the
// task bar group its windows under. The windows' own titles are left as they are. GUI thread only,
// while the windows' application exists.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Nothing without the windows' application.
void DefinirNomApplicationAffiche(StringView ANom);
// Empty without the windows' application.
String NomApplicationAffiche();

}  // namespace orv
