// The administered server entity: one server application the console administers (a data server
// reached by the console, or the network controller). On top of the administered entity it keeps
// the server's state and shows it as a diode and a word, builds its version label, says in HTML why
// the server cannot be reached, holds the server's users' sessions, the memorised login, the
// server's subscribers (told through multicast invokers), the progress windows the server opens,
// the server's labels and their form, the file choosers on the server, its main action, the stop of
// the server application and the check that the console may administer this server's version. How
// the entity reaches the server is its subclasses' business: this class reaches the server's
// services only through TryGetService. The windows it opens are models the window layer registers
// (FenetresServeurAdministre.h). GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "administration/entites/FenetresServeurAdministre.h"
#include "administration/entites/GestionServeurAdministre.h"
#include "administration/entites/ServiceASAuthentification.h"
#include "administration/entites/ServicesServeurAdministre.h"
#include "comm/tcp/NotifieursSession.h"
#include "foundation/object/Attente.h"
#include "foundation/serialisation/Progression.h"
#include "shell/miseajour/ClientsSvcMaj.h"
#include "system/crypto/Offuscation.h"
#include "users/sessions/AdminServeurAnonyme.h"
#include "users/sessions/GestionSessionsUtilisateurs.h"

namespace orv {

enum TypeEtatServeurAdministre : uint8_t {
  ESA_EteintSansService,  // the application does not answer, no system service installed
  ESA_EteintAvecService,  // the application does not answer, its system service is installed
  ESA_Arrete,             // the application answers, not in service
  ESA_EnService
};

// The diode (an image resource name, empty when off) and the word of a state; a server that does
// not answer is "Eteint" on this machine and "Inaccessible" elsewhere.
void DiodeEtLibelleEtat(TypeEtatServeurAdministre AEtat, bool ALocal, String& ADiode, String& ALibelle);

class IInterlocuteur;
class TAction;
class TGestionOptionsDynamiques;
class TGestionServeurAdministre;

// The server's subscribers (declared below the entity, whose pointer they receive).
class IAbonneGestionServeurAdministre;
class IAbonneEvenementLoginServeurAdministre;

// Declares the two subscriber interfaces (the folder's start-up declarations).
void DeclarerInterfacesServeurAdministre();

// The subscribers of one of the server's notification interfaces, over its multicast invoker: told
// in their order of subscription, each of them even when one fails (its error is not passed on).
template <class I>
class TAbonnesServeur {
public:
  TAbonnesServeur();
  void Abonner(const Ref<I>& AAbonne) { FInvocateur->Ajouter(Ref<IInterface>(AAbonne), false); }
  void Desabonner(const Ref<I>& AAbonne) { FInvocateur->Retirer(Ref<IInterface>(AAbonne)); }
  // Calls AAppel on the broadcaster, which repeats the call on every subscriber.
  template <class F>
  void Notifier(F AAppel) const {
    AAppel(*Interroger<I>(FInvocateur->GetDiffuseur()));
  }
  size_t Nombre() const { return static_cast<size_t>(FInvocateur->NombreAbonnes()); }
  const Ref<IInvocateurMultiple>& Invocateur() const { return FInvocateur; }

private:
  Ref<IInvocateurMultiple> FInvocateur;
};

// What the entity answers for itself.
class IGestionServeurAdministre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C3BF25EA-B84B-4C8A-83C9-A40FDB5EC8A8}");
  // The invoker of IAbonneGestionServeurAdministre.
  virtual Ref<IInvocateurMultiple> GetInvocateurAbonnes() = 0;
  virtual std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() = 0;

protected:
  ~IGestionServeurAdministre() = default;
};

// Ends the wait before a server application is stopped: at once when a deferred treatment is
// waiting, else once the limit (2000 ms from its creation) has gone by; true from then on.
class TConditionAttenteTraitementDiffere : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionAttenteTraitementDiffere, TObjetInterfacable, IConditionFinDAttente)
public:
  static constexpr int64_t kDelaiMs = 2000;
  TConditionAttenteTraitementDiffere(const Ref<IGestionTraitementDiffere>& AGestion, SourceTickCount AHorloge);
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;

