// The texts of the route operations of the distant interlocutors.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_CanalAChiffrerNonIdentifie =
    u"Le canal de communication à chiffrer n'a pas pu être identifié.";

}  // namespace orv
