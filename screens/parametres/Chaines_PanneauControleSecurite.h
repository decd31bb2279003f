// The texts of the panel that lists the addresses connected to a server over TCP.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_Heure = u"Heure";
inline constexpr StringView RS_IP = u"IP";
inline constexpr StringView RS_AdresseIPHint = u"Adresse IP";
inline constexpr StringView RS_Etat = u"État";
// Explains the single letter S of the state column and says that the suspension is temporary; the
// letter here has to stay the one the column shows.
inline constexpr StringView RS_EtatHint =
    u"S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur";
inline constexpr StringView RS_NbSuspensions = u"Nb. sus.";
inline constexpr StringView RS_NbSuspensionsHint = u"Nombre de suspensions";
inline constexpr StringView RS_RafraichirPostes = u"Rafraîchir";
inline constexpr StringView RS_AdressesIpConnectees = u"Adresses IP connectées";
inline constexpr StringView RS_ViderListeIPSuspendues = u"Débloquer les IP suspendues";
// Three complete titles, for 60, 30 and 10 minutes, with the length written into the words:
// another period needs a text of its own, not an argument.
inline constexpr StringView RS_DernieresConnexions60Min = u"Dernières connexions TCP (60 dernières minutes)";
inline constexpr StringView RS_DernieresConnexions30Min = u"Dernières connexions TCP (30 dernières minutes)";
inline constexpr StringView RS_DernieresConnexions10Min = u"Dernières connexions TCP (10 dernières minutes)";

}  // namespace orv
