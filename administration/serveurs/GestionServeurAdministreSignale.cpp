/*
 * Runs the console's side of one administered server: it opens the connection, keeps the server
 * application's interlocutor while it lasts, and derives from it the state, the title, the actions
 * and the unlocking. Network events arrive through small subscriber objects that test their
 * pointer to the entity before using it. A connection locks the entity and starts its refreshes,
 * Deverrouiller authenticates and lifts the lock, and a disconnection drops the interlocutor and
 * closes the session. The constructor connects last, and the destructor stops the reconnection and
 * detaches the connection's subscriber before it closes anything.
 */
#include "administration/serveurs/GestionServeurAdministreSignale.h"

#include "administration/entites/AfficheurMessagesServeurAS.h"
#include "administration/entites/Chaines_Entites.h"
#include "administration/entites/ExceptionsASAuthentification.h"
#include "administration/entites/GestionASMessagesServeur.h"
#include "administration/entites/I_MessagesServeur.h"
#include "administration/serveurs/Chaines_ServeurSignale.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/AfficheurInformation.h"
#include "platform/rtl/Format.h"
#include "platform/win/GestionnaireServices.h"
#include "platform/win/Ressources.h"
#include "system/environnement/ContexteExecution.h"
#include "system/environnement/DossiersApplication.h"
#include "system/environnement/InformationApplication.h"
#include "system/windows/ServicesNT.h"

namespace orv {
namespace {

// The reference starts null and TryGet's answer is not read, so an extension that is not
// registered comes back as null. The callers have to test the result: the console application, the
// progress factory and the service configuration are all optional here.
template <Interface I>
Ref<I> ExtensionApplication() {
  Ref<I> extension;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(extension);
  return extension;
}

}  // namespace

void DeclarerInterfacesServeurSignale() { DeclarerInterfaceInvocable<INotifieurCSAdministrationApplicatifServeur>(); }

// The architecture travels as the platform ordinal, and InformationApplicationDeDescription makes
// the opposite cast: the two functions have to change together.
Ref<IRefJsonObject> DescriptionApplicationConsole(IInformationApplication& AInformation) {
  return CreerDescriptionApplication(TypeDescriptionApplication{
      AInformation.GetIdentifiant(), AInformation.GetProduit(), AInformation.GetGenre(), AInformation.GetVersion(),
      static_cast<TypePlateforme>(AInformation.GetArchitecture()), AInformation.GetPaysDistribution()});
}

// Rebuilds the information of an application from what its peer sent. A description that cannot be
// read gives null, which TraiterConnexion turns into a refusal.
Ref<IInformationApplication> InformationApplicationDeDescription(const Ref<IRefJsonObject>& ADescription) {
  TypeDescriptionApplication description;
  if (!LireDescriptionApplication(ADescription, description)) return nullptr;
  return Creer<TInformationApplication>(true, description.IDProduit, description.Produit, description.Genre,
                                        description.Version, static_cast<uint8_t>(description.Plateforme),
                                        description.Pays, uint8_t{0});
}

// ---- Wait, reconnection and subscribers

TPatienceInterlocuteurAS::TPatienceInterlocuteurAS(TGestionServeurAdministreSignale* AEntite, SourceTickCount AHorloge)
    : TTimeoutInterlocuteur(AHorloge ? Horloge(AHorloge) : Horloge()), FEntite(AEntite) {}

// The waiting display is held back while one of the server's own progress windows is visible, so
// the two do not show together. Without an entity there is nothing to hide behind and the answer
// is true.
bool TPatienceInterlocuteurAS::AttentePeutEtreAffichee() {
  return FEntite == nullptr || !FEntite->ProgressionVisible();
}

// The first retry falls one interval after the creation, because the entity's constructor makes
// the first attempt itself.
TServiceReconnexionServeurAdministre::TServiceReconnexionServeurAdministre(TGestionServeurAdministreSignale* AEntite)
    : TServiceKerbelNonReentrant(true), FEntite(AEntite), FProchainEssai(Maintenant() + kIntervalleMs) {}

// Executer and ProchaineEcheanceMs both work on deadlines computed from this clock. An entity with
// a clock of its own imposes it; otherwise the system's tick count is read.
uint64_t TServiceReconnexionServeurAdministre::Maintenant() const {
  const SourceTickCount horloge = FEntite ? FEntite->Horloge() : nullptr;
  return horloge ? horloge() : LireTickCount();
}

bool TServiceReconnexionServeurAdministre::Executer() {
  if (FEntite == nullptr) return true;
  const uint64_t maintenant = Maintenant();
  if (maintenant >= FProchainEssai) {
    // The next attempt is counted from now, not from the missed deadline: with a deadline of 10000
    // and a call at 13500, it falls at 13500 plus the interval, so a blocked main loop is not
    // followed by a burst of attempts. It is set before Connecter, so it holds even if the attempt
    // throws.
    FProchainEssai = maintenant + kIntervalleMs;
    FEntite->Connecter();
  }
  return true;
}

// A detached service has no deadline to announce, since Executer would do nothing.
std::optional<uint64_t> TServiceReconnexionServeurAdministre::ProchaineEcheanceMs() {
  if (FEntite == nullptr) return std::nullopt;
  return FProchainEssai;
}

// An EAbort thrown by TraiterConnexion goes through here to the interlocutor: that is how a
// refusal reaches the connection, so it must not be caught at this level.
void TAbonneInterlocuteurClient::SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (FEntite) FEntite->TraiterConnexion(AInterlocuteur);
}

