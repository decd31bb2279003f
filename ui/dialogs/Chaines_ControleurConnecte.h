// The texts of the guard run before a change of the users base.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ControleurDesactive = u"Le controleur est désactivé";
inline constexpr StringView RS_TitreModificationImpossibleControleur = u"Modification impossible !";

}  // namespace orv
