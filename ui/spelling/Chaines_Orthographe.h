// The texts of the spell checking: the message of a language whose checker cannot be loaded,
// the inert engine's refusal, and the memo field's status band and length bubble.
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
inline constexpr StringView RS_NombreCaracteresLimite_D = u"Le nombre de caractères est limité à %d";
inline constexpr StringView RS_SautDeLigne = u"Saut de ligne : Maj+Entrée";
inline constexpr StringView RS_Remplacement = u"Remplacement";

}  // namespace orv
