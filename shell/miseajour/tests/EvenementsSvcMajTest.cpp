// The update service's journal events: the text of each, the XML form each writes and reads back
// (pinned by a page written by the classes themselves), and what a damaged page does to reading.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/serialisation/SerialisationXml.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "shell/miseajour/ErreursSvcMaj.h"
#include "shell/miseajour/EvenementsSvcMaj.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

using FabriqueEvenement = std::function<Ref<IEvenementJournal>()>;

// Turns a function that fills in fields into a factory of T, so a table row needs only the values
// that matter. Each call creates a new event, fills it and returns it as a journal event; tests
// can therefore ask for the same row several times without sharing an object. Fields the function
// leaves alone keep the values given by the constructor, and several rows rely on this.
template <class T, class F>
FabriqueEvenement Evt(F ARemplir) {
  return [ARemplir] {
    auto evenement = Creer<T>(true);
    ARemplir(*evenement);
    return Ref<IEvenementJournal>(evenement.get());
  };
}

// One table row: how to build the event and the exact text it must show. An empty text is a real
// expectation, meaning that the event shows nothing.
struct CasTexteEvenement {
  FabriqueEvenement Creer;
  const char16_t* Texte;
};

// Every class at least once, with the values that change their text; the page of the fixture
// holds them in this order.
const std::vector<CasTexteEvenement>& CasEvenements() {
  // Built once and shared. The page is generated from these rows in order, and the fixture is read
  // back by the same index, so adding, moving or changing a row changes the page and calls for a
  // new fixture. A class may appear in several rows when its text depends on its values.
  static const std::vector<CasTexteEvenement> cas = {
      {Evt<TEvenementNouvelleVersion>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FVersion = u"2026.1.0.4";
       }),
       u"Orvalis Serveur – La nouvelle version 2026.1.0.4 est disponible."},
      {Evt<TEvenementServeurOccupe>([](auto& AE) { AE.FProduit = u"Orvalis Serveur"; }),
       u"Orvalis Serveur : Serveur surchargé - Le téléchargement a été différé car il n'est pas prioritaire."},
      {Evt<TEvenementPlaceDisponibleInsuffisante>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FPlaceLibre = 12;
         AE.FLecteur = u"D:";
       }),
       u"Orvalis Serveur : Téléchargement annulé - La place disponible sur le lecteur D: est insuffisante (12 Mo "
       u"restant)"},
      {Evt<TEvenementFichierNonSigne>([](auto& AE) { AE.FProduit = u"Orvalis Serveur"; }),
       u"Orvalis Serveur : Le fichier reçu n'est pas correctement signé."},
      {Evt<TEvenementFinInstallation>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FChemin = u"C:\\Program Files\\Orvalis";
       }),
       u"Orvalis Serveur – Mise à jour réussie dans : C:\\Program Files\\Orvalis."},
      {Evt<TEvenementDemInst>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FChemin = u"C:\\Program Files\\Orvalis";
       }),
       u"Orvalis Serveur – Demande d'installation via le produit C:\\Program Files\\Orvalis."},
      {Evt<TEvenementDemInstReEntrante>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FChemin = u"C:\\Program Files\\Orvalis";
       }),
       u"Orvalis Serveur – Annulation demande d'installation via le produit C:\\Program Files\\Orvalis (installation "
       u"déjà en cours)."},
      {Evt<TEvenementStopNT>([](auto& AE) { AE.FServNT = u"OrvalisSvc"; }), u"Arrêt du service Windows : OrvalisSvc."},
      {Evt<TEvenementRelanProc>([](auto& AE) { AE.FProcessus = u"orvalis.exe"; }),
       u"Relancement du processus orvalis.exe."},
      {Evt<TEvenementEffacTele>([](auto& AE) { AE.FChemin = u"C:\\Program Files\\Orvalis"; }),
       u"Le fichier d'installation suivant a été supprimé : C:\\Program Files\\Orvalis."},
      {Evt<TEvenementInstChang>([](auto& AE) { AE.FProduit = u"Orvalis Serveur"; }),
       u"Orvalis Serveur – Installation annulée : lors de la demande d'installation le produit n'était pas dans la "
       u"version actuelle."},
      {Evt<TEvenementPathProcessus>([](auto& AE) { AE.FProcessus = u"orvalis.exe"; }),
       u"orvalis.exe – Impossible de faire un open process."},
      {Evt<TEvenementKillProc>([](auto& AE) { AE.FProcessus = u"orvalis.exe"; }),
       u"orvalis.exe – Arrêt du processus suite à un échec de fermeture."},
      {Evt<TEvenementEchecKillProc>([](auto& AE) {
         AE.FProcessus = u"orvalis.exe";
         // A negative code is shown with its sign.
         AE.FExitCode = -3;
       }),
       u"orvalis.exe – L'arrêt du processus a échoué : -3."},
      {Evt<TEvenementDebutInst>([](auto& AE) {
         AE.FProduitTelecharge = u"Orvalis 2026.1";
         AE.FCheminInstalle = u"C:\\Orvalis";
         // The parameters do not appear in the text; only the comparison of attributes after
         // reading the fixture back covers them.
         AE.FParam = u"/S /v";
       }),
       u"Orvalis 2026.1 – Installation de la mise à jour dans : C:\\Orvalis."},
      {Evt<TEvenementArretApp>([](auto& AE) { AE.FNomApplication = u"Console Orvalis"; }),
       u"Console Orvalis – Demande d'arrêt de l'application."},
      {Evt<TEvenementErrImp>([](auto& AE) { AE.FErreurProc = 1603; }), u"Erreur lors de l'installation : Erreur 1603."},
      {Evt<TEvenementErrPre>([](auto& AE) { AE.FStringErreur = u"code 0x80070005"; }),
       u"Erreur du programme d'installation : code 0x80070005."},
      {Evt<TEvenementErrInstCreatProc>([](auto& AE) { AE.FCardinalErreur = 2; }),
       u"Erreur lors de la création du processus de l'installation : 2."},
      {Evt<TEvenementErreurTeleIna>([](auto& AE) {
         AE.FStringErreur = u"délai dépassé";
         AE.FCheminExe = u"https://maj.example/orvalis.exe";
       }),
       u"Erreur inattendue lors du téléchargement de https://maj.example/orvalis.exe. Message d'erreur : délai "
       u"dépassé"},
      {Evt<TEvenementTimeOut>([](auto& AE) { AE.FTimeOut = 600000; }), u"L'installation a échoué : délai dépassé."},
      {Evt<TEvenementEnreProd>([](auto& AE) { AE.FProduit = u"Orvalis Serveur"; }),
       u"Orvalis Serveur – Mise à jour automatique : premier référencement."},
      {Evt<TEvenementEnreNouvInstProd>([](auto& AE) { AE.FProduit = u"Orvalis Serveur"; }),
       u"Orvalis Serveur – Mise à jour automatique : nouveau référencement."},
      {Evt<TEvenementEnreMajProd>([](auto& AE) { AE.FProduit = u"Orvalis Serveur"; }),
       u"Orvalis Serveur – Mise à jour automatique : mise à jour du référencement."},
      {Evt<TEvenementErrConnex>([](auto& AE) { AE.FProduit = u"Orvalis Serveur"; }),
       u"Orvalis Serveur – Impossible de communiquer avec la mise à jour automatique."},
      {Evt<TEvenementErrNamedPipeMess>([](auto& AE) { AE.FMessage = u"Accès refusé <5> & \"x\""; }),
       u"Erreur de communication : Accès refusé <5> & \"x\"."},
      {Evt<TEvenementErrNamedPipe>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FProcessInfo = u"pid 4242";
       }),
       u"Orvalis Serveur - processus : pid 4242."},
      {Evt<TEvenementMeillVers>([](auto& AE) {
         AE.FVersion = u"2026.1.0.4";
         AE.FProduit = u"Orvalis Serveur";
       }),
       u"Orvalis Serveur – Vérification de la version disponible : version 2026.1.0.4."},
      {Evt<TEvenementTraceInfo>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FVersion = u"2026.1.0.4";
       }),
       u"Le produit 2026.1.0.4 a interrogé le serveur de téléchargement. La réponse est : Orvalis Serveur."},
      {Evt<TEvenementDossierInaccessible>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FDossier = u"\\\\serveur\\partage";
       }),
       u"Le produit Orvalis Serveur ne peut pas être mis à jour car le service de mise à jour ne parvient pas à écrire "
       u"dans le dossier \\\\serveur\\partage."},
      {Evt<TEvenementRefusArret>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         // The <, & and quotation marks have to be escaped in XML. They go into the page twice, in
         // an attribute and in the MESSAGE text, and must come back unchanged from both.
         AE.FMessage = u"Accès refusé <5> & \"x\"";
         AE.FChemin = u"C:\\Program Files\\Orvalis";
       }),
       u"Orvalis Serveur - Refus d'installation pour raisons produits : Accès refusé <5> & \"x\" dans le chemin "
       u"C:\\Program Files\\Orvalis"},
      {Evt<TEvenementVersionExacte>([](auto& AE) {
         AE.FVersion = u"2026.1.0.4";
         AE.FProduit = u"Orvalis Serveur";
       }),
       u"Orvalis Serveur – La version 2026.1.0.4 a été trouvée."},
      {Evt<TEvenementFinTele>([](auto& AE) { AE.FProduit = u"Orvalis Serveur"; }),
       u"Orvalis Serveur – Téléchargement de la mise à jour réussi."},
      {Evt<TEvenementDebTel>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FUrl = u"https://maj.example/orvalis-2026.exe";
       }),
       u"Orvalis Serveur – Démarrage du téléchargement de la mise à jour (https://maj.example/orvalis-2026.exe)."},
      {Evt<TEvenementClean>([](auto& AE) { AE.FProduit = u"Orvalis Serveur"; }),
       u"Suppression de l'installation : Orvalis Serveur."},
      {Evt<TEvenementPertInter>([](auto&) {}), u"Pas de connexion internet."},
      {Evt<TEvenementFermeture>([](auto&) {}), u"Fermeture du service de mise à jour."},
      {Evt<TEvenementInterOK>([](auto&) {}), u"Connexion internet établie."},
      {Evt<TEvenementDegradationProtocole>([](auto&) {}), u"Échec de la communication en HTTPS, repli vers HTTP."},
      {Evt<TEvenementDemarrage>([](auto&) {}), u"Démarrage de Mise à jour automatique."},
      {Evt<TEvenementChangProx>([](auto&) {}), u"Modification des paramètres de proxy http."},
      {Evt<TEvenementErrTele>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FMessage = u"Accès refusé <5> & \"x\"";
       }),
       u"Orvalis Serveur – Echec du téléchargement de la mise à jour : Accès refusé <5> & \"x\"."},
      {Evt<TEvenementTypeMimeInvalid>([](auto& AE) {
         AE.FProduit = u"Orvalis Serveur";
         AE.FTypeMime = u"text/html";
         AE.FMessage = u"Accès refusé <5> & \"x\"";
       }),
       u"Orvalis Serveur – Type MIME Invalide : text/html  - Contenu de la réponse : Accès refusé <5> & \"x\""},
      {Evt<TEvenementErrHttp>([](auto& AE) { AE.FStatus = u"503"; }), u"Erreur Téléchargement. Erreur http 503."},
      {[] { return Ref<IEvenementJournal>(Creer<TEvenementErrConnecWinHttp>(true, 12029).get()); },
       u"Connexion internet impossible. Erreur http 12029."},
      {Evt<TEvenementErrConnecWinHttpV2>([](auto& AE) { AE.FMessageErreurHttp = u"Nom d'hôte introuvable"; }),
       u"Connexion internet impossible. Erreur http \"Nom d'hôte introuvable\""},
      {Evt<TEvenementErrSoapServeur>([](auto& AE) {
         AE.FMessage = u"Accès refusé <5> & \"x\"";
         AE.FProduit = u"Orvalis Serveur";
       }),
       u"Orvalis Serveur – Erreur SOAP : Accès refusé <5> & \"x\"."},
      {Evt<TEvenementRangeAbsent>([](auto&) {}),
       u"Téléchargement par range impossible, le header Content-Range est absent"},
      // By status, the reason only for a plain failure.
      {Evt<TEvenementRelServNT>([](auto& AE) {
         AE.FServNT = u"S";
         AE.FStatut = SRSW_Succes;
       }),
       u"Relancement du service Windows S : Opération effectuée avec succès"},
      {Evt<TEvenementRelServNT>([](auto& AE) {
         AE.FServNT = u"S";
         AE.FStatut = SRSW_Echec;
         // A plain failure with a reason shows its number, here "(raison 1058)".
         AE.FRaisonArret = 1058;
       }),
       u"Relancement du service Windows S impossible (raison 1058)"},
      {Evt<TEvenementRelServNT>([](auto& AE) {
         AE.FServNT = u"S";
         // Without a reason code the text says "raison inconnue". The message is filled in to show
         // that a plain failure ignores it.
         AE.FMessage = u"inutile";
         AE.FStatut = SRSW_Echec;
       }),
       u"Echec du relancement du service Windows S (raison inconnue)"},
      {Evt<TEvenementRelServNT>([](auto& AE) {
         AE.FServNT = u"S";
         AE.FMessage = u"Accès refusé";
         AE.FStatut = SRSW_Exception;
         // For an exception the message is shown instead, and the reason code -2 stays out of the
         // text.
         AE.FRaisonArret = -2;
       }),
       u"Echec du relancement du service Windows S (Accès refusé)"},
      {Evt<TEvenementRelServNT>([](auto& AE) {
         AE.FServNT = u"S";
         AE.FStatut = SRSW_DemarrageLongEnCours;
       }),
       u"Relancement du service Windows S : L'opération tarde à être effectuée."},
      {Evt<TEvenementRelServNT>([](auto& AE) { AE.FServNT = u"S"; }), u""},
      {Evt<TEvenementEchecServiceNT>([](auto& AE) {
         AE.FServNT = u"S";
         // As with the restart event, a plain failure ignores the message. This class shows no
         // code, so the reason is always given as unknown.
         AE.FMessage = u"inutile";
         AE.FStatut = SEASW_Echec;
       }),
       u"Echec de l'arrêt du service Windows S : raison inconnue"},
      {Evt<TEvenementEchecServiceNT>([](auto& AE) {
         AE.FServNT = u"S";
         AE.FMessage = u"Accès refusé";
         AE.FStatut = SEASW_Exception;
       }),
       u"Echec de l'arrêt du service Windows S : Accès refusé"},
      {Evt<TEvenementEchecServiceNT>([](auto& AE) {
         AE.FServNT = u"S";
         AE.FStatut = SEASW_ArretLongEnCours;
       }),
       u"Echec de l'arrêt du service Windows S : L'opération tarde à être effectuée."},
      {Evt<TEvenementEchecServiceNT>([](auto& AE) { AE.FServNT = u"S"; }), u""},
      // The hour and its minutes on two digits; horaire taken as unsigned.
      {Evt<TEvenementChangOpt>([](auto& AE) {
         AE.FProduit = u"P";
         AE.FMajAuto = AE.FHeureFixe = true;
         // Minutes since midnight: 545 = 9 x 60 + 5, shown as 9:05. The zero before the 5 comes
         // from the two-digit minutes; the hour is not padded.
         AE.FHoraire = 545;
       }),
       u"P – Activation de la mise à jour silencieuse à 9:05."},
      {Evt<TEvenementChangOpt>([](auto& AE) {
         AE.FProduit = u"P";
         AE.FMajAuto = AE.FHeureFixe = true;
         AE.FHoraire = 549;
       }),
       u"P – Activation de la mise à jour silencieuse à 9:09."},
      {Evt<TEvenementChangOpt>([](auto& AE) {
         AE.FProduit = u"P";
         AE.FMajAuto = AE.FHeureFixe = true;
         // 600 = 10 x 60 + 0, so the minutes must show as 00 and not as a single 0.
         AE.FHoraire = 600;
       }),
       u"P – Activation de la mise à jour silencieuse à 10:00."},
      {Evt<TEvenementChangOpt>([](auto& AE) {
         AE.FProduit = u"P";
         AE.FMajAuto = AE.FHeureFixe = true;
         // Read as an unsigned 32-bit number, -1 is 4294967295 = 71582788 x 60 + 15, hence the odd
         // hour and the 15 minutes. The hour is not brought back into a day.
         AE.FHoraire = -1;
       }),
       u"P – Activation de la mise à jour silencieuse à 71582788:15."},
      {Evt<TEvenementChangOpt>([](auto& AE) {
         AE.FProduit = u"P";
         // FMajAuto is left off and decides first: the fixed hour and its time have no effect on
         // the text.
         AE.FHeureFixe = true;
         AE.FHoraire = 600;
       }),
       u"P – Désactivation de la mise à jour automatique."},
      {Evt<TEvenementChangOpt>([](auto& AE) {
         AE.FProduit = u"P";
         AE.FMajAuto = true;
         // Without FHeureFixe the time is kept in the event but not shown.
         AE.FHoraire = 600;
       }),
       u"P – Activation de la mise à jour automatique."},
      // The same text whatever the time-out.
      {Evt<TEvenementTimeOut>([](auto& AE) { AE.FTimeOut = -7; }), u"L'installation a échoué : délai dépassé."},
      // The product attribute is the answer, the version attribute the product.
      {Evt<TEvenementTraceInfo>([](auto& AE) {
         AE.FProduit = u"A";
         AE.FVersion = u"B";
       }),
       u"Le produit B a interrogé le serveur de téléchargement. La réponse est : A."},
      {Evt<TEvenementTelechargementLangue>([](auto& AE) {
         AE.FUrl = u"https://l.example/de.zip";
         AE.FFichier = u"de.zip";
         // The nature keeps its initial value, which selects the success text; the HTTP code is
         // not shown there.
         AE.FCodeHttp = u"200";
       }),
       u"Téléchargement réussi de https://l.example/de.zip vers de.zip"},
      {Evt<TEvenementTelechargementLangue>([](auto& AE) {
         // Nature 1 is a failed download. The code is added in parentheses only when there is one:
         // "(code 404)" here, nothing in the next row.
         AE.FNatureEvenement = 1;
         AE.FUrl = u"U";
         AE.FChaineErreur = u"introuvable";
         AE.FCodeHttp = u"404";
       }),
       u"Echec téléchargement de U. Message d'erreur : introuvable (code 404)"},
      {Evt<TEvenementTelechargementLangue>([](auto& AE) {
         AE.FNatureEvenement = 1;
         AE.FUrl = u"U";
         AE.FChaineErreur = u"coupure";
       }),
       u"Echec téléchargement de U. Message d'erreur : coupure"},
      {Evt<TEvenementTelechargementLangue>([](auto& AE) {
         // Nature 2 gives the unexpected-error text, which leaves out the URL even though it is
         // set.
         AE.FNatureEvenement = 2;
         AE.FUrl = u"U";
         AE.FChaineErreur = u"disque plein";
       }),
       u"Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : disque plein"},
      {Evt<TEvenementTelechargementLangue>([](auto& AE) {
         // A nature the class does not know gives an empty text and no failure, although the other
         // fields are filled in.
         AE.FNatureEvenement = 3;
         AE.FUrl = u"U";
         AE.FChaineErreur = u"E";
       }),
       u""},
      {Evt<TEvenementUtilisationCacheTelechargement>([](auto& AE) {
         AE.FExeInstallation = u"orvalis.exe";
         // A non-empty error selects the failure text, and the step is shown only there; the next
         // row sets step 4 without an error and shows just the success.
         AE.FErreur = u"somme fausse";
         AE.FEtape = 2;
       }),
       u"Echec étape 2 utilisation du cache téléchargement de orvalis.exe (somme fausse)"},
      {Evt<TEvenementUtilisationCacheTelechargement>([](auto& AE) {
         AE.FExeInstallation = u"orvalis.exe";
         AE.FEtape = 4;
       }),
       u"Réussite utilisation du cache téléchargement de orvalis.exe"},
      {Evt<TEvenementInstallationMajeure>([](auto& AE) {
         AE.FProduitMajeur = u"Orvalis 2027";
         // The error takes precedence over the path: with both set, the text reports the failure.
         // A path alone means success, and neither means the installation was only requested.
         AE.FErreur = u"annulée";
         AE.FCheminInstall = u"C:\\O";
       }),
       u"Echec installation Orvalis 2027 (annulée)"},
      {Evt<TEvenementInstallationMajeure>([](auto& AE) {
         AE.FProduitMajeur = u"Orvalis 2027";
         AE.FCheminInstall = u"C:\\O";
       }),
       u"Succès installation de Orvalis 2027 (C:\\O)"},
      {Evt<TEvenementInstallationMajeure>([](auto& AE) { AE.FProduitMajeur = u"Orvalis 2027"; }),
       u"Demande d'installation de la nouvelle version majeure Orvalis 2027"},
  };
  return cas;
}

