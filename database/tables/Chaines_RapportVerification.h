// The texts of the verification reports of client-server tables.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_EnteteErreursVerificationsFinLecture =
    u"---------------------------------------\r\nERREURS VERIFICATIONS FIN LECTURE";
inline constexpr StringView RS_RapportVerificationSansTable = u"Rapport de vérification sans table";

}  // namespace orv
