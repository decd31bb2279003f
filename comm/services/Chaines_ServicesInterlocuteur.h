// The texts of the callback parameters and of the published interlocutors.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_InterlocuteursMemeRole =
    u"Deux interlocuteurs partageant le même rôle ne peuvent pas être publiés simultanément.";
// A callback serialiser without its description (one built for reading and not read).
inline constexpr StringView RS_CallbackSansDescription =
    u"Erreur interne : le paramètre callback n'a pas de description de service.";
// An interlocutor that cannot make the invoker of a received callback.
inline constexpr StringView RS_InterlocuteurSansFabriqueInvocateurs =
    u"Erreur interne : l'interlocuteur n'a pas de fabrique d'invocateurs.";

}  // namespace orv
