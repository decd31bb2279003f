// The texts of the title panel: the default hints of its standard buttons and
// the hint of its expand button.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_Photo = u"Photo";
inline constexpr StringView RS_FicheContact = u"Fiche contact";
inline constexpr StringView RS_Aide = u"Aide";
inline constexpr StringView RS_ParametresDeLAffichage = u"Paramètres de l'affichage";
inline constexpr StringView RS_ExpandCtrl = u"Cliquer ici pour déployer le volet";

}  // namespace orv
