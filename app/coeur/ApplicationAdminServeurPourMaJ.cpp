/*
 * Runs the console without windows to bring it to the best version found among its saved servers.
 * Initialisation registers the services, then one connection per server is started before the main
 * loop. A connection's report is posted to the loop, becomes a deferred treatment and ends in
 * RecevoirVersion, which drops that connection and, once the list is empty, asks for an
 * installation or quits. The list of connections therefore serves as the count of answers still
 * awaited. After the loop the update client is stopped, then the deferred treatments, before the
 * extensions are removed.
 */
#include "app/coeur/ApplicationAdminServeurPourMaJ.h"

#include <algorithm>

#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "comm/channels/ResolutionNom.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/TimeoutInterlocuteur.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "foundation/text/LigneDeCommande.h"
#include "platform/rtl/Format.h"
#include "shell/miseajour/ClientBasNiveauSvcMaj.h"
#include "shell/miseajour/ClientSvcMaj.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

namespace {

// The interlocutor of a connection to a remote server and the kind of its calls.
constexpr uint32_t kRolesConsoleMaJ = 0x400;
constexpr uint32_t kTypeClientConnexionMaJ = 128;
// A server that does not answer within this time counts as one that failed.
constexpr int32_t kDelaiAppelsConnexionMaJMs = 5000;
// The server counts when its first two version numbers are the console's.
constexpr int32_t kNumerosCompatibilite = 2;
constexpr int kNiveauTraceMaJ = 1;

inline constexpr StringView kFormatLancementMaJ = u"Lancement de la mise à jour de %s dans le contexte \"%s\"";
inline constexpr StringView kDemarrageConnexion = u"Demarrage connexion sur ";
inline constexpr StringView kLancementMaJ = u"Lancement de la mise à jour.";
inline constexpr StringView kFormatReceptionVersion = u"Réception version %s";
inline constexpr StringView kFormatMeilleureVersion = u"Meilleure version %s";
inline constexpr StringView kFormatException = u"Exception %s";

Ref<TPersistanceParametresApplicatif> OuvrirConfigHttp(const String& AFichier) {
  return TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1");
}

}  // namespace

// ---- One connection

TGestionConnexionServeurAdministre::TGestionConnexionServeurAdministre(
    const TypeServeurAdministreADistance& AServeur, TypeGenreApplicationKerbel AApplicationCompatible,
    TApplicationAdminServeurPourMaJ& AApplication, const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const Ref<IInformationApplication>& AInformationApplication, const Ref<IAttente>& AAttente,
    const Ref<IRefJsonObject>& ADescription, const Ref<IClientSvcMajSecondaire>& AClientSvcMajSecondaire)
    : FServeurAdministreADistance(AServeur),
      FApplicationAdminServeurPourMaJ(AApplication),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FInformationApplication(AInformationApplication),
      FAttente(AAttente),
      FClientSvcMajSecondaire(AClientSvcMajSecondaire),
      FDescription(ADescription) {
  IInformationApplication& info = *AInformationApplication;
  // Describes the server being looked for: the console's own identity and version, with the kind
  // replaced by the compatible one. NotifierConnexion compares the peer with it.
  FInfoAppServeurCompatible =
      Creer<TInformationApplication>(true, info.GetIdentifiant(), info.GetProduit(), AApplicationCompatible,
                                     info.GetVersion(), info.GetArchitecture(), info.GetPaysDistribution(), uint8_t{0});
}

TGestionConnexionServeurAdministre::~TGestionConnexionServeurAdministre() {
  // Unsubscribing comes before closing, so an event raised by the closing finds no connection to
  // report to.
  Desabonner();
  if (FInterlocuteurLocal) {
    try {
      FInterlocuteurLocal->Fermer();
    } catch (...) {
      // A destructor does not throw: a connection that fails to close goes with its object.
    }
  }
}

void TGestionConnexionServeurAdministre::Desabonner() {
  if (!FAbonneInterlocuteur) return;
  // Detached before it is taken off the list: an event arriving between the two steps finds a null
  // connection and is ignored.
  FAbonneInterlocuteur->Detacher();
  if (FInterlocuteurLocal)
    FInterlocuteurLocal->GetAbonnes()->Retirer(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()));
}

