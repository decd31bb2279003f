// The texts of the controller client's banner.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_GestionDesPlannings = u"Gestion des plannings";
inline constexpr StringView RS_ModifierMotDePasse = u"Modifier le mot de passe...";
inline constexpr StringView RS_MenuFichierBandeau = u"Fichier";
inline constexpr StringView RS_MenuUtilitairesBandeau = u"Utilitaires";

}  // namespace orv