void TAbonneInterlocuteurClient::SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (FEntite) FEntite->TraiterDeconnexion(AInterlocuteur);
}

void TAbonneInterlocuteurClient::SurErreur(const Ref<IInterlocuteur>&, const String& AMessage, bool) {
  if (FEntite) FEntite->TraiterErreur(AMessage);
}

// The stop asked for by an update ends the whole console, not only this entity. Without a console
// application registered, nothing happens.
void TAbonneClientSvcMajServeurAdministre::SurArretPourMaj() {
  if (FEntite == nullptr) return;
  if (const Ref<IApplicationConsoleAS> application = ExtensionApplication<IApplicationConsoleAS>())
    application->TerminerApplication();
}

// The lookup shared by the notifications below. An identifier the entity does not hold gives null,
// so a notification that comes before Instancier or after Liberer is dropped without an error.
Ref<IProgression> TAbonneNotificationsProgression::Progression(const Guid& AIdentifiant) {
  Ref<IProgression> progression;
  if (FEntite == nullptr || !FEntite->TryGetProgression(AIdentifiant, progression)) return nullptr;
  return progression;
}

void TAbonneNotificationsProgression::Instancier(const Guid& AIdentifiant, TKBPatienceOptions AOptions,
                                                 const String& ACaption) {
  if (FEntite == nullptr) return;
  const Ref<IFabriqueProgression> fabrique = ExtensionApplication<IFabriqueProgression>();
  // Without a factory nothing is recorded, and the later notifications for this identifier find
  // null and do nothing.
  if (!fabrique) return;
  FEntite->AjouterProgression(AIdentifiant, fabrique->CreerProgression(AOptions, ACaption));
}

void TAbonneNotificationsProgression::Liberer(const Guid& AIdentifiant) {
  if (FEntite) FEntite->RetirerProgression(AIdentifiant);
}

void TAbonneNotificationsProgression::Afficher(const Guid& AIdentifiant) {
  // Showing has conditions that the setters do not have: the entity's refreshes must be active and
  // the main window must not be minimised. A display skipped here is not remembered, although the
  // progress object goes on receiving its texts and values.
  if (FEntite == nullptr || !FEntite->ServiceActualisation().GetActif()) return;
  if (const Ref<IApplicationConsoleAS> application = ExtensionApplication<IApplicationConsoleAS>();
      application && application->FenetrePrincipaleMinimisee())
    return;
  if (const Ref<IProgression> progression = Progression(AIdentifiant)) progression->Afficher();
}

void TAbonneNotificationsProgression::Masquer(const Guid& AIdentifiant) {
  const Ref<IProgression> progression = Progression(AIdentifiant);
  if (!progression) return;
  progression->Masquer();
  // FEntite cannot be null here, because Progression only finds something through it.
  FEntite->DemanderActualisation(true, 0, 0);
}

void TAbonneNotificationsProgression::SetChangeTitre(const Guid& AIdentifiant, const String& ATexte) {
  if (const Ref<IProgression> progression = Progression(AIdentifiant)) progression->SetTitre(ATexte);
}

void TAbonneNotificationsProgression::SetTexteInfo(const Guid& AIdentifiant, const String& ATexte) {
  if (const Ref<IProgression> progression = Progression(AIdentifiant)) progression->SetTexte(ATexte);
}

void TAbonneNotificationsProgression::SetValeur(const Guid& AIdentifiant, int32_t AValeur) {
  if (const Ref<IProgression> progression = Progression(AIdentifiant)) progression->SetValeur(AValeur);
}

void TAbonneNotificationsProgression::SetValeurMin(const Guid& AIdentifiant, int32_t AValeurMin) {
  if (const Ref<IProgression> progression = Progression(AIdentifiant)) progression->SetMin(AValeurMin);
}

void TAbonneNotificationsProgression::SetValeurMax(const Guid& AIdentifiant, int32_t AValeurMax) {
  if (const Ref<IProgression> progression = Progression(AIdentifiant)) progression->SetMax(AValeurMax);
}

void TAbonneNotificationsProgression::SetOptions(const Guid& AIdentifiant, TKBPatienceOptions AOptions) {
  if (const Ref<IProgression> progression = Progression(AIdentifiant)) progression->SetOptions(AOptions);
}

void TAbonneAdministrationApplicatifServeur::SurChangementsLibelles(const String& ANom, const String& ADescriptif) {
  if (FEntite) FEntite->SurChangementsLibelles(ANom, ADescriptif);
}

// ---- The entity

