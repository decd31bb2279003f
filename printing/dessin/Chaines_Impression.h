// The texts printing shows the user when a printout cannot go ahead.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ImpressionImpossible = u"Impression impossible !";
inline constexpr StringView RS_AucuneImprimanteDisponible = u"Aucune imprimante n'est disponible";
inline constexpr StringView RS_AucuneImprimanteParDefaut = u"Aucune imprimante par défaut";
inline constexpr StringView RS_ErreurRecuperationDriver = u"Erreur à la récupération du driver d'imprimante";
inline constexpr StringView RS_AucuneDonneeAImprimer = u"Aucune donnée à imprimer !";
inline constexpr StringView RS_EspaceTropRestreint = u"Espace trop restreint sur la page.";

}  // namespace orv
