// The texts of the wait window and of the remote-call wait.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_KBPatienceTraitementEnCours = u"Traitement en cours...";
inline constexpr StringView RS_KBPatienceVeuillezPatienter = u"Veuillez patienter.";
inline constexpr StringView RS_Interruption = u"Appel interrompu sur demande de l'utilisateur";

}  // namespace orv