private:
  Ref<IGestionTraitementDiffere> FGestion;
  SourceTickCount FHorloge;
  uint64_t FLimite;
  bool FTerminee = false;
};

// Asks the update client to install the server's version once the main loop comes back to it,
// unless a newer version became the best known meanwhile.
class TTraitementDiffereMiseAJour : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereMiseAJour, TTraitementDiffere)
public:
  TTraitementDiffereMiseAJour(const TypeVersion& AVersion, const Ref<IClientSvcMaj>& AClientMaj, bool ACompatible);
  // Remembers whether the application terminates: nothing is installed then.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  bool Executer() override;

private:
  bool FApplicationTerminee = false;
  TypeVersion FVersion;
  Ref<IClientSvcMaj> FClientMaj;
  bool FCompatible;
};

class TGestionServeurAdministre : public TEntiteAdministrable, public IGestionServeurAdministre {
  ORV_CLASSE(TGestionServeurAdministre, TEntiteAdministrable, IGestionServeurAdministre)
public:
  TGestionServeurAdministre(const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                            const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                            const Ref<IInformationApplication>& AInformationApplicationConsole,
                            bool ACreationSuperAdministrateurPermise, StringView AIcone, StringView AIcone64,
                            TypeGenreApplicationKerbel AGenreApplication, const Ref<IAttente>& AAttente,
                            SourceTickCount AHorloge = nullptr);
  // Hides the progress windows, frees the action, stops and lets go the sessions manager, then the
  // entity's own destruction.
  ~TGestionServeurAdministre() override;

  // The entity's steps (tabs), DeclarerFabriquesSessions, the extension that keeps the tabs up to
  // date, and the entity's main action.
  void AfterConstruction() override;

  // ---- What every kind of server adds, in this order. The operations that only a kind of server
  // can give answer nil or do nothing here.
  // The server's dynamic options with its option sets; nil for a server without any.
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override;
  virtual void DeclarerFabriquesSessions() = 0;
  // The update and execute handlers of the main action.
  virtual void MettreAJourAction() {}
  virtual void ExecuterAction() {}
  // The state while the server answers.
  virtual TypeEtatServeurAdministre GetEtatEnLigne() { return ESA_Arrete; }
  // AFormatComplet: the version label is the full one.
  virtual void GetOptionsLibelleVersion(bool& AFormatComplet, bool& AAutre) {
    AFormatComplet = true;
    AAutre = true;
  }
  virtual TypeEtatServeurAdministre GetEtat() = 0;
  virtual void GetDiodeEtLibelle(String& ADiode, String& ALibelle);
  // The server offers a proxy for that service.
  virtual bool ServiceRecense(const Guid& AGuid) = 0;
  virtual bool TryGetService(const Guid& AGuid, Ref<IInterface>& AService) = 0;
  // The connected interlocutor that plays one of ARoles; nil when none.
  virtual Ref<IInterlocuteur> GetInterlocuteurDeRole(int32_t ARoles);
  // The update client of a remote server's application, nil when there is none.
  virtual Ref<IClientSvcMaj> ClientMiseAJour() { return nullptr; }
  // Switches the reconnection to the server on or off (nothing for a server that signals itself
  // without reconnection).
  virtual void ActiverReconnexion(bool /*AActive*/) {}

  // ---- Overrides
  void SetVerrouille(bool AVerrouille) override;
  String GetMessageInaccessible() override;

  bool EstEteint() { return GetEtat() <= ESA_EteintAvecService; }
  // The display name with four version numbers and AFormat, plus 4 for the full form.
  String GetLibelleVersion(uint32_t AFormat);
  // The server's labels changed: stored and told once when either differs.
  void SurChangementsLibelles(StringView ANom, StringView ADescriptif);
  // Chooses a tab when none is current: AIdentifiant, or the first available one when that one
  // is not; nothing on a server that is off.
  void SelectionnerOnglet(StringView AIdentifiant);
  // Stops the server application and locks the console; never raises.
  void ArreterApplication();
  // Once the entity is unlocked, the labels form on the server's name and description; OK sends
  // them to the server and asks a complete refresh. An error is shown, and nothing refreshed.
  // Nothing without windows.
  void SaisirLibelles();

