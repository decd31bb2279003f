// The texts of the SMTP settings frame and of its dialog.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_GroupeServeurSmtp = u"Serveur SMTP";
inline constexpr StringView RS_LibelleServeurSmtp =
    u"Spécifiez le nom de votre serveur SMTP, par exemple smtp.gmail.com, smtp.office365.com, smtp.orange.fr ou "
    u"smtp.free.fr :";
// 587 is the usual port for submitting mail and is written into the words, so a change of default
// has to be repeated here by hand.
inline constexpr StringView RS_LibellePortTcpSmtp = u"Spécifiez le numéro de port utilisé (587 par défaut) :";
inline constexpr StringView RS_InterrogerServeurSmtp = u"Interroger le serveur SMTP";
inline constexpr StringView RS_GroupeConfigClientSmtp = u"Configuration du client SMTP";
// EHLO is the greeting in which an SMTP client gives its own name, so this field describes the
// workstation and not the server.
inline constexpr StringView RS_LibelleNomClientSmtp = u"Nom du poste transmis au serveur SMTP (commande SMTP EHLO) :";
inline constexpr StringView RS_LibelleDelaiServeurSmtp = u"Délai d'attente du serveur :";
// The number is in seconds, so a delay held in another unit has to be converted before formatting:
// 30000 milliseconds go in as 30.
inline constexpr StringView RS_ValeurDelaiSmtp_D = u"%d secondes";
inline constexpr StringView RS_ChiffrerCommunicationTLS = u"Chiffrer la comminication avec TLS (SSL)";
// Explicit TLS opens in clear and switches on STARTTLS, while implicit TLS, below, is encrypted
// from the start. A connection uses one or the other, and the port has to suit it: commonly 587
// for the first and 465 for the second.
inline constexpr StringView RS_TLSExplicite = u"Communication chiffrée sur demande du serveur (commande STARTTLS)";
inline constexpr StringView RS_TLSImplicite = u"Communication chiffrée dès la connexion";
inline constexpr StringView RS_AccepterAnciennesVersionsTLS =
    u"Autoriser les anciennes versions de TLS (moins sécurisées)";
inline constexpr StringView RS_RequiertAuthentificationSmtp = u"Mon serveur requiert une authentification";
inline constexpr StringView RS_LibelleIdentifiantSmtp = u"Identifiant :";
inline constexpr StringView RS_AuthentificationIdMdp = u"Authentification par identifiant et mot de passe";
inline constexpr StringView RS_LibelleMotDePasseSmtp = u"Mot de passe :";
// With two-step validation on, the account's usual password is not the one to enter: GMail then
// expects an application password generated for this use.
inline constexpr StringView RS_AvertissementMdpGMail =
    u"Attention, pour GMail si la validation en deux étapes est activée, vous devez générer un mot de passe "
    u"d'application";
inline constexpr StringView RS_AuthentificationOAuth =
    u"Une autorisation doit être obtenue au préalable en utilisant le protocole OAuth";
// Speaks of both tokens, so it is true only when both are held: the access token expires, and the
// refresh token obtains a new one without asking the user again.
inline constexpr StringView RS_AvecJetonsOAuth = u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.";
inline constexpr StringView RS_SansJetonOAuth = u"Il n'y a pas de jeton OAuth pour l'instant";
inline constexpr StringView RS_CommunicationSmtpEtablie = u"La communication a été établie avec succès.";
// Covers an empty server name and sends the user to a section by its title, in escaped quotes;
// that title has to stay the same as the one on screen.
inline constexpr StringView RS_NomServeurSmtpObligatoire =
    u"Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique \"Courrier sortant (SMTP)\".";
inline constexpr StringView RS_IdentifiantSmtpObligatoire =
    u"Vous devez spécifier un identifiant pour la connexion au serveur SMTP.";
inline constexpr StringView RS_TitreParametresServeurSmtp = u"Paramètres du serveur SMTP";

// The workstation's e-mail parameters.
inline constexpr StringView RS_TitreParametresInternet = u"Paramétrer l'envoi d'e-mails pour ce poste";
inline constexpr StringView RS_GroupeEnvoiEmails = u"Envoi d'e-mails";
inline constexpr StringView RS_PersonnalisationIdentiteExpediteur = u"Personnalisation de l'identité de l'expéditeur";
inline constexpr StringView RS_LibelleNomExpediteur = u"Nom :";
inline constexpr StringView RS_LibelleAdresseEmail = u"Adresse e-mail :";
inline constexpr StringView RS_Options = u"Options";
inline constexpr StringView RS_PersonnaliserAdresseReponse = u"Personnaliser l'adresse de réponse :";
inline constexpr StringView RS_MasquerDestinataires =
    u"Masquer les adresses des destinataires des e-mails (Copie Cachée)";
inline constexpr StringView RS_ConserverCopieEmails = u"Conserver une copie des e-mails envoyés dans la boite mail :";
inline constexpr StringView RS_ParametresEnvoi = u"Paramètres d'envoi";
inline constexpr StringView RS_ParametresSmtpPosteNonDefinis =
    u"Les paramètres SMTP liés à ce poste ne sont pas définis";
