// The texts of the server bar's pop-up menu.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ModifierLibellesServeur = u"Modifier les libellés ...";
inline constexpr StringView RS_SupprimerServeur = u"Supprimer";

}  // namespace orv
