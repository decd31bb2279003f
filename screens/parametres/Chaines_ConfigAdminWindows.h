// The texts of the system configuration screen (URL reservations, certificate bindings, the
// maker's services), of its elevated role and of the service entry points the console calls.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The forms and the launcher.
inline constexpr StringView RS_GestionServicesWindows = u"Gestion des services Windows";
inline constexpr StringView RS_CheminExecutableServiceVide = u"Chemin de l'exécutable du service Windows non renseigné";
// The _S ending tells the caller to format the text with one string before showing it, here the
// service name; shown raw, it would display the %s itself.
inline constexpr StringView RS_OperationServiceImpossible_S =
    u"L'opération sur le service %s n'a pas pu être effectuée !";

// The frame.
inline constexpr StringView RS_OngletReservations = u"Préfixes d'URL réservés";
inline constexpr StringView RS_OngletLiaisons = u"Liaisons avec les certificats";
inline constexpr StringView RS_OngletServices = u"Services Windows";
inline constexpr StringView RS_AttentionAutresProgrammes =
    u"Attention ! Les modifications effectuées ici affectent d'autres programmes sur cet ordinateur.";
// Adjacent literals are joined by the compiler with nothing between them, so each piece but the
// last has to keep its closing space; without it "dans" and "le magasin" would run together.
inline constexpr StringView RS_ExplicationLiaisons =
    u"Il faut associer un certificat à un port TCP pour activer HTTPS sur ce port. Les certificats doivent être dans "
    u"le magasin de certificats Personnel de l'ordinateur local (et non de l'utilisateur courant pour être visibles "
    u"des services Windows) et doivent avoir pour rôle de garantir l'identité d'un ordinateur distant.";
inline constexpr StringView RS_ExplicationReservations =
    u"Il faut réserver un préfixe d'URL pour le serveur HTTP : cela définit les droits d'utiliser certaines URL pour "
    u"des utilisateurs, des groupes d'utilisateurs ou des services.";
// The %s sits inside escaped quotes, so the caller passes the start of the path bare: with /abc
// the sentence ends in "/abc".
inline constexpr StringView RS_ReservationsFondVert_S =
    u"Les préfixes d'URL sur fond vert sont ceux dont le chemin commence par \"%s\".";
inline constexpr StringView RS_GroupeImport =
    u"Import de certificats dans le magasin de certificats Personnel de l'ordinateur local";
inline constexpr StringView RS_ExplicationImport =
    u"Cet assistant Windows vous permet d'importer des certificats depuis des fichiers.";
inline constexpr StringView RS_LancerAssistant = u"Lancer l'assistant...";
inline constexpr StringView RS_GroupeCreationLiaisons =
    u"Création de liaisons depuis un certificat dans le magasin de certificats Personnel de l'ordinateur local";
inline constexpr StringView RS_PortTcp = u"Port TCP :";
inline constexpr StringView RS_TypeLiaison = u"Type de liaison :";
inline constexpr StringView RS_LiaisonHote = u"Créer une liaison pour l'hôte :";
inline constexpr StringView RS_LiaisonDefautIpV4 = u"Créer une liaison par défaut pour IP v4";
inline constexpr StringView RS_LiaisonDefautIpV6 = u"Créer une liaison par défaut pour IP v6";
// Plural and singular are two whole texts instead of one pattern, because the article and the noun
// both change in French; a new wording has to be made in both.
inline constexpr StringView RS_CreerLesLiaisons = u"Créer les liaisons ...";
inline constexpr StringView RS_CreerLaLiaison = u"Créer la liaison ...";
inline constexpr StringView RS_TitreListeServices = u"Liste des services Windows Kerbel :";
inline constexpr StringView RS_ProprietesService = u"Propriétés du service sélectionné";
inline constexpr StringView RS_ActualiserConfigAdmin = u"Actualiser";
inline constexpr StringView RS_ActualiserServices = u"Actualiser la liste des services";
inline constexpr StringView RS_DescriptionService = u"Description :";
inline constexpr StringView RS_ExecutableService = u"Exécutable :";
inline constexpr StringView RS_FermerConfigAdmin = u"Fermer";
inline constexpr StringView RS_ReserverNouveauPrefixe = u"Réserver un nouveau préfixe d'URL";
// Formatted with the number of services selected; the words are plural whatever the number, so the
// text suits a selection of two or more.
inline constexpr StringView RS_ServicesSelectionnes_D = u"%d services sélectionnés";

// Column titles.
inline constexpr StringView RS_ColPrefixeUrl = u"Préfixe d'URL";
inline constexpr StringView RS_ColAutorisations = u"Autorisations";
inline constexpr StringView RS_ColHote = u"Hôte";
inline constexpr StringView RS_ColPortTcp = u"Port TCP";
inline constexpr StringView RS_ColCertificat = u"Certificat";
inline constexpr StringView RS_ColNomService = u"Nom";
inline constexpr StringView RS_ColVersion = u"Version";
inline constexpr StringView RS_ColEtat = u"État";
inline constexpr StringView RS_ColDemarrage = u"Démarrage";

// Reservations.
inline constexpr StringView RS_PrefixeMaintenantReserve_S = u"Le préfixe d'URL %s est maintenant réservé";
// Covers the duplicate: a prefix that was already reserved has this text in place of the success
// text above, with the prefix as the single argument of both.
inline constexpr StringView RS_PrefixeDejaReserve_S = u"Le préfixe d'URL %s est déjà réservé.";
inline constexpr StringView RS_ConfirmerSuppressionReservation_S =
    u"Confirmez-vous la suppression de la réservation du préfixe d'URL %s ?";