TGestionServeurAdministreSignale::TGestionServeurAdministreSignale(
    const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs, int32_t AOptionContexte,
    StringView AIdentifiantServeur, const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const Ref<IInformationApplication>& AInformationApplicationConsole, const Ref<IClientSvcMaj>& AClientMaj,
    bool ACreationSuperAdministrateurPermise, StringView AIcone, StringView AIcone64,
    TypeGenreApplicationKerbel AGenreApplication, const Ref<IAttente>& AAttente,
    const Ref<IRefJsonObject>& ADescription, SourceTickCount AHorloge, IGestionnaireServices* AGestionnaireServices)
    : TGestionServeurAdministre(AVerrouillage, AGestionTraitementDiffere, AInformationApplicationConsole,
                                ACreationSuperAdministrateurPermise, AIcone, AIcone64, AGenreApplication, AAttente,
                                AHorloge),
      FGestionnaireServices(AGestionnaireServices) {
  // The service is registered before the connector exists. An early run would only reach
  // Connecter, which tests FConnecteur.
  FServiceReconnexion = Creer<TServiceReconnexionServeurAdministre>(this);
  TServicesApplication::Ajouter(Ref<IServiceKerbel>(FServiceReconnexion.get()), dsiIdle, psiIndifferent, true);
  FIdentifiantServeur = String(AIdentifiantServeur);

  FPatience = Creer<TPatienceInterlocuteurAS>(this, AHorloge);
  FFabriqueInvocateurs = Creer<TFabriqueInvocateursInterlocuteurs>(
      true, kTypeClientServeurSignale, AAttente, Ref<IGestionAttenteMaxInterlocuteur>(FPatience.get()));
  const Ref<IInterface> fabriqueInvocateurs(
      static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabriqueInvocateurs.get()));
  if (AFabriqueConnecteurs) {
    // FLocal decides the version check, the update client, the form of the title and the
    // visibility of both actions, so it has to be known before the first connection.
    FLocal = AFabriqueConnecteurs->EstLocal();
    FConnecteur = AFabriqueConnecteurs->CreerConnecteur(AAttente, fabriqueInvocateurs);
  } else {
    // Without a factory the entity counts as remote and gets a socket client on a zeroed address.
    // The interlocutor below can then be built in the same way, but a real address has to be given
    // before a connection can succeed.
    FLocal = false;
    FConnecteur = Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(
        Creer<TConnecteurClientSocket>(AAttente, sockaddr_storage{}, fabriqueInvocateurs, kVersionProtocoleConnecteurs)
            .get()));
  }
  // Only a remote server keeps the update client; the one passed for a local server is ignored.
  if (!FLocal) FClientMaj = AClientMaj;

  FInterlocuteur =
      Creer<TInterlocuteurServiceCommunication>(kRolesConsoleVersServeur, FConnecteur, ADescription, false);
  // The subscriber is attached before Connecter is called at the end, so the first connection
  // event finds it in place.
  FAbonneInterlocuteur = Creer<TAbonneInterlocuteurClient>(this, FGestionSessions);
  FInterlocuteur->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()), false);

  // An empty server identifier leaves the execution context null, and the special folder below is
  // then built without one.
  if (!FIdentifiantServeur.empty())
    FContexteExecution = CreerContexteExecution(u"Serveur", AOptionContexte, FIdentifiantServeur, false, false);
  FDossierSpecial = Creer<TDossierSpecial>(true, FInformationApplication, FContexteExecution, nullptr);

  // The three subscriptions that follow are matched by three removals in the destructor, made with
  // the same interface references. A subscription added here needs its removal there.
  TGestionnaireInvocateursMultiplesCS& invocateurs = *FInterlocuteur->GetGestionnaireInvocateursMultiples();
  FAbonneClientMaj = Creer<TAbonneClientSvcMajServeurAdministre>(this);
  invocateurs.GetInvocateur<IAbonneClientSvcMaj>()->Ajouter(Ref<IInterface>(FAbonneClientMaj), false);
  FAbonneProgression = Creer<TAbonneNotificationsProgression>(this);
  invocateurs.GetInvocateur<IFabriqueProgressionAsync>()->Ajouter(
      Ref<IInterface>(static_cast<IFabriqueProgressionAsync*>(FAbonneProgression.get())), false);
  FAbonneLibelles = Creer<TAbonneAdministrationApplicatifServeur>(this);
  invocateurs.GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->Ajouter(
      Ref<IInterface>(static_cast<INotifieurCSAdministrationApplicatifServeur*>(FAbonneLibelles.get())), false);

  // The handlers of both actions capture this, so the actions must not outlive the entity; the
  // destructor releases them itself.
  FActionArreterApplication = std::make_unique<TAction>(nullptr);
  FActionArreterApplication->SetGroupIndex(40);
  FActionArreterApplication->OnUpdate = [this](TComponent&) { MettreAJourActionArret(); };
  FActionArreterApplication->OnExecute = [this](TComponent&) { ExecuterActionArret(); };
  FActionServiceWindows = std::make_unique<TAction>(nullptr);
  FActionServiceWindows->SetGroupIndex(41);
  FActionServiceWindows->OnUpdate = [this](TComponent&) { MettreAJourActionServiceWindows(); };
  FActionServiceWindows->OnExecute = [this](TComponent&) { ExecuterActionServiceWindows(); };

  // These helpers come after the interlocutor, because GetInvocateurNotificationsMessages
  // dereferences it without a test.
  TGestionASMessagesServeur::Creer(*this, GetInvocateurNotificationsMessages());
  TAfficheurMessagesServeurAS::Creer(*this);

  // Connecting comes last: once the connector is started, events can reach TraiterConnexion, which
  // uses the interlocutor, the sessions and the subscribers set up above.
  Connecter();
}

