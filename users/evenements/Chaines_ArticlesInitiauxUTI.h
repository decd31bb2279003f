// The names of the initial articles of the users base.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The supervisor account's name.
inline constexpr StringView RS_UtilisateurSuperviseur = u"Superviseur";
// The administrators profile's name.
inline constexpr StringView RS_NomGroupeAdministration = u"Administration";

}  // namespace orv