  // ---- The progress windows the server opened, by identifier. Adding under an identifier
  // already there replaces the window.
  void AjouterProgression(const Guid& AId, const Ref<IProgression>& AProgression);
  void RetirerProgression(const Guid& AId);
  bool TryGetProgression(const Guid& AId, Ref<IProgression>& AProgression) const;
  // Hides every progress window (they stay registered).
  void FermerProgressions();

  // ---- Choosers: this workstation's for a local server or when AForcerLocal, else one that
  // browses the server's files (its remote file service raises "Service non recensé" when absent).
  // Nil without windows.
  Ref<IGUIChoixFichier> ChoisirFichier(bool AForcerLocal, TOpenOptions AOptions);
  Ref<IGUIChoixRepertoire> ChoisirRepertoire(bool AForcerLocal, TOpenOptions AOptions);

  // The service I of the server; raises "Service non recensé {…}" when absent.
  template <class I>
  Ref<I> GetService() {
    Ref<IInterface> service;
    if (!TryGetService(I::IID, service) || !service) LeverServiceNonRecense(I::IID);
    Ref<I> resultat = Interroger<I>(service);
    if (!resultat) LeverServiceNonRecense(I::IID);
    return resultat;
  }
  // The same without raising: false, and nil, when absent (the authentication service's lookup
  // before a login, for one).
  template <class I>
  bool TryGetServiceType(Ref<I>& AService) {
    Ref<IInterface> service;
    AService = nullptr;
    if (TryGetService(I::IID, service) && service) AService = Interroger<I>(service);
    return static_cast<bool>(AService);
  }
  // The server's authentication service; false, and nil, when the server offers none.
  bool TryGetServiceAuthentification(Ref<IServiceASAuthentification>& AService) { return TryGetServiceType(AService); }

  // ---- The console's login on the server (GUI thread; the remote calls block with the wait).
  // Keeps both obfuscated until ReprendreLoginMotDePasse; empty texts forget them.
  void MemoriserLoginMotDePasse(StringView ALogin, StringView AMotDePasse);
  // True when both are memorised: then gives them in clear (the caller wipes them) and forgets them.
  bool ReprendreLoginMotDePasse(String& ALogin, String& AMotDePasse);
  // The login the server may grant without asking the user: true when an interactive login is
  // still needed. Without authentication service, false (nothing to do). Without the automatic
  // login's key on this machine, or when the server's answer cannot be read, true, silently.
  bool AuthentifierAutomatiquement(bool ACasHeberge, TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur);
  // The interactive exchange; raises on failure (ESAEchecAuthentification for a wrong login or
  // password or the server's refusal).
  void Authentifier(StringView ALogin, StringView AMotDePasse, TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur);
  // Deciphers and reads the server's answer, then keys the channel to the server with its secret;
  // "Ce serveur n'est pas authentique, …" when it cannot be read.
  void VerifierReponseAuthentification(IChiffreur& AChiffreur, const TBytes& AReponse, uint32_t& AIdentUtilisateur,
                                       bool& ANecessiteCreation);
  // The form of the first superadministrator, until the server accepts it or the user cancels
  // (false; also without the form's window).
  bool CreerSuperAdministrateur(TypeLoginOffusque& ALogin);
  // Logs in again with the memorised login; without one, or when that fails, locks the console.
  void ReAuthentifier(TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur, bool ANotifier);
  const TypeLoginOffusque& DernierLogin() const { return FDernierLogin; }

  // The administration right of the console's current session on this server; false without a
  // session or without that right.
  bool TryGetDroitAdministration(Ref<IDroitAdministrationServeur>& ADroit);

  // Whether the console may administer the server described by AInfoServeur; see the .cpp.
  bool VerifierCompatibilite(const Ref<IInformationApplication>& AInfoServeur);
  String TexteIncompatibilite(IInformationApplication& AInfoServeur);
  void MettreAJourInformationApplication(const TypeVersion& AVersion, uint8_t APlateforme, uint8_t APays);
  void AppliquerInformationApplication(const Ref<IInformationApplication>& AInfo);

