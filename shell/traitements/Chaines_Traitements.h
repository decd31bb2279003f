// The texts of the deferred treatments and of the inactivity monitor: what they answer a caller that
// breaks their rules.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TraitementDiffereHorsThread =
    u"Un traitement différé ne peut être ajouté que depuis le thread de la boucle principale.";
inline constexpr StringView RS_TraitementDiffereAbsent = u"Aucun traitement différé n'a été donné.";
inline constexpr StringView RS_TraitementDiffereSansSender =
    u"Un traitement différé sur événement demande l'objet qui en est l'origine.";
inline constexpr StringView RS_ControleurActiviteDejaPresent =
    u"Erreur interne : un seul contrôleur d'activité utilisateur peut exister à la fois.";

}  // namespace orv
