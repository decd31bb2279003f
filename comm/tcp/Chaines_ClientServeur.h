// The texts of the client-server layer over the TCP link: the failures its communication
// subscriber is told of.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_EnvoiModuleInactif =
    u"L'envoi de données est impossible car le module de communication est inactif.";
inline constexpr StringView RS_ModuleDesactivePendantEnvoi =
    u"Le module de communication est a été désactivé pendant l'envoi des données.";
inline constexpr StringView RS_CanalFermeAvantIdent = u"Le canal de communication a été ouvert et fermé aussitôt.";
inline constexpr StringView RS_ErreurSocketSend_DS = u"Échec de l'envoi de données (%0:d) : %1:s";
inline constexpr StringView RS_ErreurSocketReceive_DS = u"Échec de la réception de données (%0:d) : %1:s";
inline constexpr StringView RS_ErreurSocketConnect_DS = u"Échec de la connexion (%0:d) : %1:s";
inline constexpr StringView RS_ErreurSocketDisconnect_DS = u"Déconnexion (%0:d) : %1:s";
inline constexpr StringView RS_ErreurSocketAutre_DDS = u"Erreur de communication TCP (%0:d, %1:d) : %2:s";

}  // namespace orv