  Ref<IInvocateurMultiple> GetInvocateurAbonnes() override { return FAbonnes.Invocateur(); }
  TAbonnesServeur<IAbonneGestionServeurAdministre>& Abonnes() { return FAbonnes; }
  TAbonnesServeur<IAbonneEvenementLoginServeurAdministre>& AbonnesLogin() { return FAbonnesLogin; }
  const Ref<IGestionSessionsUtilisateurs>& GestionSessions() const { return FGestionSessions; }
  const Ref<INotifieurEventImpactantSession>& NotifieurEventImpactantSession() const {
    return FNotifieurEventImpactantSession;
  }
  const Ref<IInformationApplication>& InformationApplicationConsole() const { return FInformationApplicationConsole; }
  const String& DerniereErreur() const { return FDerniereErreur; }
  // Whether the last server met was refused as incompatible (another product, kind, distribution
  // country or short version), until a compatible one is met. The controller client's check notes
  // its verdict here too.
  bool ServeurIncompatible() const { return FServeurIncompatible; }
  void NoterCompatibiliteServeur(bool ACompatible) { FServeurIncompatible = !ACompatible; }
  const TypeLoginOffusque& LoginMemorise() const { return FLoginMemorise; }
  void MemoriserLogin(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse) {
    FLoginMemorise = ALogin;
    FMotDePasseMemorise = AMotDePasse;
  }
  const Ref<IInformationApplication>& InformationApplicationServeur() const { return FInformationApplicationServeur; }
  const String& LibelleActionArret() const { return FLibelleActionArret; }
  bool CreationSuperAdministrateurPermise() const { return FCreationSuperAdministrateurPermise; }
  // The entity's main action (group 42); nil before the end of construction.
  TAction* Action() const { return FAction.get(); }

protected:
  [[noreturn]] static void LeverServiceNonRecense(const Guid& AGuid);

  TypeVersion FVersionCourte;
  uint8_t FPaysDistribution = 0;
  Ref<IAttente> FAttente;
  TypeLoginOffusque FLoginMemorise;
  TypeMotDePasseOffusque FMotDePasseMemorise;
  String FDerniereErreur;
  bool FServeurIncompatible = false;
  bool FCreationSuperAdministrateurPermise;
  Ref<INotifieurChangementSession> FNotifieurChangementSession;
  Ref<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  Ref<IGestionSessionsUtilisateurs> FGestionSessions;
  TypeEtatServeurAdministre FEtat = ESA_EteintSansService;
  TAbonnesServeur<IAbonneGestionServeurAdministre> FAbonnes;
  std::map<Guid, Ref<IProgression>> FProgressions;
  String FCheminCompletExe;
  std::unique_ptr<TAction> FAction;
  Ref<IInformationApplication> FInformationApplicationConsole;
  Ref<IInformationApplication> FInformationApplicationServeur;
  TypeLoginOffusque FDernierLogin;
  TAbonnesServeur<IAbonneEvenementLoginServeurAdministre> FAbonnesLogin;
  // The caption of the stop-application action.
  String FLibelleActionArret;
};

ORV_INTERFACE_INVOCABLE(IAbonneGestionServeurAdministre, IInterface, "{65E0277A-6D48-46FE-B342-B70512BFBB2E}",
                        (void, SurSignalement, (valeur, TGestionServeurAdministre*, AGestion)),
                        (void, SurChangementEtat, (valeur, TGestionServeurAdministre*, AGestion)),
                        (void, SurModificationLibelles, (valeur, TGestionServeurAdministre*, AGestion)));

// ASurVerrouillage of SurDeLogin: the entity was locked (not a plain logout).
ORV_INTERFACE_INVOCABLE(IAbonneEvenementLoginServeurAdministre, IInterface, "{09C52222-472F-46F2-9C2A-C4B98436B408}",
                        (void, SurMemorisationLogin, (const, TypeLoginOffusque, ALoginOffusque)),
                        (void, SurServeurBaseUtilisateursPret),
                        (void, SurReussiteLogin, (const, TypeLoginOffusque, ALoginOffusque), (const, Guid, AIdSession),
                         (valeur, uint32_t, AIdentUtilisateur)),
                        (void, SurDeLogin, (valeur, bool, ASurVerrouillage)));

}  // namespace orv
