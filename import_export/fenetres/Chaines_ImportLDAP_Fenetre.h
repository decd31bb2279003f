// The texts of the directory import window that its settings helpers give.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_SelectionMultipleClasses = u"-- Sélection multiple --";

}  // namespace orv