TGestionServeurAdministreSignale::~TGestionServeurAdministreSignale() {
  // The reconnection goes first, otherwise it could start again the connector that is about to be
  // closed.
  if (FServiceReconnexion) {
    FServiceReconnexion->SetActif(false);
    TServicesApplication::Enlever(Ref<IServiceKerbel>(FServiceReconnexion.get()));
    FServiceReconnexion->Detacher();
    FServiceReconnexion = nullptr;
  }
  // The interlocutor tells of the server's departure while it is switched off: the entity, half
  // destroyed, hears nothing more.
  FAbonneInterlocuteur->Detacher();
  if (FInterlocuteur) {
    // The server's notifications are unsubscribed before the closing, in the reverse order of
    // their subscription.
    TGestionnaireInvocateursMultiplesCS& invocateurs = *FInterlocuteur->GetGestionnaireInvocateursMultiples();
    invocateurs.GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->Retirer(
        Ref<IInterface>(static_cast<INotifieurCSAdministrationApplicatifServeur*>(FAbonneLibelles.get())));
    invocateurs.GetInvocateur<IFabriqueProgressionAsync>()->Retirer(
        Ref<IInterface>(static_cast<IFabriqueProgressionAsync*>(FAbonneProgression.get())));
    invocateurs.GetInvocateur<IAbonneClientSvcMaj>()->Retirer(Ref<IInterface>(FAbonneClientMaj));
    try {
      FInterlocuteur->Fermer();
    } catch (...) {
      // A destructor does not throw: a connection that fails to close goes with the entity.
    }
    FInterlocuteur->GetAbonnes()->Retirer(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()));
  }
  // Late notifications of the connection find detached subscribers.
  static_cast<TAbonneClientSvcMajServeurAdministre&>(*FAbonneClientMaj).Detacher();
  FAbonneProgression->Detacher();
  FAbonneLibelles->Detacher();
  FPatience->Detacher();
  FInterlocuteurServeur = nullptr;
  FActionArreterApplication.reset();
  FActionServiceWindows.reset();
}

// Locking also erases the channel key of the server connection, so a locked entity does not keep
// the key of an earlier login. Offline there is no interlocutor, hence nothing to erase, and
// unlocking leaves the key alone.
void TGestionServeurAdministreSignale::SetVerrouille(bool AVerrouille) {
  TGestionServeurAdministre::SetVerrouille(AVerrouille);
  if (AVerrouille && FInterlocuteurServeur) EffacerCleCanal(FInterlocuteurServeur);
}

// Tells only that the connector is active, which can be true before the server application's
// interlocutor has arrived or after it was refused. Code that talks to the server has to test
// FInterlocuteurServeur as well, as TryGetService does.
bool TGestionServeurAdministreSignale::EstConnecte() { return FInterlocuteur && FInterlocuteur->ConnecteurActif(); }

String TGestionServeurAdministreSignale::GetTexteInfo() {
  String texte = TGestionServeurAdministre::GetTexteInfo();
  if (!FIdentifiantServiceWindows.empty())
    texte += u"\r\n\r\n" + Format(LoadResString(RS_ServiceWindowsAssocie_S), {FIdentifiantServiceWindows});
  return texte;
}

String TGestionServeurAdministreSignale::GetTitre() {
  IInformationApplication& console = *FInformationApplicationConsole;
  // A local server is titled without an address. A remote one reads as the console's label, a
  // slash, the address, a dash and the server's label, which tells apart two servers of the same
  // version.
  if (FLocal) return console.LibelleVersion(0, 2) + GetLibelleVersion(25);
  return console.LibelleVersion(4, 18) + u" / " + FAdresse + u" - " + GetLibelleVersion(18);
}

// More than a getter: it recomputes the state and notifies the subscribers when it has changed.
// FEtat is stored before the notification, so a subscriber that calls GetEtat in its turn finds
// the same value and does not start another round. Offline, each call also asks for the state of
// the Windows service.
TypeEtatServeurAdministre TGestionServeurAdministreSignale::GetEtat() {
  TypeEtatServeurAdministre etat;
  if (FInterlocuteurServeur)
    etat = GetEtatEnLigne();
  else
    etat = ServiceWindowsInstalle() ? ESA_EteintAvecService : ESA_EteintSansService;
  if (etat != FEtat) {
    FEtat = etat;
    FAbonnes.Notifier([this](IAbonneGestionServeurAdministre& AAbonne) { AAbonne.SurChangementEtat(this); });
  }
  return etat;
}

