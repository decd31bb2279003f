// The texts of the selection lists.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_SelectionNonSupprimable = u"La sélection ne peut pas être supprimée.";
inline constexpr StringView RS_SuppressionImpossible = u"Suppression impossible !";

}  // namespace orv