// The page as the service gives it: each event on its EVENT element, its text as MESSAGE.
std::string PageEvenements() {
  const Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  const Ref<IDOMNode> racine(document->documentElement());
  TXMLUtils::AjouterNoeudTexte(racine, u"JOURNALPRECEDENT", u"false");
  TXMLUtils::AjouterNoeudTexte(racine, u"JOURNALSUIVANT", u"false");
  const Ref<IDOMNode> evenements(TXMLUtils::AjouterNoeudFils(racine, u"EVENTS"));
  for (const CasTexteEvenement& c : CasEvenements()) {
    // The event is held by a local reference because it is used twice, once for its attributes and
    // once for its text.
    const Ref<IEvenementJournal> evenement = c.Creer();
    const Ref<IDOMNode> element(TXMLUtils::AjouterNoeudFils(evenements, u"EVENT"));
    // Writes the class name in the metainfo attribute and the fields as further attributes.
    // MESSAGE, added afterwards, is the readable text; reading an event back does not depend on
    // it.
    TFSSerialisationXml::SerialiserDansXml(element, evenement.get());
    TXMLUtils::AjouterNoeudTexte(element, u"MESSAGE", evenement->GetTexte());
  }
  return UTF8Encode(TXMLUtils::DocumentEnChaine(document, true));
}

