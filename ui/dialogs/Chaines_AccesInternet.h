// The texts of the internet access check.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TitreConnexionInternet = u"Vérification de la connexion Internet";
inline constexpr StringView RS_AccesAInternet_S = u"%s parvient à accéder à internet.";

}  // namespace orv
