// The platform's own texts of the standard dialog buttons, translated with
// the platform's other resource strings.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView SYesButton = u"&Oui";
inline constexpr StringView SNoButton = u"&Non";
inline constexpr StringView SCloseButton = u"&Fermer";

}  // namespace orv
