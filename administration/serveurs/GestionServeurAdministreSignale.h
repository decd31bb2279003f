// A data server the console reaches itself: on this machine over its local channel (a server that
// signalled its start) or at a distance over a TCP socket. The entity owns the whole connection
// stack towards that server: its connector (made by a connector factory), the invoker factory and
// the wait object of its calls, the console's interlocutor with the entity's subscribers attached,
// and an idle service that asks the connector again every 4 s. When the server application's
// interlocutor connects, the entity checks that it may administer it, hears its notifications
// (messages, progress windows, labels, updates), locks itself so that a login is asked again,
// switches its refresh on and tells its subscribers its state changed. It offers two actions: stop
// the server application, and install, start or stop the server's system service.
//
// Everything here runs on the GUI thread: the interlocutor tells its subscribers there, and the
// reconnection is an idle service that is not re-entered.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "administration/entites/ServeurAdministre.h"
#include "administration/serveurs/ConnecteursServeurAdministre.h"
#include "comm/interlocutor/GestionAttenteMaxInterlocuteur.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/TimeoutInterlocuteur.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "foundation/properties/I_ContexteExecution.h"
#include "foundation/serialisation/Progression.h"
#include "platform/vcl/ActnList.h"
#include "shell/miseajour/InterfacesSvcMaj.h"
#include "system/windows/ParamConfigAdminWindows.h"
#include "system/windows/ParametresServicesNT.h"
#include "users/sessions/AdminServeurAnonyme.h"

namespace orv {

class IGestionnaireServices;
class TGestionServeurAdministreSignale;

// The roles of the interlocutors the entity meets.
inline constexpr uint32_t kRolesConsoleVersServeur = 0x400;
inline constexpr uint32_t kRoleApplicationServeur = 0x100;
inline constexpr uint32_t kRolePortAdministrationADistance = 0x200;
inline constexpr uint32_t kRoleServiceBaseUtilisateurs = 8;
inline constexpr uint32_t kRoleInterlocuteurSecurite = 2;
// The value the console's invoker factory hands to every invoker it makes.
inline constexpr uint32_t kTypeClientServeurSignale = 128;

// Declares the notifications the entity hears (the folder's start-up declarations).
void DeclarerInterfacesServeurSignale();

// The console's description of itself (the keys of TypeDescriptionApplication) for its
// interlocutor; and the application a peer's description names, nil when the description does not
// read (a peer that is then taken as incompatible).
Ref<IRefJsonObject> DescriptionApplicationConsole(IInformationApplication& AInformation);
Ref<IInformationApplication> InformationApplicationDeDescription(const Ref<IRefJsonObject>& ADescription);

// Sets an entity's lock and tells the console lock's subscribers; the console lock offers it.
class IVerrouillageAdminAS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B3D1402D-C9BE-4E7F-8A4A-C35CD952F8C2}");
  virtual void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrouille) = 0;

protected:
  ~IVerrouillageAdminAS() = default;
};

// Makes the entity of a server from its connector factory and its identifier (the registry of
// administered servers uses it).
class IInstanciateurGestionServeurAdministre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{97D1E095-4633-4C89-A165-C0C1B1ED540E}");
  virtual std::unique_ptr<TGestionServeurAdministreSignale> CreerGestionServeur(
      const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs, StringView AIdentifiantServeur) = 0;

protected:
  ~IInstanciateurGestionServeurAdministre() = default;
};

// What the entity needs of the console's main window and application, found in the application's
// extension dictionary (absent: never minimised, and nothing ends).
class IApplicationConsoleAS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E27A4B90-5C1D-4F38-9A06-D84B3E7F2C15}");
  virtual bool FenetrePrincipaleMinimisee() = 0;
  // Asks the GUI application to end.
  virtual void TerminerApplication() = 0;

protected:
  ~IApplicationConsoleAS() = default;
};

