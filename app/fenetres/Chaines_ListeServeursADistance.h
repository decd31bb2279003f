// The texts of the remote-servers entity: its title, its tab and its banner.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_AdministrationADistance = u"Administration à distance";
inline constexpr StringView RS_AffListeServeursADistance = u"Liste des serveurs";
inline constexpr StringView RS_GestionDeLaListeDesServeurs = u"Gestion des serveurs administrés à distance";

}  // namespace orv
