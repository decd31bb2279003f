// Interface texts of the version numbers.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_NumerosVersionInvalides = u"Numéros de version invalides.";

}  // namespace orv
