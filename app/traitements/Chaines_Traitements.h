// The texts of the deferred treatments: what the manager answers a caller that breaks its rules.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TraitementDiffereHorsThread =
    u"Un traitement différé ne peut être ajouté que depuis le thread de la boucle principale.";
inline constexpr StringView RS_TraitementDiffereAbsent = u"Aucun traitement différé n'a été donné.";
inline constexpr StringView RS_TraitementDiffereSansSender =
    u"Un traitement différé sur événement demande l'objet qui en est l'origine.";

}  // namespace orv
