// The texts of the program's pictures and of their cache.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Stands for the colour palette picture where only text can go.
inline constexpr StringView RS_Couleur = u"Couleur";
inline constexpr StringView RS_ErreurWinCodec_S = u"Erreur lors de l'utilisation de windowscodecs.dll (ERR %s)";
inline constexpr StringView RS_ErreurWinCodecInconnue = u"Unknown WinCodec Error";

}  // namespace orv
