// The texts of the users' assignments to the usage profiles of the plannings.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ColonneNomPlanningAffectations = u"Nom";

}  // namespace orv