// Builds the chain from the resolved address to the connector, the interlocutor and its
// subscriber. An Exception at any step becomes false, which lets the caller go on with the next
// server; what was already built is undone by the destructor.
bool TGestionConnexionServeurAdministre::Demarrer() {
  try {
    const std::vector<sockaddr_storage> adresses =
        ResoudreNom(FServeurAdministreADistance.AdresseServeur, IntToStr(FServeurAdministreADistance.PortServeur),
                    kResolutionPassive, kFamilleNonPrecisee, kTypeSocketFlux, 0);
    const Ref<IGestionAttenteMaxInterlocuteur> politique(
        Creer<TTimeoutInterlocuteur>(kDelaiAppelsConnexionMaJMs).get());
    const Ref<IInterface> fabrique(static_cast<IFabriqueInvocateursInterlocuteurs*>(
        Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientConnexionMaJ, FAttente, politique).get()));
    // The connector opens one address: the first IPv4 one the resolver gives, else its first.
    FConnecteur = Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(
        Creer<TConnecteurClientSocket>(FAttente, ChoisirAdresseIPv4DePreference(adresses), fabrique,
                                       kVersionProtocoleConnecteurs)
            .get()));
    FInterlocuteurLocal = Creer<TInterlocuteurServiceCommunication>(kRolesConsoleMaJ, FConnecteur, FDescription, false);
    FAbonneInterlocuteur = Creer<TAbonneInterlocuteurClientMaJ>(this);
    FInterlocuteurLocal->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()), false);
    // Started last, once the subscriber is in place, so that a quick answer or an early error is
    // not missed.
    FConnecteur->Demarrer();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// An unusable peer reports an empty version rather than nothing, because RecevoirVersion waits for
// one report per connection. With two numbers compared, a console at 5.2.10 takes the version of a
// data server at 5.2.14, while one at 5.3.0 counts as empty.
void TGestionConnexionServeurAdministre::NotifierConnexion(const Ref<IInformationApplication>& AInfoServeur) {
  if (AInfoServeur && EstCompatibleAvec(*AInfoServeur, *FInfoAppServeurCompatible, kNumerosCompatibilite))
    SignalerVersion(AInfoServeur->GetVersion());
  else
    SignalerVersion({});
}

void TGestionConnexionServeurAdministre::NotifierErreur() { SignalerVersion({}); }

// The exchange reads and sets the flag in one step: if an answer and an error arrive together on
// two threads, one of them sees false and goes on, the other sees true and returns.
void TGestionConnexionServeurAdministre::SignalerVersion(const TypeVersion& AVersion) {
  // A connection reports once: an error after the version, or a second peer, changes nothing.
  if (FVersionSignalee.exchange(true)) return;
  // The report may come from the communication layer's threads; the deferred treatments belong to
  // the main loop's thread, so the treatment is queued from there.
  FApplicationAdminServeurPourMaJ.Boucle().Poster([application = &FApplicationAdminServeurPourMaJ,
                                                   traitements = FGestionTraitementDiffere, version = AVersion,
                                                   client = FClientSvcMajSecondaire, connexion = this] {
    // The connection travels as a bare pointer that serves as an identity: RecevoirVersion
    // compares it with the list's entries and does not read through it.
    traitements->Ajouter(
        Ref<ITraitementDiffere>(
            Creer<TTraitementDiffereSignalementVersion>(*application, version, client, connexion).get()),
        true);
  });
  if (FAbonneInterlocuteur) FAbonneInterlocuteur->Detacher();
}

void TAbonneInterlocuteurClientMaJ::SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  TGestionConnexionServeurAdministre* connexion = FConnexion.load();
  if (!connexion || !AInterlocuteur) return;
  // Only a peer that presented its description says which application it is.
  const Ref<IRefJsonObject> description = AInterlocuteur->GetInfoProtection();
  // Returning without a report leaves the flag unset, so a later connection event or an error can
  // still report for this server.
  if (!description) return;
  connexion->NotifierConnexion(InformationApplicationDeDescription(description));
}

void TAbonneInterlocuteurClientMaJ::SurErreur(const Ref<IInterlocuteur>&, const String&, bool) {
  if (TGestionConnexionServeurAdministre* connexion = FConnexion.load()) connexion->NotifierErreur();
}

bool TTraitementDiffereSignalementVersion::Executer() {
  FApplication.RecevoirVersion(FConnexion, FVersion, FClient);
  return true;
}

