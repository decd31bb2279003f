// The texts of the small entry windows: one line of text, a memo, a read-only text, an error
// explained in HTML.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_SaisieValider = u"Valider";
inline constexpr StringView RS_SaisieAnnuler = u"Annuler";
inline constexpr StringView RS_SaisieFermer = u"Fermer";
inline constexpr StringView RS_TitreGuid = u"GUID";
inline constexpr StringView RS_ErreurHtml = u"Erreur :";
inline constexpr StringView RS_AideRetourALaLigne = u"Pour insérer un retour à la ligne taper Maj. + Entrée";

}  // namespace orv