// The configuration of the machine's services, which the console runs elevated, found in the
// application's extension dictionary (absent: nothing is done).
class IConfigurationServicesWindows : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6B91D3F4-0E57-4A2C-8D7B-53A6C0E9F418}");
  // AParametres: the service's parameters for an installation; nil for a start or a stop, which
  // name the service only (with empty account and password). ATitre: the caption of the
  // configuration screen for this request; empty: the usual one.
  virtual void GererServiceWindows(TypeGenreActionServiceWindows AAction, const String& AIdentifiant,
                                   const Ref<IParametresServicesNT>& AParametres, bool AOption1, bool AOption2,
                                   const String& ATitre = String()) = 0;
  // Opens the configuration screen on the management of that service.
  virtual void AfficherGestionServiceWindows(const String& AIdentifiant) = 0;

protected:
  ~IConfigurationServicesWindows() = default;
};

// The maximum wait of the entity's calls: the protocol's time limit (the library options'
// Interlocuteur.DelaiAttenteMax, on the entity's clock), after which a call that got no answer, as
// on a channel the server never keyed, ends with "La durée d'exécution maximale est dépassée.".
// The wait window the interface shows after 3 s may show only while none of the entity's progress
// windows is visible (a server's long operation already shows its own).
class TPatienceInterlocuteurAS : public TTimeoutInterlocuteur {
  ORV_CLASSE(TPatienceInterlocuteurAS, TTimeoutInterlocuteur)
public:
  TPatienceInterlocuteurAS(TGestionServeurAdministreSignale* AEntite, SourceTickCount AHorloge);

  virtual bool AttentePeutEtreAffichee();
  void Detacher() { FEntite = nullptr; }

private:
  TGestionServeurAdministreSignale* FEntite;  // not counted: the entity detaches it when it goes
};

// Asks the entity to connect every 4000 ms of its clock, the first time 4000 ms after creation,
// with no limit, until it is switched off. Its due tick wakes the idle loop. Built auto-free.
class TServiceReconnexionServeurAdministre : public TServiceKerbelNonReentrant, public IServiceKerbelEcheance {
  ORV_CLASSE(TServiceReconnexionServeurAdministre, TServiceKerbelNonReentrant, IServiceKerbelEcheance)
public:
  static constexpr uint64_t kIntervalleMs = 4000;

  explicit TServiceReconnexionServeurAdministre(TGestionServeurAdministreSignale* AEntite);

  bool Executer() override;
  std::optional<uint64_t> ProchaineEcheanceMs() override;
  void Detacher() { FEntite = nullptr; }

  uint64_t ProchainEssai() const { return FProchainEssai; }

private:
  uint64_t Maintenant() const;

  TGestionServeurAdministreSignale* FEntite;  // not counted: the entity detaches it when it goes
  uint64_t FProchainEssai;
};

// The subscribers the entity attaches to its interlocutor. Each holds the entity uncounted; the
// entity detaches them when it goes, after which they do nothing. Built auto-free.
class TAbonneInterlocuteurClient : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TAbonneInterlocuteurClient, TObjetInterfacable, IAbonneInterlocuteur)
public:
  TAbonneInterlocuteurClient(TGestionServeurAdministreSignale* AEntite,
                             const Ref<IGestionSessionsUtilisateurs>& AGestionSessions)
      : TObjetInterfacable(true), FEntite(AEntite), FGestionSessions(AGestionSessions) {}
  void Detacher() { FEntite = nullptr; }

  void SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String& AMessage, bool AFatale) override;
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

  const Ref<IGestionSessionsUtilisateurs>& GestionSessions() const { return FGestionSessions; }

private:
  TGestionServeurAdministreSignale* FEntite;
  Ref<IGestionSessionsUtilisateurs> FGestionSessions;
};

// The server's update service is about to replace the console: the console ends.
class TAbonneClientSvcMajServeurAdministre : public TObjetInterfacable, public IAbonneClientSvcMaj {
  ORV_CLASSE(TAbonneClientSvcMajServeurAdministre, TObjetInterfacable, IAbonneClientSvcMaj)
public:
  explicit TAbonneClientSvcMajServeurAdministre(TGestionServeurAdministreSignale* AEntite)
      : TObjetInterfacable(true), FEntite(AEntite) {}
  void Detacher() { FEntite = nullptr; }

