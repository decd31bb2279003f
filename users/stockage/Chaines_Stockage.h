// The texts of the conversions between the stored and the in-memory records of the users base.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ArticleInexistantPourLeGenre_S = u"Article %s inexistant pour le genre";

}  // namespace orv
