// The texts of an SMTP session that reach the user or its trace: time-outs, interruptions,
// refused replies and the unsupported authentication method.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_EnvoiCourriersInterrompu = u"L'envoi de courriers électroniques a été interrompu (%s)";
inline constexpr StringView RS_DelaiAttenteServeurSmtpDepasse =
    u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu.";
inline constexpr StringView RS_MethodeAuthSmtpNonSupportee =
    u"Le serveur SMTP ne supporte pas la méthode d'authentification choisie.";
inline constexpr StringView RS_EchecEchangeServeurMessagerie =
    u"Echec de l'échange avec le serveur de messagerie. Message du serveur :";

}  // namespace orv
