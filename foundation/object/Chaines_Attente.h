// Interface texts of the application services, the waits and the
// per-user customisations.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ArretApplication = u"Arrêt de l'application en cours...";
inline constexpr StringView RS_Interrupted = u"Interrompu par l'utilisateur";
inline constexpr StringView RS_Timeout = u"Délai d'attente dépassé";
inline constexpr StringView RS_DeclarationPrecoceObligatoire = u"Déclaration précoce obligatoire";
inline constexpr StringView RS_ObjetIntrouvable_SS = u"Objet de classe %s et de nom %s introuvable";

}  // namespace orv
