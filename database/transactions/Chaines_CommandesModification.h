// The texts of the modification commands and of their replay.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_CommandeSousTransaction =
    u"Tentative de modification de la base pendant une transaction.";

}  // namespace orv
