// The texts of the skinned popup menu: its search entry and the window that
// searches the menu's commands.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_SearchItem = u"Chercher dans ce menu...";
inline constexpr StringView RS_FindMenuItem = u"Chercher dans ce menu";
inline constexpr StringView RS_Validate = u"Validez avec la touche \"Entrée\"";

}  // namespace orv