  void SurArretPourMaj() override;
  void SurMajProgrammee(TypeProduitKerbel, TypeGenreApplicationKerbel, const TypeVersion&, int32_t,
                        TypeNatureDelaiAvantMaj) override {}
  void SurMajAnnulee() override {}

private:
  TGestionServeurAdministreSignale* FEntite;
};

// The server opens and drives progress windows on the console, each named by a GUID; an
// identifier the entity does not know is ignored.
class TAbonneNotificationsProgression : public TObjetInterfacable, public IFabriqueProgressionAsync {
  ORV_CLASSE(TAbonneNotificationsProgression, TObjetInterfacable, IFabriqueProgressionAsync)
public:
  explicit TAbonneNotificationsProgression(TGestionServeurAdministreSignale* AEntite)
      : TObjetInterfacable(true), FEntite(AEntite) {}
  void Detacher() { FEntite = nullptr; }

  // A new window from the application's progress-window factory (nothing without one).
  void Instancier(const Guid& AIdentifiant, TKBPatienceOptions AOptions, const String& ACaption) override;
  void Liberer(const Guid& AIdentifiant) override;
  // Shown only while the entity's refresh is on and the main window is not minimised.
  void Afficher(const Guid& AIdentifiant) override;
  // Hidden, then a complete refresh of the entity is asked.
  void Masquer(const Guid& AIdentifiant) override;
  void SetChangeTitre(const Guid& AIdentifiant, const String& ATexte) override;
  void SetTexteInfo(const Guid& AIdentifiant, const String& ATexte) override;
  void SetValeur(const Guid& AIdentifiant, int32_t AValeur) override;
  void SetValeurMin(const Guid& AIdentifiant, int32_t AValeurMin) override;
  void SetValeurMax(const Guid& AIdentifiant, int32_t AValeurMax) override;
  void SetOptions(const Guid& AIdentifiant, TKBPatienceOptions AOptions) override;

private:
  Ref<IProgression> Progression(const Guid& AIdentifiant);

  TGestionServeurAdministreSignale* FEntite;
};

class TAbonneAdministrationApplicatifServeur : public TObjetInterfacable,
                                               public INotifieurCSAdministrationApplicatifServeur {
  ORV_CLASSE(TAbonneAdministrationApplicatifServeur, TObjetInterfacable, INotifieurCSAdministrationApplicatifServeur)
public:
  explicit TAbonneAdministrationApplicatifServeur(TGestionServeurAdministreSignale* AEntite)
      : TObjetInterfacable(true), FEntite(AEntite) {}
  void Detacher() { FEntite = nullptr; }

  void SurChangementsLibelles(const String& ANom, const String& ADescriptif) override;

private:
  TGestionServeurAdministreSignale* FEntite;
};

class TGestionServeurAdministreSignale : public TGestionServeurAdministre {
  ORV_CLASSE(TGestionServeurAdministreSignale, TGestionServeurAdministre)
public:
  // AFabriqueConnecteurs nil: a socket connector without address (none until one is given).
  // AClientMaj is kept for a remote server only. ADescription: the console's description, given to
  // its interlocutor. AGestionnaireServices: the machine's service manager (borrowed; the system's
  // when nil). Connects at once.
  TGestionServeurAdministreSignale(const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs,
                                   int32_t AOptionContexte, StringView AIdentifiantServeur,
                                   const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                   const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                   const Ref<IInformationApplication>& AInformationApplicationConsole,
                                   const Ref<IClientSvcMaj>& AClientMaj, bool ACreationSuperAdministrateurPermise,
                                   StringView AIcone, StringView AIcone64, TypeGenreApplicationKerbel AGenreApplication,
                                   const Ref<IAttente>& AAttente, const Ref<IRefJsonObject>& ADescription,
                                   SourceTickCount AHorloge = nullptr,
                                   IGestionnaireServices* AGestionnaireServices = nullptr);
  // The reconnection goes, the subscribers leave the interlocutor, which is switched off, and the
  // actions are freed.
  ~TGestionServeurAdministreSignale() override;