std::string CheminPage() { return test::CheminDonneesEssai("/miseajour/tests/fixtures/journal-svcmaj.xml"); }

using ListeAttributs = std::vector<std::pair<String, String>>;

// Collects name and value pairs in the order the element gives them. The lists are compared as
// vectors, so a change in the order of attributes counts as a difference too.
ListeAttributs Attributs(const Ref<IDOMNode>& AElement) {
  ListeAttributs attributs;
  for (const Ref<IDOMNode>& attribut : AElement->selectNodes(u"@*"))
    attributs.emplace_back(attribut->nodeName(), attribut->nodeValue());
  return attributs;
}

// Parses a short piece of XML and returns its root. A parse failure is reported with the text that
// caused it, but does not stop the test, since a fatal assertion cannot be used in a function that
// returns a value.
Ref<IDOMElement> Element(StringView AXml) {
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  EXPECT_TRUE(document->loadxml(AXml)) << UTF8Encode(AXml);
  return document->documentElement();
}

// The interface does not give the class name, so the object behind it is reached by a cast.
// AEvenement must not be empty, and an object that is not a TObject would throw.
String ClasseDe(const Ref<IEvenementJournal>& AEvenement) { return dynamic_cast<TObject&>(*AEvenement).ClassName(); }

// Destroying an application object finalises the class registry (as at the program's end): an earlier test
// may have done so, and reading an event by its class name needs the classes declared.
class EvenementsSvcMaj : public ::testing::Test {
protected:
  // Runs before each test of the fixture class, so both declarations must bear being repeated.
  void SetUp() override {
    // The error classes are declared too, so the test that refuses TSvcMajErreurSignature refuses
    // a class that is registered, not merely an unknown name.
    DeclarerErreursSvcMaj();
    DeclarerEvenementsSvcMaj();
  }
};

