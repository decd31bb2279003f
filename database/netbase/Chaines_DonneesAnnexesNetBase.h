// The texts of the checks made around the remote calls of a base and of a user session, and of the
// publication of a base.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_InterditClientEnModeExclusif = u"Opération interdite en mode usage exclusif.";
inline constexpr StringView RS_InterditServeurEnModeExclusif =
    u"Opération interdite lorsque le serveur est en mode usage exclusif.";
inline constexpr StringView RS_InterditClientEnModeConsultation = u"Opération interdite en mode consultation.";
inline constexpr StringView RS_UtilisateurInconnu = u"L'accès est interdit aux utilisateurs non authentifiés.";
inline constexpr StringView RS_InvocationServicePourSession = u"Invocation de service pour la session ";
inline constexpr StringView RS_DejaUneBasePubliee = u"Impossible de publier deux bases";

}  // namespace orv