  // ---- What a signalled server adds, in this order.
  // The caption of the system-service action at step 0 (install), 1 (start), 2 (stop).
  virtual String GetLibelleActionServiceWindows(uint8_t AEtape) = 0;
  virtual Ref<IParametresServicesNT> GetParametresServiceWindows() = 0;

  // ---- Overrides
  // Logs the console in on the server when the entity is locked: the special-hosting question, the
  // automatic login, then at most three counted attempts at the login dialog (a refusal to open a
  // login, a right missing or another error is shown and not counted); then the first
  // superadministrator when the entity allows it. True when the entity is usable afterwards; false
  // locks the console.
  bool Deverrouiller() override;
  // Locking while the server is connected also clears the key of the channel to the server.
  void SetVerrouille(bool AVerrouille) override;
  bool EstConnecte() override;
  uint8_t GetTypeEntite() override { return FLocal ? 3 : 2; }
  String GetTexteInfo() override;
  String GetTitre() override;
  // Tells the subscribers once when the state changed.
  TypeEtatServeurAdministre GetEtat() override;
  bool ServiceRecense(const Guid& AGuid) override;
  bool TryGetService(const Guid& AGuid, Ref<IInterface>& AService) override;
  Ref<IClientSvcMaj> ClientMiseAJour() override { return FClientMaj; }
  void ActiverReconnexion(bool AActive) override;

  // The server's interlocutor when it plays one of ARoles, else the first interlocutor reached
  // through it that does; nil when none or not connected.
  Ref<IInterlocuteur> GetInterlocuteurDeRole(int32_t ARoles) override;
  // The server's system service is running (state 4), installed.
  bool ServiceWindowsLance();
  bool ServiceWindowsInstalle();
  // Asks the connector to connect now.
  void Connecter();
  // The interlocutor's multicast invoker of the server's messages.
  Ref<IInvocateurMultiple> GetInvocateurNotificationsMessages();
  void InstallerServiceWindows(bool AAvecDemarrage, bool AOption1, bool AOption2);

  // ---- What the interlocutor's subscriber does
  // Raises EAbort "Serveur incompatible" when the console may not administer a remote server.
  void TraiterConnexion(const Ref<IInterlocuteur>& AInterlocuteur);
  void TraiterDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur);
  // The error becomes the entity's last error, except the echo of its own refusal of an
  // incompatible server, which would hide the explanation written then.
  void TraiterErreur(const String& AMessage);

  // One of the progress windows the server opened is visible.
  bool ProgressionVisible() const;

  const String& IdentifiantServeur() const { return FIdentifiantServeur; }
  const String& IdentifiantServiceWindows() const { return FIdentifiantServiceWindows; }
  void SetIdentifiantServiceWindows(StringView AIdentifiant) { FIdentifiantServiceWindows = String(AIdentifiant); }
  // The name, description and executable the machine-wide list gives, as they are (no one told).
  void AffecterInfosServeur(StringView ANom, StringView ADescriptif, StringView ACheminCompletExe) {
    FNom = String(ANom);
    FDescriptif = String(ADescriptif);
    FCheminCompletExe = String(ACheminCompletExe);
  }
  const String& CheminCompletExe() const { return FCheminCompletExe; }
  const String& Adresse() const { return FAdresse; }
  void SetAdresse(StringView AAdresse) { FAdresse = String(AAdresse); }
  const Ref<IConnecteurServiceCommunication>& Connecteur() const { return FConnecteur; }
  const Ref<TInterlocuteurServiceCommunication>& Interlocuteur() const { return FInterlocuteur; }
  const Ref<IInterlocuteur>& InterlocuteurServeur() const { return FInterlocuteurServeur; }
  const Ref<IContexteExecution>& ContexteExecution() const { return FContexteExecution; }
  const Ref<TServiceReconnexionServeurAdministre>& ServiceReconnexion() const { return FServiceReconnexion; }
  const Ref<TPatienceInterlocuteurAS>& Patience() const { return FPatience; }
  TAction& ActionArreterApplication() const { return *FActionArreterApplication; }
  TAction& ActionServiceWindows() const { return *FActionServiceWindows; }
  TypeModeDeverrouillageSpecialHebergement ModeDeverrouillageSpecialHebergement() const {
    return FModeDeverrouillageSpecialHebergement;
  }
  void SetModeDeverrouillageSpecialHebergement(TypeModeDeverrouillageSpecialHebergement AMode) {
    FModeDeverrouillageSpecialHebergement = AMode;
  }

