// The texts of the update client's side of the update service: the messages of the service's
// errors and the texts of its journal's events as the console shows them.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Where a name ends in letters after an underscore, they give the placeholders in order, S for %s
// and D for %d; change the suffix, the text and the callers' arguments together.
inline constexpr StringView RS_SvcMajVersionInexistante_S = u"La version %s n'est pas disponible.";
inline constexpr StringView RS_SvcMajVersionEnCours_S = u"La version %s est déjà en cours de téléchargement.";
// Shared with the journal's event of a failed internet connection, which says the same.
inline constexpr StringView RS_ErrConnecWinHttp_D = u"Connexion internet impossible. Erreur http %d.";
// The drive comes first, as text, then the remaining megabytes as an integer.
inline constexpr StringView RS_SvcMajPlaceDisqueInsuffisante_SD =
    u"Le téléchargement a été annulé. La place disponible sur le lecteur %s est insuffisante (%d Mo restants).";
// The value is the type received, not the file's name.
inline constexpr StringView RS_SvcMajTypeMimeNonValide_S = u"Le Type Mime n'est pas valide : %s";
// The value is the error code in text form, unlike RS_EvtSvcMajFichierNonSigne, whose one value
// leads the sentence.
inline constexpr StringView RS_SvcMajFichierNonSigne_S =
    u"Le fichier reçu n'est pas correctement signé. Code Erreur : %s";
// The value follows a finished sentence, so an empty one still leaves a readable message.
inline constexpr StringView RS_SvcMajInstallation_S =
    u"Au moins un processus en exécution empêche le lancement de l'installation. %s";
// The adjacent literals join into one text; the space closing the first keeps "sur" and "ce"
// apart.
inline constexpr StringView RS_SvcMajSignature =
    u"Le service de mise à jour ne peut pas vérifier les signatures numériques des exécutables qu'il télécharge sur "
    u"ce poste. Veuillez effectuer les mises à jour Windows.";

// The low-level client's own failures.
inline constexpr StringView RS_SvcMajConnexionNonEtablie =
    u"La connexion avec le service de mise à jour n'est pas établie.";
// Raised by ServiceMajeur when the client is ready but holds no proxy for the major updates, so
// the connection itself is not at fault.
inline constexpr StringView RS_SvcMajObsoletePourMajeures =
    u"Le service de mise à jour est obsolète et ne permet pas des mises à jour majeures.";
// InstallerVersion passes the executable's folder here, its final delimiter included.
inline constexpr StringView RS_SvcMajEcritureDossierImpossible_S =
    u"Le service de mise à jour ne parvient pas à écrire dans le dossier %s.";

// The apostrophes are part of the text: a value of abc shows as 'abc'.
inline constexpr StringView RS_ValeurBooleenneIncorrecte_S = u"'%s' n'est pas une valeur booléenne";

// The texts of the service journal's events.
inline constexpr StringView RS_EvtSvcMajNouvelleVersion = u"%1:s – La nouvelle version %0:s est disponible.";
// The download is put off here, whereas the next text reports one given up.
inline constexpr StringView RS_EvtSvcMajServeurOccupe =
    u"%s : Serveur surchargé - Le téléchargement a été différé car il n'est pas prioritaire.";
// Takes three values, one more than RS_SvcMajPlaceDisqueInsuffisante_SD, because a leading one
// comes before the drive and the megabytes.
inline constexpr StringView RS_EvtSvcMajPlaceDisponibleInsuffisante =
    u"%s : Téléchargement annulé - La place disponible sur le lecteur %s est insuffisante (%d Mo restant)";
inline constexpr StringView RS_EvtSvcMajFichierNonSigne = u"%s : Le fichier reçu n'est pas correctement signé.";
// Argument 0 leads the text. RS_EvtSvcMajNouvelleVersion does the reverse, with the version as
// argument 0 and the leading value as argument 1, so the same argument order does not suit both.
inline constexpr StringView RS_EvtSvcMajFinInstallation = u"%0:s – Mise à jour réussie dans : %1:s.";
inline constexpr StringView RS_EvtSvcMajDemInst = u"%0:s – Demande d'installation via le produit %1:s.";
// Takes the same two values in the same order as RS_EvtSvcMajDemInst.
inline constexpr StringView RS_EvtSvcMajDemInstReEntrante =
    u"%0:s – Annulation demande d'installation via le produit %1:s (installation déjà en cours).";
inline constexpr StringView RS_EvtSvcMajStopNT = u"Arrêt du service Windows : %s.";
inline constexpr StringView RS_EvtSvcMajRelanProc = u"Relancement du processus %s.";
inline constexpr StringView RS_EvtSvcMajEffacTele = u"Le fichier d'installation suivant a été supprimé : %s.";
inline constexpr StringView RS_EvtSvcMajInstChang =
    u"%s – Installation annulée : lors de la demande d'installation le produit n'était pas dans la version actuelle.";