// Looks only at the list of proxies, without fetching the service and without requiring an active
// connector. A true answer is therefore no promise that TryGetService succeeds.
bool TGestionServeurAdministreSignale::ServiceRecense(const Guid& AGuid) {
  return FInterlocuteurServeur && FInterlocuteurServeur->GetListeProxies() != nullptr &&
         FInterlocuteurServeur->GetListeProxies()->ProxyRecense(AGuid);
}

bool TGestionServeurAdministreSignale::TryGetService(const Guid& AGuid, Ref<IInterface>& AService) {
  // Cleared first, so that a false answer does not leave the caller with an earlier reference.
  AService = nullptr;
  if (!EstConnecte() || !FInterlocuteurServeur || FInterlocuteurServeur->GetListeProxies() == nullptr) return false;
  return FInterlocuteurServeur->GetListeProxies()->TryGetServiceDeGuid(AGuid, AService);
}

// The deadline is not touched: if it has passed during a pause, the first run after the
// reactivation connects at once.
void TGestionServeurAdministreSignale::ActiverReconnexion(bool AActive) {
  if (FServiceReconnexion) FServiceReconnexion->SetActif(AActive);
}

Ref<IInterlocuteur> TGestionServeurAdministreSignale::GetInterlocuteurDeRole(int32_t ARoles) {
  if (!FInterlocuteurServeur) return nullptr;
  // ARoles is a bit mask and one common bit is enough: asked for 6, an interlocutor of roles 2
  // matches, since 2 & 6 is 2. The kept interlocutor is tried first, then the search starts from
  // it.
  const auto roles = static_cast<uint32_t>(ARoles);
  if ((FInterlocuteurServeur->GetRoles() & roles) != 0) return FInterlocuteurServeur;
  return TrouverInterlocuteurParRole(FInterlocuteurServeur, roles);
}

bool TGestionServeurAdministreSignale::ProgressionVisible() const {
  for (const auto& [id, progression] : FProgressions)
    if (progression && progression->EstVisible()) return true;
  return false;
}

uint32_t TGestionServeurAdministreSignale::EtatServiceWindows() {
  // Without a service identifier the system is not asked, and ServiceWindowsInstalle then answers
  // false. A service manager given to the constructor takes the place of the default one.
  if (FIdentifiantServiceWindows.empty()) return kEtatServiceNTInconnu;
  return FGestionnaireServices
             ? TServiceControlManager::EtatDuServiceNT(*FGestionnaireServices, FIdentifiantServiceWindows)
             : TServiceControlManager::EtatDuServiceNT(FIdentifiantServiceWindows);
}

// Only the started state counts. A service installed in another state is not launched, and its
// action then opens the management of the service instead of stopping it.
bool TGestionServeurAdministreSignale::ServiceWindowsLance() { return EtatServiceWindows() == kEtatServiceNTDemarre; }

bool TGestionServeurAdministreSignale::ServiceWindowsInstalle() {
  return EtatServiceWindows() != kEtatServiceNTInconnu;
}

// The reconnection calls this at each interval without looking at the state of the connection, so
// Demarrer has to accept a connector that is already started.
void TGestionServeurAdministreSignale::Connecter() {
  if (FConnecteur) FConnecteur->Demarrer();
}

Ref<IInvocateurMultiple> TGestionServeurAdministreSignale::GetInvocateurNotificationsMessages() {
  return FInterlocuteur->GetGestionnaireInvocateursMultiples()->GetInvocateur<INotificationMessagesServeur>();
}

Ref<IConfigurationServicesWindows> TGestionServeurAdministreSignale::ConfigurationServices() {
  return ExtensionApplication<IConfigurationServicesWindows>();
}

// Without parameters, or without the service configuration extension, nothing is installed and no
// message is shown.
void TGestionServeurAdministreSignale::InstallerServiceWindows(bool AAvecDemarrage, bool AOption1, bool AOption2) {
  const Ref<IParametresServicesNT> parametres = GetParametresServiceWindows();
  if (!parametres) return;
  if (const Ref<IConfigurationServicesWindows> configuration = ConfigurationServices())
    configuration->GererServiceWindows(AAvecDemarrage ? GASW_CreationDemarrage : GASW_Creation,
                                       parametres->Identifiant(), parametres, AOption1, AOption2);
}

// A lock object that can treat one entity at a time is told of the change; otherwise the entity's
// own lock is set directly.
void TGestionServeurAdministreSignale::VerrouillerParConsole(bool AVerrouille) {
  if (const Ref<IVerrouillageAdminAS> verrou = Interroger<IVerrouillageAdminAS>(FVerrouillage))
    verrou->VerrouillerEntite(this, AVerrouille);
  else
    SetVerrouille(AVerrouille);
}