TEST_F(EvenementsSvcMaj, EachEventShowsItsText) {
  // Goes by index so that a failure names the row as well as the class, which several rows may
  // share.
  for (size_t i = 0; i < CasEvenements().size(); ++i) {
    const Ref<IEvenementJournal> evenement = CasEvenements()[i].Creer();
    EXPECT_EQ(evenement->GetTexte(), CasEvenements()[i].Texte)
        << "case " << i << " " << UTF8Encode(ClasseDe(evenement));
  }
}

TEST_F(EvenementsSvcMaj, ThePageTheClassesWriteIsTheFixtureAndWellFormed) {
  const std::string page = PageEvenements();
  // Set to write the fixture again after a deliberate change of the XML form.
  if (std::getenv("ORV_REECRIRE_FIXTURES")) test::EcrireFichier(CheminPage(), page);
  // Compares the complete text, so a change in layout, attribute order or escaping fails just like
  // a changed value.
  EXPECT_EQ(page, test::LireFichierTexte(CheminPage()));
  std::string sortie;
  // Needs xmllint to be runnable. --noout leaves only the error messages, --nonet keeps it off the
  // network, and an exit code of 0 means that the file is well formed; the captured output
  // explains a failure.
  EXPECT_EQ(test::Executer({"xmllint", "--nonet", "--noout", CheminPage()}, &sortie), 0) << sortie;
  // Every class is on the page, and only journal events.
  std::set<String> classes;
  for (const CasTexteEvenement& c : CasEvenements()) {
    const Ref<IEvenementJournal> evenement = c.Creer();
    EXPECT_TRUE(EstClasseEvenementSvcMaj(dynamic_cast<TObject&>(*evenement).ClassType()));
    // A set, because classes such as TEvenementChangOpt have several rows and must count once.
    classes.insert(ClasseDe(evenement));
  }
  // This number must follow the table: it changes when a class enters or leaves it, but not when a
  // class gains another row.
  EXPECT_EQ(classes.size(), 54u);
}