inline constexpr StringView RS_EvtSvcMajPathProcessus = u"%s – Impossible de faire un open process.";
// Comes between two others: RS_EvtSvcMajArretApp asks the application to stop, this one reports a
// process stopped after it failed to close, and RS_EvtSvcMajEchecKillProc reports that even this
// failed, with a number.
inline constexpr StringView RS_EvtSvcMajKillProc = u"%s – Arrêt du processus suite à un échec de fermeture.";
inline constexpr StringView RS_EvtSvcMajEchecKillProc = u"%s – L'arrêt du processus a échoué : %d.";
inline constexpr StringView RS_EvtSvcMajDebutInst = u"%s – Installation de la mise à jour dans : %s.";
inline constexpr StringView RS_EvtSvcMajArretApp = u"%s – Demande d'arrêt de l'application.";
// Three installation errors are told apart here: an integer for the installation itself, a text
// for the installer program, and an integer when its process could not be created.
inline constexpr StringView RS_EvtSvcMajErrImp = u"Erreur lors de l'installation : Erreur %d.";
inline constexpr StringView RS_EvtSvcMajErrPre = u"Erreur du programme d'installation : %s.";
inline constexpr StringView RS_EvtSvcMajErrInstCreatProc =
    u"Erreur lors de la création du processus de l'installation : %d.";
inline constexpr StringView RS_EvtSvcMajErreurTeleIna =
    u"Erreur inattendue lors du téléchargement de %s. Message d'erreur : %s";
inline constexpr StringView RS_EvtSvcMajTimeOut = u"L'installation a échoué : délai dépassé.";
// This text and the next two take the same single value and differ only in the case: first
// registration, new registration, or update of one.
inline constexpr StringView RS_EvtSvcMajEnreProd = u"%s – Mise à jour automatique : premier référencement.";
inline constexpr StringView RS_EvtSvcMajEnreNouvInstProd = u"%s – Mise à jour automatique : nouveau référencement.";
inline constexpr StringView RS_EvtSvcMajEnreMajProd = u"%s – Mise à jour automatique : mise à jour du référencement.";
inline constexpr StringView RS_EvtSvcMajErrConnex = u"%s – Impossible de communiquer avec la mise à jour automatique.";
inline constexpr StringView RS_EvtSvcMajErrNamedPipeMess = u"Erreur de communication : %s.";
// Apart from the word "processus" the text is made of its values, so argument 0 has to say what
// happened.
inline constexpr StringView RS_EvtSvcMajErrNamedPipe = u"%0:s - processus : %1:s.";
inline constexpr StringView RS_EvtSvcMajMeillVers = u"%s – Vérification de la version disponible : version %s.";
// The product comes first, then the server's reply as text.
inline constexpr StringView RS_EvtSvcMajTraceInfo =
    u"Le produit %s a interrogé le serveur de téléchargement. La réponse est : %s.";
// Reports the same failure as RS_SvcMajEcritureDossierImpossible_S, but names the product as well,
// so the folder is argument 1 here.
inline constexpr StringView RS_EvtSvcMajDossierInaccessible =
    u"Le produit %0:s ne peut pas être mis à jour car le service de mise à jour ne parvient pas à écrire dans le "
    u"dossier %1:s.";
// The three values are taken in order: the leading one, the reason of the refusal, then the path.
inline constexpr StringView RS_EvtSvcMajRefusArret =
    u"%s - Refus d'installation pour raisons produits : %s dans le chemin %s";
