// Interface texts of the object model (errors of the object life cycle, of
// the class registry and of the extension dictionaries).
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_DoubleDestruction_S =
    u"Erreur interne : double destruction d'un objet de classe %s.";
inline constexpr StringView RS_ObjetReference_S =
    u"Erreur interne : tentative de destruction d'un objet de classe %s référencé comme interface.";
inline constexpr StringView RS_ClasseIntrouvable_S = u"Classe non recensée %s";
inline constexpr StringView RS_ExtensionIntrouvable_S = u"Extension non recensée %s";
inline constexpr StringView RS_AccesExtensionsPlusieursThreads =
    u"On ne doit pas accéder aux extensions plusieurs threads.";

}  // namespace orv