// ---- The application

TApplicationAdminServeurPourMaJ::TApplicationAdminServeurPourMaJ(
    const Ref<IInformationApplication>& AInformationApplication, TypeGenreApplicationKerbel AApplicationCompatible,
    TBoucleMessages* ABoucle)
    : TApplicationKerbelVcl(AInformationApplication, nullptr, false, ABoucle),
      FApplicationCompatible(AApplicationCompatible),
      FVersionActuelle(AInformationApplication->GetVersion()) {}

// Connections left by an early end are destroyed here, while the application they refer to still
// has all its members.
TApplicationAdminServeurPourMaJ::~TApplicationAdminServeurPourMaJ() { FListeConnexionServeurAdministre.clear(); }

void TApplicationAdminServeurPourMaJ::Tracer(StringView ALigne) {
  if (FTrace) FTrace->Tracer(ALigne, kNiveauTraceMaJ);
}

void TApplicationAdminServeurPourMaJ::Initialiser() {
  TApplicationKerbelVcl::Initialiser();
  Ref<IAttente> attente;
  GetExtension(attente, false);
  Ref<IDossierSpecial> dossiers;
  GetExtension(dossiers, false);
  Ref<IInformationApplication> information;
  GetExtension(information, false);
  Ref<IListePersistanceParametresApplicatif> fichiers;
  GetExtension(fichiers, false);

  // Two parameter files are opened: the one of the versioned level goes to the update client, the
  // one of the application level to the list of remote servers. Both are also put in the shared
  // list of files.
  const Ref<IPersistanceParametresApplicatif> fichierVersionne(
      TPersistanceParametresApplicatif::CreatePourNiveau(*information, *dossiers, NDS_AppliVersionnee, nullptr).get());
  const Ref<IPersistanceParametresApplicatif> fichierApplication(
      TPersistanceParametresApplicatif::CreatePourApplication(*information, *dossiers, nullptr).get());
  fichiers->Ajouter(fichierVersionne);
  fichiers->Ajouter(fichierApplication);

  const String dossierInstance = dossiers->GetDossierInstance();
  FTrace = CreerTraceMisesAJour(dossierInstance, TLigneDeCommande::ParametrePresent(u"traces"));
  Tracer(Format(kFormatLancementMaJ, {information->LibelleVersion(4, 0), dossierInstance}));

  const Ref<ISessionsClientsHttp> sessions(
      Creer<TSessionsClientsHttp>(true, *information, *dossiers, false, [](const String& AFichier) {
        return Ref<IPersistanceParametresApplicatifPartages>(OuvrirConfigHttp(AFichier));
      }).get());
  AjouterExtension(ISessionsClientsHttp::IID, sessions);

  const Ref<IClientBasNiveauSvcMaj> basNiveau(
      Creer<TClientBasNiveauSvcMajNonGraphique>(information, attente, fichierVersionne, sessions,
                                                TypeParamClientSvcMaj::ParDefaut())
          .get());
  const Ref<TClientSvcMajNonGraphiqueSecondaire> client = Creer<TClientSvcMajNonGraphiqueSecondaire>(basNiveau);
  // One object answers for both identifiers, so AvantBouclePrincipale starts the same client that
  // RecevoirVersion later asks to install; Finaliser has to remove both entries.
  AjouterExtensions({IClientSvcMaj::IID, IClientSvcMajSecondaire::IID},
                    Ref<IInterface>(static_cast<IClientSvcMaj*>(client.get())));

  AjouterExtension(
      IGestionTraitementDiffere::IID,
      Ref<IInterface>(static_cast<IGestionTraitementDiffere*>(Creer<TGestionTraitementDiffere>(true).get())));
  AjouterExtension(
      IListeServeursAdministresADistance::IID,
      Ref<IInterface>(static_cast<IListeServeursAdministresADistance*>(
          Creer<TListeServeursAdministresADistance>(true, fichierApplication, nullptr, std::vector<uint16_t>{})
              .get())));
}

