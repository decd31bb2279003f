// The texts of the report an import screen shows when a run ends.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_AucuneDonneeImportee = u"Aucune nouvelle donnée n'a été importée";
inline constexpr StringView RS_AutreDonnee = u"Autre donnée créée ou modifiée";
inline constexpr StringView RS_AutresDonnees = u"Autres données créées ou modifiées";
inline constexpr StringView RS_UneLigneIgnoree = u"Une ligne a été ignorée";
// The number of lines.
inline constexpr StringView RS_LignesIgnorees = u"%d lignes ont été ignorées";
inline constexpr StringView RS_UneLigneEnErreur = u"Une ligne n'a pas été traitée correctement";
// The number of lines.
inline constexpr StringView RS_LignesEnErreur = u"%d lignes n'ont pas été traitées correctement";

}  // namespace orv