// Sorts a new interlocutor by its role bits. The application role is tested first, so an
// interlocutor that also has one of the other bits is treated as the server application alone.
void TGestionServeurAdministreSignale::TraiterConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  const uint32_t roles = AInterlocuteur->GetRoles();
  // Only a remote server is checked, on its administration port as well as on its application. The
  // refusals throw before the entity is locked or the interlocutor kept, so a refused server never
  // counts as online.
  if (!FLocal && (roles & (kRolePortAdministrationADistance | kRoleApplicationServeur)) != 0) {
    const Ref<IInformationApplication> info = InformationApplicationDeDescription(AInterlocuteur->GetInfoProtection());
    if (!info) {
      // A server that does not say what it is cannot be checked: it is refused like an
      // incompatible one.
      FDerniereErreur = LoadResString(RS_ServeurIncompatible);
      NoterCompatibiliteServeur(false);
      throw EAbort(LoadResString(RS_ServeurIncompatible));
    }
    // The thrown text is the one TraiterErreur compares with, so both have to use the same string.
    // The server's information is applied only after the check has passed.
    if (!VerifierCompatibilite(info)) throw EAbort(LoadResString(RS_ServeurIncompatible));
    AppliquerInformationApplication(info);
  }
  // Gives the interlocutor a serialisation context bound to the entity's sessions. The three
  // branches call it before PreparerProxies, so the context is in place when the proxies are
  // prepared.
  const auto donnerContexte = [&] {
    AInterlocuteur->SetContexteSerialisationParent(
        Ref<IContexteSerialisation>(Creer<TContexteSerialisationSessionUtilisateur>(FGestionSessions).get()));
  };
  if ((roles & kRoleApplicationServeur) != 0) {
    donnerContexte();
    AInterlocuteur->PreparerProxies(FInterlocuteur->GetGestionnaireInvocateursMultiples());
    // A new connection starts locked, so an earlier unlocking does not carry over to it. With no
    // interlocutor kept yet, this lock has no channel key to erase.
    VerrouillerParConsole(true);
    // Kept before the refresh and the notification, because GetEtat, TryGetService and
    // GetInterlocuteurDeRole answer from it.
    FInterlocuteurServeur = AInterlocuteur;
    SetActualisationActive(true);
    DemanderActualisation(true, 0, 0);
    FAbonnes.Notifier([this](IAbonneGestionServeurAdministre& AAbonne) { AAbonne.SurChangementEtat(this); });
    // Read once per connection, from the main loop (the question is a remote call).
    FModeDeverrouillageSpecialHebergement = MDSH_Aucun;
    if (FGestionTraitementDiffere)
      FGestionTraitementDiffere->Ajouter(Creer<TTraitementDiffereGestionAuthentificationSpecialHebergement>(this),
                                         true);
    SurConnexionApplicationServeur();
  } else if ((roles & kRoleServiceBaseUtilisateurs) != 0) {
    donnerContexte();
    try {
      AInterlocuteur->PreparerProxies(nullptr);
      // Reached only when the proxies are prepared: a failure above skips the announcement, so
      // subscribers are not told of a service that did not answer.
      FAbonnesLogin.Notifier(
          [](IAbonneEvenementLoginServeurAdministre& AAbonne) { AAbonne.SurServeurBaseUtilisateursPret(); });
    } catch (...) {
      // The users-base service is used when it answers; its proxies failing leaves the entity as it was.
    }
  } else if ((roles & kRoleInterlocuteurSecurite) != 0) {
    donnerContexte();
    try {
      AInterlocuteur->PreparerProxies(nullptr);
    } catch (...) {
      // As above.
    }
  }
}

void TGestionServeurAdministreSignale::TraiterErreur(const String& AMessage) {
  // The refused connection is closed with the refusal's text, which comes back here.
  if (ServeurIncompatible() && AMessage == LoadResString(RS_ServeurIncompatible)) return;
  FDerniereErreur = AMessage;
}

void TGestionServeurAdministreSignale::TraiterDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  const uint32_t roles = AInterlocuteur->GetRoles();
  if ((roles & kRoleApplicationServeur) != 0) {
    // A server application that was refused, or that is not the one kept, leaves the entity as it
    // is: clearing its lock or closing its session would undo what another connection did.
    if (!FInterlocuteurServeur || FInterlocuteurServeur.get() != AInterlocuteur.get()) return;
    // The invokers of FInterlocuteur belong to the entity and outlive this connection. The
    // server's proxies are taken out of them so that they do not pile up from one reconnection to
    // the next.
    if (TGestionnaireInvocateursMultiplesCS* serveur = AInterlocuteur->GetGestionnaireInvocateursMultiples())
      FInterlocuteur->GetGestionnaireInvocateursMultiples()->DesabonnerProxies(*serveur);
    FModeDeverrouillageSpecialHebergement = MDSH_Aucun;
    FermerProgressions();
    SetActualisationActive(false);
    // Dropped before the lock changes and the subscribers are told, so whoever calls GetEtat from
    // the notification already sees the server as offline.
    FInterlocuteurServeur = nullptr;
    VerrouillerParConsole(false);
    FAbonnes.Notifier([this](IAbonneGestionServeurAdministre& AAbonne) { AAbonne.SurChangementEtat(this); });
    if (FGestionSessions) FGestionSessions->FermerSessionCouranteCliente();
  } else if ((roles & kRoleServiceBaseUtilisateurs) != 0 && ServiceActualisation().GetActif()) {
    // Losing the users service while the entity is still being refreshed locks the administration
    // again. When the application has left first, the refreshes are already off and this branch
    // does nothing.
    if (FVerrouillage) FVerrouillage->SetVerrouille(true);
  }
}

