// The texts the executable writes on its error output before any window exists.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_RoleNonDisponible = u"Rôle non disponible";
inline constexpr StringView RS_ExceptionInconnue = u"Exception inconnue";

}  // namespace orv
