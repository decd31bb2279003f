// The texts of the communication service: why the opening of a channel failed.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_DelaiOuvertureCanalDepasse =
    u"Le délai maximal pour l'ouverture du canal de communication est dépassé.";
inline constexpr StringView RS_EchecOuvertureCanal = u"Échec de l'ouverture du canal de communication.";

}  // namespace orv