TEST_F(EvenementsSvcMaj, TheFixtureReadsBackToTheSameAttributesAndTexts) {
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  ASSERT_TRUE(document->loadxml(UTF8ToString(test::LireFichierTexte(CheminPage()))));
  const TListeNoeudsDOM elements = document->documentElement()->selectNodes(u"EVENTS/EVENT");
  // Fatal on purpose: the loop uses one index for both the elements and the table, and a
  // difference in size would pair them wrongly or run past the end.
  ASSERT_EQ(elements.size(), CasEvenements().size());
  for (size_t i = 0; i < elements.size(); ++i) {
    const Ref<IEvenementJournal> evenement = LireEvenementSvcMaj(elements[i]);
    // An element without metainfo gives an empty reference, so this is checked before the event is
    // used.
    ASSERT_TRUE(evenement) << "element " << i;
    EXPECT_EQ(ClasseDe(evenement), ClasseDe(CasEvenements()[i].Creer()));
    EXPECT_EQ(evenement->GetTexte(), CasEvenements()[i].Texte) << "element " << i;
    // The text computed from the attributes just read must also equal the one stored on the page,
    // which ties the two halves of each element together.
    EXPECT_EQ(evenement->GetTexte(), TXMLUtils::ValeurTexte(elements[i], u"MESSAGE", u""));
    // Writing the event again to a blank element reveals values lost in reading that the text does
    // not show. The time-out event is an example: its text is the same for 600000 and -7, so only
    // its attribute can differ.
    const Ref<IDOMElement> copie = Element(u"<EVENT/>");
    TFSSerialisationXml::SerialiserDansXml(Ref<IDOMNode>(copie), evenement.get());
    EXPECT_EQ(Attributs(Ref<IDOMNode>(copie)), Attributs(elements[i])) << "element " << i;
  }
}

