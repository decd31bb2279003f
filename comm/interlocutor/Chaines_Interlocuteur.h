// The texts of the interlocutors: role search, message formats, waiting for responses and
// their interruption, the time limit of calls.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_InterlocuteurNonTrouve = u"Interlocuteur non trouvé.";
inline constexpr StringView RS_CanalFerme = u"Le canal de communication a été fermé.";
inline constexpr StringView RS_RequeteFormatIncorrect = u"La requête a un format incorrect.";
inline constexpr StringView RS_ReponseFormatIncorrect = u"La réponse a un format incorrect.";
inline constexpr StringView RS_RoutageFormatIncorrect = u"Les informations de routage ont un format incorrect";
inline constexpr StringView RS_InterruptionEnCours = u"Interruption en cours.";
inline constexpr StringView RS_DureeExecutionMaximaleDepassee = u"La durée d'exécution maximale est dépassée.";
inline constexpr StringView RS_RoutageImpossibleVers = u"Routage impossible vers %s";
inline constexpr StringView RS_RoutageImpossibleDepuis = u"Routage impossible depuis %s";
inline constexpr StringView RS_CanalPrecedentNonFerme =
    u"Le canal de communication utilisé précédemment n'est pas encore fermé. Veuillez retenter de vous connecter "
    u"ultérieurement.";
// An image whose connector gives no invoker factory.
inline constexpr StringView RS_FabriqueInvocateursAbsente =
    u"Les proxies de l'interlocuteur ne peuvent pas être préparés : aucune fabrique d'invocateurs.";
// A service or method description whose options hold a bit the interlocutor reserves.
inline constexpr StringView RS_AutorisationsReservees =
    u"Les options du service %s contiennent des bits réservés à l'interlocuteur (0x%.8x).";

}  // namespace orv
