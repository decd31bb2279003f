// Interface texts of the object model (errors of the object life cycle, of
// the class registry and of the extension dictionaries) and of the services
// built on it (application services, waits, customisations).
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

// Application services, waits, operation callbacks and per-user customisations.
inline constexpr StringView RS_ArretApplication = u"Arrêt de l'application en cours...";
inline constexpr StringView RS_Interrupted = u"Interrompu par l'utilisateur";
inline constexpr StringView RS_Timeout = u"Délai d'attente dépassé";
inline constexpr StringView RS_DeclarationPrecoceObligatoire = u"Déclaration précoce obligatoire";
inline constexpr StringView RS_ObjetIntrouvable_SS = u"Objet de classe %s et de nom %s introuvable";

}  // namespace orv