protected:
  // Run after each connection of the server application (the special-hosting login queues its
  // treatment there); nothing here.
  virtual void SurConnexionApplicationServeur() {}

private:
  void MettreAJourActionArret();
  void ExecuterActionArret();
  void MettreAJourActionServiceWindows();
  void ExecuterActionServiceWindows();
  // Through the console lock's IVerrouillageAdminAS; the entity's own SetVerrouille without one.
  void VerrouillerParConsole(bool AVerrouille);
  uint32_t EtatServiceWindows();
  Ref<IConfigurationServicesWindows> ConfigurationServices();

  Ref<IAbonneClientSvcMaj> FAbonneClientMaj;
  String FIdentifiantServeur;
  // The special-hosting unlock read from the server after each connection.
  TypeModeDeverrouillageSpecialHebergement FModeDeverrouillageSpecialHebergement = MDSH_Aucun;
  Ref<TServiceReconnexionServeurAdministre> FServiceReconnexion;
  String FIdentifiantServiceWindows;
  Ref<IConnecteurServiceCommunication> FConnecteur;
  Ref<TInterlocuteurServiceCommunication> FInterlocuteur;
  Ref<TAbonneInterlocuteurClient> FAbonneInterlocuteur;
  Ref<IInterlocuteur> FInterlocuteurServeur;
  Ref<IContexteExecution> FContexteExecution;
  String FAdresse;
  Ref<IClientSvcMaj> FClientMaj;
  std::unique_ptr<TAction> FActionArreterApplication;
  std::unique_ptr<TAction> FActionServiceWindows;

  Ref<TPatienceInterlocuteurAS> FPatience;
  Ref<TFabriqueInvocateursInterlocuteurs> FFabriqueInvocateurs;
  Ref<TAbonneNotificationsProgression> FAbonneProgression;
  Ref<TAbonneAdministrationApplicatifServeur> FAbonneLibelles;
  IGestionnaireServices* FGestionnaireServices;
};

// Queued by the main window once it has switched to an entity: unlocks it when it is locked, shown
// and the main window is not minimised.
class TTraitementDiffereDeverrouillerGestionServeurAdministre : public TTraitementDiffereAbonneEntiteAdministrable {
  ORV_CLASSE(TTraitementDiffereDeverrouillerGestionServeurAdministre, TTraitementDiffereAbonneEntiteAdministrable)
public:
  explicit TTraitementDiffereDeverrouillerGestionServeurAdministre(TGestionServeurAdministreSignale* AEntite)
      : TTraitementDiffereAbonneEntiteAdministrable(AEntite) {}
  bool Executer() override;
};

// Queued when the server application connects: reads its special-hosting unlock mode (none when the
// question fails).
class TTraitementDiffereGestionAuthentificationSpecialHebergement : public TTraitementDiffereAbonneEntiteAdministrable {
  ORV_CLASSE(TTraitementDiffereGestionAuthentificationSpecialHebergement, TTraitementDiffereAbonneEntiteAdministrable)
public:
  explicit TTraitementDiffereGestionAuthentificationSpecialHebergement(TGestionServeurAdministreSignale* AEntite)
      : TTraitementDiffereAbonneEntiteAdministrable(AEntite) {}
  bool Executer() override;
};

}  // namespace orv
