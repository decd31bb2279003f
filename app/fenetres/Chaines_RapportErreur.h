// The texts of the error-report window.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_UneErreurEstSurvenue = u"Une erreur est survenue";
inline constexpr StringView RS_EnvoiRapportErreur = u"Envoi du rapport d'erreur";
inline constexpr StringView RS_ComplementInformations = u"Complément d'informations";
// The two literals are joined into one text: the space that ends the first keeps "commande" and
// "activée" apart.
inline constexpr StringView RS_ExplicationRapportErreur =
    u"Merci de saisir ici les circonstances d'utilisation ayant générées l'erreur (fonctionnalité utilisée, commande "
    u"activée ...)";

}  // namespace orv
