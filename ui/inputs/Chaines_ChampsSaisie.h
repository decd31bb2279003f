// The texts of the in-place fields: the refusal of an integer out of its
// range, of a duration or an hour badly written or out of its range.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ErreurMinMaxEntier = u"Le nombre saisi doit être compris entre %d et %d.";
inline constexpr StringView RS_TitreEntreeInvalide = u"Saisie incorrecte";
inline constexpr StringView RS_FormatInvalide = u"La valeur saisie n'a pas le format attendu";
inline constexpr StringView RS_HeureErreurMinMax_SS = u"L'heure doit être comprise entre %s et %s";
inline constexpr StringView RS_DureeErreurMinMax_SS = u"La durée doit être comprise entre %s et %s.";

}  // namespace orv
