// The texts of the message blocks over a channel: closed channel, missing key, malformed frames,
// negotiated close and a channel refused at once by the process at the other end.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_CleChiffrementNonDefinie = u"Clé de chiffrement non définie.";
inline constexpr StringView RS_DonneesRecuesFormatIncorrect = u"Les données reçues ont un format incorrect";
inline constexpr StringView RS_FermetureNegocieeCanal = u"Fermeture négociée du canal de communication.";
inline constexpr StringView RS_ConnexionRejeteeParProcessusDistant =
    u"Le processus distant a rejeté la connexion (le canal de communication a été ouvert et fermé aussitôt).";

}  // namespace orv