// ---- Actions

void TGestionServeurAdministreSignale::MettreAJourActionArret() {
  FActionArreterApplication->SetCaption(FLibelleActionArret);
  // A server running as a Windows service is stopped by the other action, so this one is hidden
  // for it.
  FActionArreterApplication->SetVisible(FLocal && EstConnecte() && !ServiceWindowsLance());
  FActionArreterApplication->SetEnabled(!EstEteint());
}

void TGestionServeurAdministreSignale::ExecuterActionArret() {
  // Unlocking comes first, because the right is read from the server for the user who logged in. A
  // cancelled login ends here without a message; a missing right object and a cleared bit get the
  // same refusal.
  if (!Deverrouiller()) return;
  Ref<IDroitAdministrationServeur> droit;
  if (TryGetDroitAdministration(droit) && droit && droit->DroitBit3())
    ArreterApplication();
  else
    AfficherInformation(LoadResString(RS_DroitsInsuffisantsServeur));
}

void TGestionServeurAdministreSignale::MettreAJourActionServiceWindows() {
  TAction& action = *FActionServiceWindows;
  if (!FLocal) {
    action.SetVisible(false);
    return;
  }
  action.SetVisible(true);
  // The label number follows the case: 2 for a running service, 1 for one installed but not
  // running, 0 for none. Running is tested first, since a running service is installed too, and
  // ExecuterActionServiceWindows has to keep the same order.
  if (ServiceWindowsLance()) {
    action.SetCaption(GetLibelleActionServiceWindows(2));
    // A running service can be stopped only when the server behind it is in the state ESA_Arrete.
    // Reading that state through GetEtat may notify the subscribers.
    action.SetEnabled(GetEtat() == ESA_Arrete);
  } else if (ServiceWindowsInstalle()) {
    action.SetCaption(GetLibelleActionServiceWindows(1));
    // Being connected while the service is not running means that the server runs as an
    // application, so the service cannot be managed until that one has gone.
    action.SetEnabled(!EstConnecte());
  } else {
    action.SetCaption(GetLibelleActionServiceWindows(0));
    action.SetEnabled(true);
  }
}

void TGestionServeurAdministreSignale::ExecuterActionServiceWindows() {
  // The state is asked for again instead of being deduced from the caption, because the service
  // may have changed since the last update of the action.
  if (ServiceWindowsLance()) {
    if (Deverrouiller()) {
      Ref<IDroitAdministrationServeur> droit;
      if (!TryGetDroitAdministration(droit) || !droit || !droit->DroitBit3()) {
        AfficherInformation(LoadResString(RS_DroitsInsuffisantsServeur));
        return;
      }
      // The refreshes stop and the lock closes before the stop is requested, so the entity does
      // not go on questioning a server that is shutting down.
      SetActualisationActive(false);
      if (FVerrouillage) FVerrouillage->SetVerrouille(true);
      if (const Ref<IConfigurationServicesWindows> configuration = ConfigurationServices())
        configuration->GererServiceWindows(GASW_Arret, FIdentifiantServiceWindows, nullptr, false, false);
      DemanderActualisation(true, 0, 0);
      return;
    }
  } else if (ServiceWindowsInstalle()) {
    if (const Ref<IConfigurationServicesWindows> configuration = ConfigurationServices())
      configuration->AfficherGestionServiceWindows(FIdentifiantServiceWindows);
  } else {
    // No service yet: it is created and started in one operation.
    InstallerServiceWindows(true, false, true);
  }
  DemanderActualisation(true, 0, 0);
}

// ---- Unlock

