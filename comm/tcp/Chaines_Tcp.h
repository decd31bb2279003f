// The texts of the TCP link with the network controller: the format failures its peers are told
// of and the message shown when the controller is of an older year.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_FormatIncorrect_S = u"Les données reçues ont un format incorrect (%s)";
inline constexpr StringView RS_DetailsIncompatibilite_SSS = u"<ul><li>Client : %0:s</li>\r\n<li>%1:s : %2:s</li></ul>";
inline constexpr StringView RS_Controleur = u"Contrôleur";
inline constexpr StringView RS_Serveur = u"Serveur";
inline constexpr StringView RS_MillesimesIncompatibles = u"Les millésimes sont incompatibles";

}  // namespace orv