// Alternative to the text above: it ends in a colon because the workstation's settings are meant
// to follow it, so it needs something to introduce.
inline constexpr StringView RS_ParametresDefinisPoste = u"Les paramètres définis pour ce poste sont :";
inline constexpr StringView RS_TesterEnvoiEmails = u"Tester l'envoi d'e-mails";
// Sender name, sender address and copy address have a text each, so the user learns which one is
// missing; the general text after them names no field.
inline constexpr StringView RS_NomExpediteurObligatoire = u"Vous devez spécifier le nom de l'expéditeur.";
inline constexpr StringView RS_AdresseExpediteurObligatoire =
    u"Vous devez spécifier l'adresse électronique de l'expéditeur.";
inline constexpr StringView RS_AdresseCopiesObligatoire =
    u"Vous devez spécifier l'adresse électronique de destination des copies.";
inline constexpr StringView RS_ParametresEnvoiIncomplets = u"Les paramètres d'envoi des e-mails sont incomplets.";
inline constexpr StringView RS_EchecActualisationJetonsOAuth =
    u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.";
// Says only that the tokens were renewed; the SMTP server may still be out of reach, which is why
// the connection has its own pair of outcomes below.
inline constexpr StringView RS_JetonsOAuthActualises = u"Les jetons OAuth pour l'envoi des e-mails ont été actualisés.";
inline constexpr StringView RS_EchecConnexionSmtp = u"La connexion avec le serveur SMTP a échoué";
inline constexpr StringView RS_ConnexionSmtpEtablie =
    u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste.";

// A server's e-mail sending.
inline constexpr StringView RS_ParametresEnvoiEmails = u"Paramètres d'envoi des e-mails";
inline constexpr StringView RS_ArchivageComptesEmails = u"Archivage des comptes e-mails";
inline constexpr StringView RS_EmailsAnneePrecedente = u"E-mails de l'année précédente";
inline constexpr StringView RS_DeleguerEnvoiEmails_S = u"Déléguer l'envoi de tous les e-mails au serveur %s";
// The extra space before the colon is part of the caption, as it is in the authorised domains
// caption further down; trimming it moves the colon.
inline constexpr StringView RS_LibelleNomExpediteurServeur = u"Nom de l'expéditeur  :";
inline constexpr StringView RS_EnvoiParServiceHebergement =
    u"En utilisant le service fourni par Kerbel dans le cadre de l'hébergement";
inline constexpr StringView RS_ParametresSmtpDuServeur_S = u"Paramètres SMTP du serveur %0:s";
inline constexpr StringView RS_DemanderAdressesIncorrectes = u"Demander les adresses e-mails incorrectes";
inline constexpr StringView RS_EnvoiParPropreServeurSmtp = u"En utilisant mon propre serveur SMTP";
inline constexpr StringView RS_LibelleAdresseExpedition = u"Adresse d'expédition :";
inline constexpr StringView RS_LibelleDomainesAutorises = u"Domaines autorisés    :";
inline constexpr StringView RS_DesactiverProtectionDomaines = u"Désactiver la protection des domaines autorisés";
// Differs from the next label only by the closing parenthesis that lists the kinds of notice; the
// shared wording has to be changed in both.
inline constexpr StringView RS_ActiverNotificationsOrvalis =
    u"Activer l'envoi des notifications par mail pour informer les professeurs et personnels de l'activité de leur "
    u"compte";
inline constexpr StringView RS_ActiverNotificationsAutresProduits =
    u"Activer l'envoi des notifications par mail pour informer les professeurs et personnels de l'activité de leur "
    u"compte (messages, informations, casier)";
inline constexpr StringView RS_EnvoiServeurChampsObligatoires_S =
    u"L'envoi d'e-mails par le serveur %0:s n'est possible que lorsque tous les champs obligatoires sont remplis";
// Strong advice and not a condition: receiving servers may compare the sender's domain with the
// servers allowed to send for it, as SPF does, and reject mail that does not match or file it as
// spam.
inline constexpr StringView RS_ConseilDomaineExpedition =
    u"Pour éviter des soucis d'envoi de e-mails, il est fortement conseillé que l'adresse d'expédition soit dans le "
    u"même domaine que le serveur SMTP ou dans la liste des domaines autorisés";
// Meant for two users editing at once: going on replaces what the other one saved, so the question
// has to come before the write.
inline constexpr StringView RS_ConfigSmtpModifieeAutreUtilisateur =
    u"La configuration SMTP a été modifiée par un autre utilisateur.\r\nSouhaitez-vous poursuivre et remplacer cette "
    u"configuration par la vôtre ?";
inline constexpr StringView RS_AucuneAdresseIncorrecte =
    u"Félicitations, vous n'avez envoyé aucun e-mail vers des adresses incorrectes.";

inline constexpr StringView RS_TitreGestionProfilsMessagerie = u"Gestion des profils d'envoi d'e-mails";
inline constexpr StringView RS_NouveauProfilMessagerie = u"Nouveau profil d'envoi d'e-mails";
inline constexpr StringView RS_SelectionnerProfilMessagerie = u"Sélectionner un profil d'envoi d'e-mails dans la liste";
inline constexpr StringView RS_NomProfilMessagerie = u"Nom";
// Goes with the unique name index of the profile list, where a new or renamed profile may not take
// a name already in use.
inline constexpr StringView RS_ProfilMessagerieExistant = u"Un profil d'envoi d'e-mails existe déjà avec ce nom";
// Holds a %d, so it has to be formatted with the number of failures; the bracketed s serves one
// and several alike.
inline constexpr StringView RS_EchecsProfilsMessagerie = u"%d échec(s)";

}  // namespace orv
