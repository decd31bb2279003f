// The texts of the communication sequencer and of the communication thread: what the subscriber
// is told when a channel or the point fails.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The placeholders are numbered: argument 0 is printed in hexadecimal padded to eight digits, so 5
// gives 0x00000005, and argument 1 is a string. Callers must pass them in that order.
inline constexpr StringView RS_CommunicationImpossible = u"Communication impossible (0x%0:.8x) : %1:s";
inline constexpr StringView RS_CommunicationNonTermineeCorrectement =
    u"La communication ne s'est pas terminée correctement (0x%0:.8x) : %1:s";
inline constexpr StringView RS_ErreurConnexion = u"Erreur de connexion (0x%0:.8x) : %1:s";
// Complete as it stands, like the next text: neither has a placeholder.
inline constexpr StringView RS_NombreOctetsRecusIncorrect = u"Le nombre d'octets reçus n'est pas correct.";
inline constexpr StringView RS_EnTeteMessageIncorrect = u"En-tête de message incorrect.";
// The function name is fixed wording here and in the write error below; only the code and its text
// vary.
inline constexpr StringView RS_ErreurLecture = u"Erreur de lecture (ReadFile, 0x%0:.8x) : %1:s";
inline constexpr StringView RS_ErreurEcriture = u"Erreur d'écriture (WriteFile, 0x%0:.8x) : %1:s";
inline constexpr StringView RS_CanalCommunicationFerme = u"Impossible d'accéder à un canal de communication fermé.";
inline constexpr StringView RS_ErreurDeconnexion = u"Erreur de déconnexion (0x%0:.8x) : %1:s";
inline constexpr StringView RS_CanauxDepuisPlusieursThreads =
    u"Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.";
inline constexpr StringView RS_CommunicationInterrompue = u"La communication a dû être interrompue.";
// A JSON object, not a sentence for display: any new wording must keep the quotes balanced and
// escape those inside the message.
inline constexpr StringView RS_TraceSignalementInattendu =
    u"{\"Event\":\"Com_Erreur\",\"Message\":\"Signalement inattendu de fin d'opération overlapped\"}";

}  // namespace orv