TEST_F(EvenementsSvcMaj, AnEventWithoutAttributesWritesOnlyItsClassAndReadsFromAnyElement) {
  const Ref<IDOMElement> element = Element(u"<EVENT/>");
  // The temporary event lives until the end of the full statement, and so for the whole call. The
  // cast passes it as a journal event, the same form PageEvenements uses.
  TFSSerialisationXml::SerialiserDansXml(Ref<IDOMNode>(element),
                                         static_cast<IEvenementJournal*>(Creer<TEvenementPertInter>(true).get()));
  EXPECT_EQ(Attributs(Ref<IDOMNode>(element)), (ListeAttributs{{u"metainfo", u"TEVENEMENTPERTINTER"}}));
  // The class name is written in capitals but found in any case. The element's name, attributes
  // the class does not have and child elements are all ignored: timeOut='x' raises no error here
  // because this class has no such field, and "autre" does not replace the event's own text.
  const Ref<IEvenementJournal> lu = LireEvenementSvcMaj(Ref<IDOMNode>(
      Element(u"<X metainfo='tevenementpertinter' produit='P' timeOut='x'><MESSAGE>autre</MESSAGE><Y a='1'/></X>")));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->GetTexte(), u"Pas de connexion internet.");
}

// What a damaged journal gives: an error text, or the event read with the values it shows.
TEST_F(EvenementsSvcMaj, DamagedValuesFailWithTheRunTimesErrorsOrReadAsTheyStand) {
  const struct {
    // Integers are strict: a missing attribute reads as '' and fails, as does the trailing space
    // in '12 '. 2147483648 is one above the largest 32-bit value and fails, while -2147483648 is
    // the smallest and is accepted. exitCode is the tolerant exception, where both 'x' and a
    // missing value give 0.
    const char16_t* Xml;
    // For booleans, true and false are accepted in any case, and so are numbers: '-1' and '7' are
    // true, '0' is false. 'oui' and a missing value fail. A bad horaire fails even with
    // majAuto='0', although the text would not have shown the time.
    const char16_t* Erreur;  // nullptr: reading succeeds with that text
    // Used only when Erreur is null. A missing, unknown or space-padded status is not an error:
    // the event is read and its text is empty.
    const char16_t* Texte;
  } cas[] = {
      {u"<E metainfo='TEvenementTimeOut' timeOut='x'/>", u"'x' n'est pas une valeur entière correcte", nullptr},
      {u"<E metainfo='TEvenementTimeOut'/>", u"'' n'est pas une valeur entière correcte", nullptr},
      {u"<E metainfo='TEvenementErrImp' erreurProc='12 '/>", u"'12 ' n'est pas une valeur entière correcte", nullptr},
      {u"<E metainfo='TEvenementErrImp' erreurProc='2147483648'/>",
       u"'2147483648' n'est pas une valeur entière correcte", nullptr},
      {u"<E metainfo='TEvenementErrImp' erreurProc='-2147483648'/>", nullptr,
       u"Erreur lors de l'installation : Erreur -2147483648."},
      {u"<E metainfo='TEvenementEchecKillProc' processus='p' exitCode='x'/>", nullptr,
       u"p – L'arrêt du processus a échoué : 0."},
      {u"<E metainfo='TEvenementEchecKillProc' processus='p'/>", nullptr, u"p – L'arrêt du processus a échoué : 0."},
      {u"<E metainfo='TEvenementChangOpt' produit='P' majAuto='oui' heureFixe='True' horaire='0'/>",
       u"'oui' n'est pas une valeur booléenne", nullptr},
      {u"<E metainfo='TEvenementChangOpt' produit='P' majAuto='True' horaire='0'/>",
       u"'' n'est pas une valeur booléenne", nullptr},
      {u"<E metainfo='TEvenementChangOpt' produit='P' majAuto='TRUE' heureFixe='-1' horaire='545'/>", nullptr,
       u"P – Activation de la mise à jour silencieuse à 9:05."},
      {u"<E metainfo='TEvenementChangOpt' produit='P' majAuto='7' heureFixe='fAlSe' horaire='545'/>", nullptr,
       u"P – Activation de la mise à jour automatique."},
      {u"<E metainfo='TEvenementChangOpt' produit='P' majAuto='0' heureFixe='1' horaire='x'/>",
       u"'x' n'est pas une valeur entière correcte", nullptr},
      {u"<E metainfo='TEvenementRelServNT' servNT='S' statut='SRSW_Inconnu' raisonarret='0'/>", nullptr, u""},
      {u"<E metainfo='TEvenementRelServNT' servNT='S' statut='' raisonarret='0'/>", nullptr, u""},
      {u"<E metainfo='TEvenementEchecServiceNT' servNT='S' statut='SEASW_Echec '/>", nullptr, u""},
      {u"<E metainfo='TEvenementEchecServiceNT' servNT='S' message='m' statut='SEASW_Exception'/>", nullptr,
       u"Echec de l'arrêt du service Windows S : m"},
      {u"<E metainfo='TEvenementTelechargementLangue' natureevenement='1' url='U' chaineerreur='E'/>", nullptr,
       u"Echec téléchargement de U. Message d'erreur : E"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Xml));
    const Ref<IDOMNode> element(Element(c.Xml));
    if (c.Erreur) {
      // The message is compared as well as the class, because it quotes the rejected value and so
      // shows which attribute stopped the reading.
      test::AttendreException<EConvertError>([&] { LireEvenementSvcMaj(element); }, c.Erreur);
    } else {
      const Ref<IEvenementJournal> lu = LireEvenementSvcMaj(element);
      ASSERT_TRUE(lu);
      EXPECT_EQ(lu->GetTexte(), c.Texte);
    }
  }
}

