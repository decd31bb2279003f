// The texts of the window in which the user chooses the language of the program's interface.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_CaptionChoixLangue = u"Choix de la langue de l'application";
inline constexpr StringView RS_ExplicationChoixLangue_S =
    u"Choisissez la langue dans laquelle vous souhaitez exécuter %s";
inline constexpr StringView RS_FichierRedemarrageNecessaire_S =
    u"La langue \"%s\" sera prise en compte au prochain démarrage de l'application.";

}  // namespace orv
