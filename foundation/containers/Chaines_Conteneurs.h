// Interface texts of the console's own containers.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ErreurInitialisation = u"Initialisation manquante";
inline constexpr StringView RS_ErreurNonReaffectable = u"Réaffectation double non autorisée";

}  // namespace orv
