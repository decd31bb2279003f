// The texts of the tree view list.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// A node dragged onto one of its own descendants, or where its target takes no node.
inline constexpr StringView RS_ParentError = u"Cette action n'est pas possible";

}  // namespace orv