TEST_F(EvenementsSvcMaj, AFailedReadingLeavesTheEventAsItWas) {
  auto evenement = Creer<TEvenementChangOpt>(true);
  evenement->FProduit = u"P";
  evenement->FHoraire = 545;
  // Only the last attribute, horaire='?', is invalid; the three before it could be read. If fields
  // were assigned one by one, FProduit would already be "Q" and FMajAuto true when the exception
  // leaves. The values must therefore all be converted before the first one is stored.
  EXPECT_THROW(evenement->DeserialiserDepuisXml(
                   Ref<IDOMNode>(Element(u"<E produit='Q' majAuto='1' heureFixe='1' horaire='?'/>"))),
               EConvertError);
  EXPECT_EQ(evenement->FProduit, u"P");
  // Never set by this test, so it must still have the value given at construction.
  EXPECT_FALSE(evenement->FMajAuto);
  EXPECT_EQ(evenement->FHoraire, 545);
}

TEST_F(EvenementsSvcMaj, TheSecondConstructorOfTheConnectionErrorTakesItsCode) {
  // Evt cannot be used here because it calls the constructor without a code. The negative value
  // shows that the code is kept and displayed with its sign.
  const Ref<IEvenementJournal> evenement(Creer<TEvenementErrConnecWinHttp>(true, -12029).get());
  EXPECT_EQ(evenement->GetTexte(), u"Connexion internet impossible. Erreur http -12029.");
}

// The page is outside input: a name it gives creates only a journal event.
TEST_F(EvenementsSvcMaj, OnlyTheJournalsEventsAreCreatedFromAPage) {
  // The first two names are error classes and the third belongs to no event. All three get the
  // same "Meta info inconnue" failure, so the message does not tell whether the class exists.
  for (const char16_t* nom : {u"TSvcMajErreurSignature", u"TErreur", u"TEvenementInexistant"})
    test::AttendreException<Exception>(
        [&] { LireEvenementSvcMaj(Ref<IDOMNode>(Element(u"<E metainfo='" + String(nom) + u"'/>"))); },
        u"Meta info inconnue " + String(nom));
  // An element without a class name is not an error: it gives an empty reference, which a caller
  // must test before use.
  EXPECT_FALSE(LireEvenementSvcMaj(Ref<IDOMNode>(Element(u"<E produit='P'><MESSAGE>texte</MESSAGE></E>"))));
}

}  // namespace
}  // namespace orv
