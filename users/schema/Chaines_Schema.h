// The texts of the users base's tables that reach the user.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// A fixed administrators profile set on a profiles table that does not allow one.
inline constexpr StringView RS_AppelFonctionInterditeContexte = u"Appel de cette fonction interdite dans ce contexte";

}  // namespace orv
