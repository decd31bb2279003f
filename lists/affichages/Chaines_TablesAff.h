// Interface texts of the console's display tables.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The group row of the users that belong to no group.
inline constexpr StringView RS_SansRubrique = u"Sans rubrique";

// The group rows of the data-servers list.
inline constexpr StringView RS_SurCePoste = u"Plannings associés à ce poste";
inline constexpr StringView RS_SurAucunPoste = u"Plannings associés à aucun poste";
inline constexpr StringView RS_SurAutresPostes = u"Plannings associés à d'autres postes";

}  // namespace orv
