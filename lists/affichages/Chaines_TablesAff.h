// Interface texts of the console's display tables.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The group row of the users that belong to no group.
inline constexpr StringView RS_SansRubrique = u"Sans rubrique";

}  // namespace orv
