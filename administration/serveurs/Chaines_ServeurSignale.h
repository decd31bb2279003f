// The texts of a signalled server: its refusal when the console may not administer it, the line its
// system service adds to its information, and the missing right of its actions.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ServeurIncompatible = u"Serveur incompatible";
inline constexpr StringView RS_ServiceWindowsAssocie_S = u"Service Windows associé : %s";
inline constexpr StringView RS_DroitsInsuffisantsServeur = u"Droits insuffisants";

}  // namespace orv