inline constexpr StringView RS_EvtSvcMajVersionExacte = u"%s – La version %s a été trouvée.";
inline constexpr StringView RS_EvtSvcMajFinTele = u"%s – Téléchargement de la mise à jour réussi.";
inline constexpr StringView RS_EvtSvcMajDebTel = u"%0:s – Démarrage du téléchargement de la mise à jour (%1:s).";
inline constexpr StringView RS_EvtSvcMajClean = u"Suppression de l'installation : %s.";
inline constexpr StringView RS_EvtSvcMajPertInter = u"Pas de connexion internet.";
inline constexpr StringView RS_EvtSvcMajFermeture = u"Fermeture du service de mise à jour.";
inline constexpr StringView RS_EvtSvcMajInterOK = u"Connexion internet établie.";
inline constexpr StringView RS_EvtSvcMajDegradationProtocole = u"Échec de la communication en HTTPS, repli vers HTTP.";
inline constexpr StringView RS_EvtSvcMajDemarrage = u"Démarrage de Mise à jour automatique.";
inline constexpr StringView RS_EvtSvcMajChangProx = u"Modification des paramètres de proxy http.";
inline constexpr StringView RS_EvtSvcMajErrTele = u"%s – Echec du téléchargement de la mise à jour : %s.";
// The third value is the content of the reply, which can show what was sent in place of the
// expected file.
inline constexpr StringView RS_EvtSvcMajTypeMimeInvalid = u"%s – Type MIME Invalide : %s  - Contenu de la réponse : %s";
// The http error is a %s here and in the next text, while RS_ErrConnecWinHttp_D takes an integer;
// the argument's type must follow.
inline constexpr StringView RS_EvtSvcMajErrHttp = u"Erreur Téléchargement. Erreur http %s.";
inline constexpr StringView RS_EvtSvcMajErrConnecWinHttpV2 = u"Connexion internet impossible. Erreur http \"%s\"";
inline constexpr StringView RS_EvtSvcMajErrSoapServeur = u"%s – Erreur SOAP : %s.";
// In HTTP a partial response tells through Content-Range which bytes it carries; without it the
// part received cannot be placed in the file.
inline constexpr StringView RS_EvtSvcMajRangeAbsent =
    u"Téléchargement par range impossible, le header Content-Range est absent";
// The events whose text depends on their values.
inline constexpr StringView RS_EvtSvcMajRelServNT_SS = u"Relancement du service Windows %s : %s";
// The reason is a bare number here, where the two failure texts below take it as text.
inline constexpr StringView RS_EvtSvcMajRelServNTImpossible_SD =
    u"Relancement du service Windows %s impossible (raison %d)";
inline constexpr StringView RS_EvtSvcMajEchecRelServNT_SS = u"Echec du relancement du service Windows %s (%s)";
inline constexpr StringView RS_EvtSvcMajEchecArretServNT_SS = u"Echec de l'arrêt du service Windows %s : %s";
inline constexpr StringView RS_EvtSvcMajOperationReussie = u"Opération effectuée avec succès";
// Lower case and without a full stop, it can stand inside another text, as in "Echec du
// relancement du service Windows X (raison inconnue)".
inline constexpr StringView RS_EvtSvcMajRaisonInconnue = u"raison inconnue";
inline constexpr StringView RS_EvtSvcMajOperationTardive = u"L'opération tarde à être effectuée.";
inline constexpr StringView RS_EvtSvcMajDesactivationMajAuto_S = u"%s – Désactivation de la mise à jour automatique.";
// The colon after %d is plain text, unlike the one in %0:s, which ends an index. %d adds no
// leading zero and the last value is text: 3 and "05" give 3:05.
inline constexpr StringView RS_EvtSvcMajActivationMajSilencieuse_SDS =
    u"%s – Activation de la mise à jour silencieuse à %d:%s.";
inline constexpr StringView RS_EvtSvcMajActivationMajAuto_S = u"%s – Activation de la mise à jour automatique.";
inline constexpr StringView RS_EvtSvcMajLangueReussi_SS = u"Téléchargement réussi de %s vers %s";
// For a failure that has a code; RS_EvtSvcMajLangueEchec_SS says the same without one.
inline constexpr StringView RS_EvtSvcMajLangueEchecCode_SSS =
    u"Echec téléchargement de %s. Message d'erreur : %s (code %s)";
inline constexpr StringView RS_EvtSvcMajLangueEchec_SS = u"Echec téléchargement de %s. Message d'erreur : %s";
// Names no file: its one value is the error message.
inline constexpr StringView RS_EvtSvcMajLangueInattendue_S =
    u"Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : %s";
// The step's number is argument 0, ahead of what was being downloaded and the reason.
inline constexpr StringView RS_EvtSvcMajCacheEchec_DSS =
    u"Echec étape %0:d utilisation du cache téléchargement de %1:s (%2:s)";
inline constexpr StringView RS_EvtSvcMajCacheReussite_S = u"Réussite utilisation du cache téléchargement de %0:s";
inline constexpr StringView RS_EvtSvcMajMajeureEchec_SS = u"Echec installation %0:s (%1:s)";
inline constexpr StringView RS_EvtSvcMajMajeureSucces_SS = u"Succès installation de %0:s (%1:s)";
inline constexpr StringView RS_EvtSvcMajMajeureDemande_S =
    u"Demande d'installation de la nouvelle version majeure %0:s";

// The update service's journal is read page by page; nothing can be extracted from it.
inline constexpr StringView RS_ExtractionJournalSvcMajNonImplementee = u"Extraction sur ce journal non implémentée";

}  // namespace orv