void TApplicationAdminServeurPourMaJ::AvantBouclePrincipale() {
  Ref<IAttente> attente;
  GetExtension(attente, false);
  const Ref<IClientSvcMajSecondaire> client = DictionnaireExtensions().Get<IClientSvcMajSecondaire>(true);
  const Ref<IGestionTraitementDiffere> traitements = DictionnaireExtensions().Get<IGestionTraitementDiffere>(true);
  Ref<IInformationApplication> information;
  GetExtension(information, false);
  const Ref<IListeServeursAdministresADistance> liste =
      DictionnaireExtensions().Get<IListeServeursAdministresADistance>(true);

  // The client is started before the connections, so that this is already done when the last
  // report asks it to install.
  DictionnaireExtensions().Get<IClientSvcMaj>(true)->Demarrer();
  const Ref<IRefJsonObject> description = DescriptionApplicationConsole(*information);

  for (const TypeServeurAdministreADistance& serveur : liste->GetServeurs()) {
    Tracer(String(kDemarrageConnexion) + serveur.AdresseServeur + u" (port " + IntToStr(serveur.PortServeur) + u")");
    Tracer(kLancementMaJ);
    auto connexion = std::make_unique<TGestionConnexionServeurAdministre>(
        serveur, FApplicationCompatible, *this, traitements, information, attente, description, client);
    // Only a connection that started is counted; a failed one is destroyed at the end of its turn.
    // With three servers of which one fails to start, the decision comes after two reports. A
    // report arriving during this loop waits for the main loop, so RecevoirVersion does not meet a
    // list still being filled.
    if (connexion->Demarrer()) FListeConnexionServeurAdministre.push_back(std::move(connexion));
  }
  // With no saved server, or none that started, no report will come to end the application, so it
  // is ended here.
  if (FListeConnexionServeurAdministre.empty()) Terminer();
}

void TApplicationAdminServeurPourMaJ::RecevoirVersion(TGestionConnexionServeurAdministre* AConnexion,
                                                      const TypeVersion& AVersion,
                                                      const Ref<IClientSvcMajSecondaire>& AClient) {
  Tracer(Format(kFormatReceptionVersion, {AVersion.EnChaine()}));
  // Removing the entry destroys the connection, which unsubscribes and closes it. This is done
  // first, so that the empty-list test below takes the present report into account.
  std::erase_if(FListeConnexionServeurAdministre,
                [&](const std::unique_ptr<TGestionConnexionServeurAdministre>& AElement) {
                  return AElement.get() == AConnexion;
                });
  // The best version starts empty, so an empty report does not replace it. A special version is
  // kept only when the console's own is special. From reports 5.2.12, empty and 5.2.11, none
  // special, 5.2.12 remains.
  if (FMeilleureVersion < AVersion && (FVersionActuelle.EstVersionSpeciale() || !AVersion.EstVersionSpeciale()))
    FMeilleureVersion = AVersion;
  if (!FListeConnexionServeurAdministre.empty()) return;
  if (FMeilleureVersion > FVersionActuelle) {
    Tracer(Format(kFormatMeilleureVersion, {FMeilleureVersion.EnChaine()}));
    try {
      // A refused installation ends the application at once; an accepted one leaves the loop
      // running. An exception ends it too and is traced, not passed on to the main loop.
      if (!AClient->InstallerVersion(FMeilleureVersion, true, true)) Terminer();
    } catch (const Exception& e) {
      Terminer();
      Tracer(Format(kFormatException, {e.Message()}));
    }
  } else {
    Terminer();
  }
}

void TApplicationAdminServeurPourMaJ::ApresBouclePrincipale() {
  if (const Ref<IClientSvcMaj> client = DictionnaireExtensions().Get<IClientSvcMaj>(true)) client->Arreter();
  if (const Ref<IGestionTraitementDiffere> traitements = DictionnaireExtensions().Get<IGestionTraitementDiffere>(true))
    traitements->Terminer();
  TApplicationKerbelVcl::ApresBouclePrincipale();
}

void TApplicationAdminServeurPourMaJ::Finaliser() {
  // The client leaves under both identifiers before the sessions it was built on, and the base
  // finalisation comes last, after the services added here are gone.
  SupprimerExtension(IClientSvcMaj::IID);
  SupprimerExtension(IClientSvcMajSecondaire::IID);
  SupprimerExtension(ISessionsClientsHttp::IID);
  SupprimerExtension(IListeServeursAdministresADistance::IID);
  SupprimerExtension(IGestionTraitementDiffere::IID);
  TApplicationKerbelVcl::Finaliser();
}

}  // namespace orv
