// The texts of e-mail sending that reach the user: the refusal of incomplete settings, of a
// malformed e-mail field and of a mail without recipient, and the summaries of a sending run, of a
// server's answer and of a server's journal event.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ParametresEnvoiEMailsIncomplets =
    u"Les paramètres d'envoi des e-mails sont incomplets.";

// Building a mail.
inline constexpr StringView RS_AdresseEMailMalFormee = u"L'adresse e-mail \"%s\" est mal formée.";
inline constexpr StringView RS_CourrierSansDestinataire =
    u"Impossible d'envoyer un courrier électronique sans destinataire.";

// A run of the console's own sending.
inline constexpr StringView RS_EnvoiEMails = u"Envoi d'e-mails : %d";
inline constexpr StringView RS_DontUneCopiePourConservation = u"(dont %d copie pour conservation)";
inline constexpr StringView RS_DontCopiesPourConservation = u"(dont %d copies pour conservation)";
inline constexpr StringView RS_EMailsNonEnvoyes = u"Des e-mails n'ont pas pu être envoyés : %d/%d";
inline constexpr StringView RS_EnvoiBienDeroule = u"L'envoi s'est bien déroulé.";
inline constexpr StringView RS_DestinataireConcerne = u"Le destinataire concerné est %s.";
inline constexpr StringView RS_DestinatairesConcernes = u"Les destinataires concernés sont :";

// Mails sent by a server.
inline constexpr StringView RS_AucunEMailEnvoye = u"Aucun e-mail n'a été envoyé";
inline constexpr StringView RS_CourrierEnvoyeAuServeur =
    u"Le courrier électronique a été envoyé au serveur avec succès.";
inline constexpr StringView RS_CourriersEnvoyesAuServeur =
    u"Les %d courriers électroniques ont été envoyés au serveur avec succès.";
inline constexpr StringView RS_UnCourrierSurEnvoyeAuServeur =
    u"Un courrier électronique sur %d a été envoyé au serveur avec succès.";
inline constexpr StringView RS_CourriersSurEnvoyesAuServeur =
    u"%0:d courriers électroniques sur %1:d ont été envoyés au serveur avec succès.";
inline constexpr StringView RS_UnCourrierSurNonEnvoye = u"Un courrier électronique sur %d n'a pas pu être envoyé.";
inline constexpr StringView RS_CourriersSurNonEnvoyes =
    u"%0:d courriers électroniques sur %1:d n'ont pas pu être envoyés.";
inline constexpr StringView RS_EMailNonEnvoye = u"L'e-mail n'a pas pu être envoyé.";
inline constexpr StringView RS_AucunEMailEnvoyeSur = u"Aucun e-mail n'a été envoyé (0/%d).";

// A mail-sending event of a server's journal.
inline constexpr StringView RS_CourrierEnvoye = u"Le courrier électronique a été envoyé avec succès.";
inline constexpr StringView RS_CourriersEnvoyes = u"Les %d courriers électroniques ont été envoyés avec succès.";
inline constexpr StringView RS_UnCourrierSurEnvoye = u"Un courrier électronique sur %d a été envoyé avec succès.";
inline constexpr StringView RS_CourriersSurEnvoyes =
    u"%0:d courriers électroniques sur %1:d ont été envoyés avec succès.";
inline constexpr StringView RS_CertainsEMailsNonEnvoyes = u"Certains e-mails n'ont pas été envoyés : %0:d/%1:d.";
inline constexpr StringView RS_EnvoiTermine = u"L'envoi est terminé";
inline constexpr StringView RS_EnvoiEchoue = u"L'envoi a échoué";

// The question of the send guard when a batch of an internal sender goes to outside addresses.
inline constexpr StringView RS_ConfirmerEnvoiAdressesExternes =
    u"Veuillez confirmer ou annuler l'envoi de courriers électroniques à ces adresses : %s";
inline constexpr StringView RS_TitreConfirmationEnvoiAdressesExternes =
    u"Message interne : confirmation d'envoi de courriers électroniques à des adresses hors Kerbel";

// The checks of the SMTP settings before a sending.
inline constexpr StringView RS_EchecMajJetonsOAuthSmtp =
    u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.";
inline constexpr StringView RS_CompleterParametresSMTP =
    u"Veuillez compléter vos paramètres de connexion au serveur de messagerie.";

}  // namespace orv