bool TGestionServeurAdministreSignale::Deverrouiller() {
  // The state on entry is kept because authenticating may change it, and the login events below
  // are sent only when this call did the authentication. An entity found unlocked skips the login
  // and goes straight to the end.
  const bool verrouillee = FVerrouille;
  bool resultat = !verrouillee;
  bool special = false;
  bool creerSuperAdministrateur = false;
  TypeLoginOffusque loginUtilise = TypeLoginOffusque::Create(u"");
  TypeJetonLogin jeton;
  uint32_t ident = 0;
  if (verrouillee) {
    // The question is asked in the mode MDSH_Kerbel alone; in the other modes special stays false.
    if (FModeDeverrouillageSpecialHebergement == MDSH_Kerbel)
      special = PoserQuestionOuiNon(LoadResString(RS_QuestionDeverrouillerIU),
                                    LoadResString(RS_TitreSpecialHebergement)) == mrYes;
    resultat = !AuthentifierAutomatiquement(special, jeton, ident);
    // The super administrator is created only when no dialog was needed, the constructor allowed
    // it and the special mode was not chosen. A login typed in the dialog below leaves this flag
    // false.
    if (resultat) creerSuperAdministrateur = FCreationSuperAdministrateurPermise && !special;
  }

  if (!resultat) {
    // Without the dialog's window the login cannot be asked: no attempt.
    const Ref<IDialogueLoginAS> dialogue = FenetreServeurAdministre<IDialogueLoginAS>();
    // Only failed authentications are counted: three of them take the counter through 2 and 1 to 0
    // and end the loop. Cancelling the dialog leaves it at once.
    int essaisRestants = dialogue ? 3 : 0;
    while (!resultat && essaisRestants > 0) {
      String login;
      String motDePasse;
      String propose = FDernierLogin.ValeurOffusquee.Taille() ? FDernierLogin.ValeurEnClair() : String();
      const bool valide = dialogue->DemanderLoginEtMotDePasse(GetTitre(), u"", propose, login, motDePasse);
      // The clear text of the proposed login is needed only while the dialog is open. The login
      // and the password are erased in the same way on both paths out of this loop body, and a new
      // path has to do it too.
      EffacerChaine(propose);
      if (!valide) {
        EffacerChaine(login);
        EffacerChaine(motDePasse);
        break;
      }
      // Kept before the authentication, so after a wrong password the dialog comes back with the
      // login already filled in.
      FDernierLogin = TypeLoginOffusque::Create(login);
      loginUtilise = FDernierLogin;
      try {
        Authentifier(login, motDePasse, jeton, ident);
        MemoriserLoginMotDePasse(login, motDePasse);
        resultat = true;
      } catch (const ESAEchecAuthentification& e) {
        --essaisRestants;
        AfficherInformation(e.Message());
      } catch (const Exception& e) {
        // A refusal to open a login, a right missing: shown, and the dialog comes again.
        AfficherInformation(e.Message());
      }
      EffacerChaine(login);
      EffacerChaine(motDePasse);
    }
  }

  // A flag apart from resultat, because a successful login still ends in failure when the super
  // administrator was due and has not been created.
  bool echec = !resultat;
  if (resultat && verrouillee) {
    FAbonnesLogin.Notifier(
        [&](IAbonneEvenementLoginServeurAdministre& AAbonne) { AAbonne.SurReussiteLogin(loginUtilise, jeton, ident); });
    if (creerSuperAdministrateur) {
      TypeLoginOffusque nouveau;
      bool cree = false;
      try {
        cree = CreerSuperAdministrateur(nouveau);
      } catch (const Exception& e) {
        // The server's users service missing or failing: the base cannot be put in service now.
        AfficherErreur(e.Message());
      }
      if (!cree) {
        echec = true;
      } else {
        // The entity was opened without a typed login. It authenticates again after the creation,
        // and the new login becomes both the one proposed next time and the one given for
        // memorisation.
        ReAuthentifier(jeton, ident, true);
        FDernierLogin = nouveau;
        loginUtilise = nouveau;
      }
    }
  }
  // The lock is lifted only here, once the login and any creation have succeeded, and after the
  // subscribers have been given the login to memorise.
  if (!echec) {
    FAbonnesLogin.Notifier(
        [&](IAbonneEvenementLoginServeurAdministre& AAbonne) { AAbonne.SurMemorisationLogin(loginUtilise); });
    if (FVerrouillage) FVerrouillage->SetVerrouille(false);
    return true;
  }
  // After a failure or a cancellation the lock is applied again, provided the entity is still
  // locked.
  if (FVerrouille && FVerrouillage) FVerrouillage->AppliquerVerrouillage(true);
  return false;
}

bool TTraitementDiffereDeverrouillerGestionServeurAdministre::Executer() {
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return false;
  auto* entite = dynamic_cast<TGestionServeurAdministreSignale*>(FEntite);
  // The conditions are read when the treatment runs, not when it was queued: meanwhile the entity
  // may have been unlocked or hidden, and the dialog would then come up for nothing.
  if (!entite || !entite->EstVerrouille() || !entite->EstAffichee()) return true;
  // No login dialog is raised while the console is minimised.
  if (const Ref<IApplicationConsoleAS> application = ExtensionApplication<IApplicationConsoleAS>())
    if (application->FenetrePrincipaleMinimisee()) return true;
  entite->Deverrouiller();
  return true;
}

bool TTraitementDiffereGestionAuthentificationSpecialHebergement::Executer() {
  // The base is run first, and FEntite is used only if it answers true.
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return false;
  auto* entite = dynamic_cast<TGestionServeurAdministreSignale*>(FEntite);
  if (!entite) return true;
  TypeModeDeverrouillageSpecialHebergement mode = MDSH_Aucun;
  // The special mode is optional: a missing authentication service or a failed remote call gives
  // MDSH_Aucun, and unlocking then follows the ordinary path.
  try {
    Ref<IServiceASAuthentification> service;
    if (entite->TryGetServiceAuthentification(service)) mode = service->GetModeDeverrouillageSpecialHebergement();
  } catch (const Exception&) {
    mode = MDSH_Aucun;
  }
  // An ordinal this console does not know is no special mode.
  if (mode > MDSH_Academie) mode = MDSH_Aucun;
  entite->SetModeDeverrouillageSpecialHebergement(mode);
  return true;
}

}  // namespace orv
