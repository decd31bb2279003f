// The texts of the skinned inputs: the notices shown beside a field when a
// key is refused.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ReadOnly = u"Ce champ ne peut pas être modifié";
inline constexpr StringView RS_MaxLengthClip =
    u"Le nombre de caractères étant limité, seuls les %d premiers ont été pris en compte";

}  // namespace orv
