// The texts of the SMTP settings frame and of its dialog.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_GroupeServeurSmtp = u"Serveur SMTP";
inline constexpr StringView RS_LibelleServeurSmtp =
    u"Spécifiez le nom de votre serveur SMTP, par exemple smtp.gmail.com, smtp.office365.com, smtp.orange.fr ou "
    u"smtp.free.fr :";
inline constexpr StringView RS_LibellePortTcpSmtp = u"Spécifiez le numéro de port utilisé (587 par défaut) :";
inline constexpr StringView RS_InterrogerServeurSmtp = u"Interroger le serveur SMTP";
inline constexpr StringView RS_GroupeConfigClientSmtp = u"Configuration du client SMTP";
inline constexpr StringView RS_LibelleNomClientSmtp = u"Nom du poste transmis au serveur SMTP (commande SMTP EHLO) :";
inline constexpr StringView RS_LibelleDelaiServeurSmtp = u"Délai d'attente du serveur :";
inline constexpr StringView RS_ValeurDelaiSmtp_D = u"%d secondes";
inline constexpr StringView RS_ChiffrerCommunicationTLS = u"Chiffrer la comminication avec TLS (SSL)";
inline constexpr StringView RS_TLSExplicite = u"Communication chiffrée sur demande du serveur (commande STARTTLS)";
inline constexpr StringView RS_TLSImplicite = u"Communication chiffrée dès la connexion";
inline constexpr StringView RS_AccepterAnciennesVersionsTLS =
    u"Autoriser les anciennes versions de TLS (moins sécurisées)";
inline constexpr StringView RS_RequiertAuthentificationSmtp = u"Mon serveur requiert une authentification";
inline constexpr StringView RS_LibelleIdentifiantSmtp = u"Identifiant :";
inline constexpr StringView RS_AuthentificationIdMdp = u"Authentification par identifiant et mot de passe";
inline constexpr StringView RS_LibelleMotDePasseSmtp = u"Mot de passe :";
inline constexpr StringView RS_AvertissementMdpGMail =
    u"Attention, pour GMail si la validation en deux étapes est activée, vous devez générer un mot de passe "
    u"d'application";
inline constexpr StringView RS_AuthentificationOAuth =
    u"Une autorisation doit être obtenue au préalable en utilisant le protocole OAuth";
inline constexpr StringView RS_AvecJetonsOAuth = u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.";
inline constexpr StringView RS_SansJetonOAuth = u"Il n'y a pas de jeton OAuth pour l'instant";
inline constexpr StringView RS_CommunicationSmtpEtablie = u"La communication a été établie avec succès.";
inline constexpr StringView RS_NomServeurSmtpObligatoire =
    u"Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique \"Courrier sortant (SMTP)\".";
inline constexpr StringView RS_IdentifiantSmtpObligatoire =
    u"Vous devez spécifier un identifiant pour la connexion au serveur SMTP.";
inline constexpr StringView RS_TitreParametresServeurSmtp = u"Paramètres du serveur SMTP";

}  // namespace orv
