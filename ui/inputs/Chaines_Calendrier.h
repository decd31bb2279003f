// The notices of the date field when a typed date is refused.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_BadFormat = u"Ce format de date n'est pas valide";
inline constexpr StringView RS_BadRange = u"La date doit être comprise entre %s et %s";
inline constexpr StringView RS_ForbiddenDOW = u"Ce jour de la semaine (%s) n'est pas autorisé";
inline constexpr StringView RS_ForbiddenDate = u"Cette date ne fait pas partie des dates autorisées";

}  // namespace orv
