// Interface texts of the translation: the failures of the resource module's choice and loading and
// of the translation table.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ModuleRessourceIntrouvable = u"Module de ressource introuvable";
inline constexpr StringView RS_InstallationIncorrecte =
    u"Installation incorrecte : impossible de charger le module de ressources.";
inline constexpr StringView RS_CleTraductionEnDoublon_S = u"La clé de traduction %s est en doublon.";

}  // namespace orv
