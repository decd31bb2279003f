// The texts of the transactions of a stored base.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TransactionBaseDistante =
    u"Il est impossible de démarrer une transaction sur une base distante.";

}  // namespace orv
