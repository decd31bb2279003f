// The texts of the skinned controls' layer: the outline drawn over a control
// being designed.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ContourNomClasse_SS = u"%s: %s";
inline constexpr StringView RS_ContourLimites_DDDD = u", Left: %d, Top: %d, Width: %d, Height: %d";

}  // namespace orv
