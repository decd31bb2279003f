// The texts of the spell checking: the message of a language whose checker cannot be loaded,
// and the inert engine's refusal.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ChargementCorrecteurEchoue_S =
    u"Le chargement du correcteur pour la langue « %s » a échoué.";
inline constexpr StringView RS_CorrecteurSansModule =
    u"Soit la langue a été installée sans son module de correcteur orthographique soit des mises à jour sont en "
    u"attente.";
inline constexpr StringView RS_ParametresLangues_S =
    u"Rendez-vous dans les <a href=\"%s\">Paramètres des langues</a> du système pour régler le problème.";
inline constexpr StringView RS_CorrecteurNonActivable =
    u"Le correcteur orthographique n'est pas activable sur votre système.";

}  // namespace orv
