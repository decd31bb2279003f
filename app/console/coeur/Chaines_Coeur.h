// The texts the executable writes on its error output before any window exists.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_RoleNonDisponible = u"Rôle non disponible";
inline constexpr StringView RS_ExceptionInconnue = u"Exception inconnue";
inline constexpr StringView RS_InstanceUniqueUneFois =
    u"Cette application ne peut être lancée qu'une seule fois sur ce poste.";
inline constexpr StringView RS_InstanceUniquePlusieursFois =
    u"Cette application ne peut être lancée que %d fois sur ce poste.";

}  // namespace orv
