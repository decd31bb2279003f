// The texts of a report's run: its progress and the page header.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_InterruptionImpression = u"Interruption impression utilisateur";
inline constexpr StringView RS_CreationArchives = u"Création des archives...";

}  // namespace orv
