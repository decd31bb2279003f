// The texts of an SMTP session that reach the user or its trace: time-outs, interruptions,
// refused replies, replies beyond their bounds, the unsupported authentication method, an envelope address that cannot
// be written and a server that offers no encryption.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_EnvoiCourriersInterrompu = u"L'envoi de courriers électroniques a été interrompu (%s)";
inline constexpr StringView RS_DelaiAttenteServeurSmtpDepasse =
    u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu.";
inline constexpr StringView RS_MethodeAuthSmtpNonSupportee =
    u"Le serveur SMTP ne supporte pas la méthode d'authentification choisie.";
inline constexpr StringView RS_ConnexionFermeeParServeurSmtp =
    u"Le serveur SMTP a fermé la connexion avant la fin de l'échange.";
inline constexpr StringView RS_LigneSmtpTropLongue =
    u"Le serveur SMTP a envoyé une ligne de plus de %d octets : la session est abandonnée.";
inline constexpr StringView RS_ReponseSmtpTropLongue =
    u"Le serveur SMTP a envoyé une réponse de plus de %d octets ou de plus de %d lignes : la session est abandonnée.";
inline constexpr StringView RS_EchecEchangeServeurMessagerie =
    u"Echec de l'échange avec le serveur de messagerie. Message du serveur :";

inline constexpr StringView RS_AdresseEMailIncorrecte = u"Adresse e-mail incorrecte \"%s\"";
inline constexpr StringView RS_StartTlsNonPropose =
    u"Le serveur SMTP ne propose pas STARTTLS : l'envoi est annulé pour ne pas transmettre les données en clair.";

}  // namespace orv
