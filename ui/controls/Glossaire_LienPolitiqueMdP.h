// The caption of the security link of the password screens.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ConsulterNotrePolitique = u"Comment renforcer la sécurité de mon compte ?";

}  // namespace orv
