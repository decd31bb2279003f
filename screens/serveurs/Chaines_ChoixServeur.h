// The texts of the server choice frames.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_AccesDirectAuServeur = u"Accès direct au serveur";
inline constexpr StringView RS_TitreChoixDuServeur = u"Choix du Serveur";
inline constexpr StringView RS_SeDeconnecterDuServeur = u"Se déconnecter";

}  // namespace orv
