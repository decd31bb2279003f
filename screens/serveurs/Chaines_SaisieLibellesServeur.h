// The texts of the server labels form.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_NomLibelleServeur = u"Nom";
inline constexpr StringView RS_DescriptionLibelleServeur = u"Description";
inline constexpr StringView RS_TitreSaisieLibellesServeur = u"Saisie des libellés du serveur";

}  // namespace orv
