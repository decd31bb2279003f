// The texts of the network events display.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_Diagnostiquer = u"Diagnostiquer ...";

}  // namespace orv
