// Texts of the HTML debugging windows.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TitreSourceHtml = u"Source HTML";
inline constexpr StringView RS_Appliquer = u"Apply";
inline constexpr StringView RS_ConvertirEnChaineCpp = u"Convertir en chaîne C++";

}  // namespace orv