inline constexpr StringView RS_ReservationSupprimee_S = u"La réservation du préfixe d'URL %s a été supprimée.";

// Bindings.
inline constexpr StringView RS_ConfirmerSuppressionLiaison_S =
    u"Confirmez-vous la suppression de cette liaison avec le certificat %s ?";
inline constexpr StringView RS_LiaisonSupprimee_S = u"La liaison avec le certificat %s a été supprimée.";
// Covers a host binding asked for with no host entered; the default IPv4 and IPv6 bindings have
// labels of their own and name no host.
inline constexpr StringView RS_HoteLiaisonVide =
    u"Vous devez spécifier l'hôte pour lequel vous souhaitez créer une liaison avec un certificat.";
inline constexpr StringView RS_CertificatPasPourHote_S =
    u"Ce certificat ne peut pas être utilisé pour identifier l'hôte %s.";
inline constexpr StringView RS_LiaisonCreee = u"Liaison créée avec succès";
inline constexpr StringView RS_LiaisonsCreees = u"Liaisons créées avec succès";
// %0:s and %1:s pick their arguments by position, counted from 0: the certificate first, the store
// second. The positions are part of the text, so a rewording may swap the two without touching the
// callers.
inline constexpr StringView RS_CertificatIntrouvableMagasin_SS =
    u"Certificat %0:s introuvable dans le magasin de certificats %1:s de l'ordinateur local";
inline constexpr StringView RS_AucunProtocoleIp = u"Aucun des deux protocoles IP V4 et IP V6 n'est activé sur ce poste";

// Service actions.
inline constexpr StringView RS_LancerLeService = u"Lancer le service";
// Start, stop and delete each come as a singular and a plural label, matched further down by a
// singular question that names the service and a plural one that takes no argument.
inline constexpr StringView RS_LancerLesServices = u"Lancer les services";
inline constexpr StringView RS_ArreterLeService = u"Arrêter le service";
inline constexpr StringView RS_ArreterLesServices = u"Arrêter les services";
inline constexpr StringView RS_SupprimerLeService = u"Supprimer le service";
inline constexpr StringView RS_SupprimerLesServices = u"Supprimer les services";
inline constexpr StringView RS_ConfirmerDemarrage_S = u"Voulez-vous vraiment démarrer le service %s ?";
inline constexpr StringView RS_ConfirmerDemarrages = u"Voulez-vous vraiment démarrer les services ?";
inline constexpr StringView RS_ConfirmerArret_S = u"Voulez-vous vraiment arrêter le service %s ?";
inline constexpr StringView RS_ConfirmerArrets = u"Voulez-vous vraiment arrêter les services ?";
inline constexpr StringView RS_ConfirmerSuppressionService_S = u"Voulez-vous vraiment supprimer le service %s ?";
inline constexpr StringView RS_ConfirmerSuppressionsServices = u"Voulez-vous vraiment supprimer les services ?";
// The \r\n inside the text starts a new line, so whatever shows it has to accept several lines. It
// reports a delay and not a failure: the operation may still complete.
inline constexpr StringView RS_OperationServiceTarde_S =
    u"L'opération sur le service %s tarde à être effectuée.\r\nPeut-être s'agit-il d'un message bloquant sur le "
    u"service dans l'attente d'une réponse ?";
// Two line breaks in a row leave a blank line between the reason and the request to wait.
inline constexpr StringView RS_ServiceEnMiseAJour_S =
    u"L'application associée au service %s est en cours de mise à jour.\r\n\r\nVeuillez patienter";
inline constexpr StringView RS_MaximumInstancesAtteint =
    u"Le nombre maximum d'instances de cette application est atteint sur ce poste";
inline constexpr StringView RS_MemeLigneDeCommande = u"Impossible de lancer 2 serveurs avec la même ligne de commande.";

// Initialisation.
inline constexpr StringView RS_EchecDroitsDossier_SDS =
    u"Échec de la modification des droits sur le dossier \"%0:s\" (0x%1:.8x) : %2:s";
// The folder is argument 0 here as in the failure text above, which adds the error code as
// argument 1, in hexadecimal padded to eight digits (5 gives 0x00000005), and the message as
// argument 2.
inline constexpr StringView RS_DroitsDossierModifies_S =
    u"Les droits sur le dossier \"%0:s\" ont été modifiés avec succès";
inline constexpr StringView RS_ServeurHttpIndisponible =
    u"Le service de configuration du serveur HTTP n'est pas disponible sur ce système, vous devez utiliser un poste "
    u"sous Microsoft Windows.";
inline constexpr StringView RS_AdministrateurPourModifier =
    u"Il faut être administrateur Windows pour modifier ces paramètres.";
// Same condition as the text above with its consequence added: without administrator rights the
// settings can still be read, so this one fits a screen opened for reading and the other a refused
// change.
inline constexpr StringView RS_AdministrateurPourConsulter =
    u"Il faut être administrateur Windows pour modifier ces paramètres, vous ne pourrez que les consulter.";
inline constexpr StringView RS_AdministrateurPourReservations =
    u"Il faut être administrateur Windows pour modifier les réservations d'URL.";
// This question gives no reason for staying, so it makes sense only after a text that does, such
// as a warning.
inline constexpr StringView RS_FermerMalgreTout = u"Souhaitez-vous malgré tout fermer cette fenêtre ?";

// The role started where no window can be shown, asked for its screen.
inline constexpr StringView RS_AucunEcranDisponible =
    u"Aucun écran n'est disponible pour afficher l'administration des paramètres du système.";

// The two rights a reservation's permissions editor offers.
inline constexpr StringView RS_DroitEcouter = u"Écouter";
inline constexpr StringView RS_DroitDeleguer = u"Déléguer";

}  // namespace orv
