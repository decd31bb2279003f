// The texts of the example bases: the choice window's caption and the message when none is found.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_BEX_BasesExemples = u"Bases exemples";
inline constexpr StringView RS_BEX_AucuneBaseExemple =
    u"Aucune base exemple trouvée !\r\nVeuillez installer de nouveau le logiciel.";

}  // namespace orv
