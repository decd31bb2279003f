// The texts of the in-place fields: the refusal of an integer out of its
// range.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ErreurMinMaxEntier = u"Le nombre saisi doit être compris entre %d et %d.";
inline constexpr StringView RS_TitreEntreeInvalide = u"Saisie incorrecte";

}  // namespace orv
