// The console's road to the network controller: one state machine, stepped by a main-loop service,
// that starts a connection attempt to the controller's address and port (kept in the information
// object, written there by the connection manager), waits for the controller's interlocutor, checks
// that the peer is a compatible controller, asks the administrator for a login in the connection
// dialog, hands the login to the login managers, and reacts to the answer and to every loss of the
// link. Each change of state is traced ("EtatsServeur", at the level the machine settings give) and
// told to the state-change subscribers. The controller client entity makes the machine and hands it
// what it drives; the machine lives as long as the entity.
//
// GUI thread only: a step is not re-entered and is skipped while a message waits on screen, so no
// change happens behind a modal message. Clear logins and passwords never reach the trace.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "administration/controleur/MachineAEtatsBase.h"
#include "administration/entites/ServeurAdministre.h"
#include "comm/tcp/ServiceCommClientServeur.h"
#include "foundation/logging/TraceSimple.h"
#include "foundation/object/ServicesApplication.h"
#include "users/connexion/ManagerGestionnairesLoginClient.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

ORV_ENUMERATION(TypeEtatClientControleurOV, uint8_t, ECC_SuspendreRecherche, ECC_RechercheSuspendue,
                ECC_DeconnecteDuControleur, ECC_EnRechercheDuControleur, ECC_ControleurTrouveOuDeconnecteDuServeur,
                ECC_EnCoursDeConnexion, ECC_ConnecteAuControleur, ECC_InterlocuteurPret, ECC_ConnexionPrete,
                ECC_ServeurDonneesCharge, ECC_EnCoursDeSaisieDuLogin, ECC_LoginSaisi, ECC_EnCoursDeLogin, ECC_Logue,
                ECC_EnEdition);

// The identifier of a state as the trace prints it; "?" outside the type.
StringView NomEtatClientControleurOV(TypeEtatClientControleurOV AEtat);

// The wait before each further connection attempt and the limit of one attempt.
inline constexpr double kIntervalleTentativesMinutes = 0.25;
inline constexpr uint64_t kIntervalleTentativesMs = 15000;
inline constexpr uint64_t kDelaiMaxConnexionMs = 45000;

ORV_INTERFACE_INVOCABLE(IAbonneChangementEtatMachineAEtatsClientControleurOV, IInterface,
                        "{E53613EC-3296-4CD1-8EA5-72A9F2ADDE36}",
                        (void, SurChangementEtat, (valeur, TypeEtatClientControleurOV, AAncienEtat),
                         (valeur, TypeEtatClientControleurOV, ANouvelEtat)));

// Declares the state-change subscribers' interface (the folder's start-up declarations).
void DeclarerInterfacesMachineAEtatsClientControleurOV();

// What the connection dialog asks of the machine.
class IGestionVerificationMDPReseau : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1D6C550C-8928-4598-B8A1-CF910CAD8203}");
  // The texts the dialog opens with: a message, the login to propose, and whether it may be changed.
  virtual void GetLoginInitial(String& ATexte, TypeLoginOffusque& ALogin, bool& AModifiable) = 0;
  virtual void SurLoginSaisi(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual void SurAnnulationLogin() = 0;

protected:
  ~IGestionVerificationMDPReseau() = default;
};

// The modeless connection dialog as the machine drives it (the window is the users screens').
class IDialogueVerificationMDP : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6E2B8F14-3A7C-4D90-B5E1-0C9A4F62D837}");
  virtual void AutoriserSaisie() = 0;
  virtual void InterdireSaisie() = 0;
  // Shows the dialog without making it modal and brings it to the front.
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;

protected:
  ~IDialogueVerificationMDP() = default;
};

// Makes the connection dialog over its verifier; found in the application's extension dictionary
// (none: the machine runs without a dialog).
class IFabriqueDialogueVerificationMDP : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A41C7E35-92D8-4B6F-8E03-57F1B2C9D460}");
  virtual Ref<IDialogueVerificationMDP> CreerDialogueVerificationMDP(
      const Ref<IGestionVerificationMDPReseau>& AVerificateur) = 0;

protected:
  ~IFabriqueDialogueVerificationMDP() = default;
};

class IMachineAEtatsClientControleurOV : public IMachineAEtatsBase {
public:
  static constexpr Guid IID = Guid::Litteral("{E5570368-135A-47E7-94FF-71FEE30FA6BA}");
  // The multicast invoker of IAbonneChangementEtatMachineAEtatsClientControleurOV.
  virtual Ref<IInvocateurMultiple> GetAbonnesChangementEtat() = 0;
  // The tick until which the controller refuses this console's address.
  virtual uint64_t GetFinBlacklistage() = 0;
  // Sets AValeur to 0 and answers false.
  virtual bool Operation6(int32_t& AValeur) = 0;
  virtual TypeEtatClientControleurOV GetEtat() = 0;
  // Also to the current state: traced and told all the same.
  virtual void ChangerEtat(TypeEtatClientControleurOV AEtat) = 0;
  // Answers false.
  virtual bool Operation9() = 0;
  virtual void SetConnexionSuspendue(bool AValeur) = 0;
  virtual bool GetConnexionSuspendue() = 0;
  virtual void Activer() = 0;
  virtual void Desactiver() = 0;
  // Sets the driving service's activity; the previous one.
  virtual bool SetServiceActif(bool AActif) = 0;

protected:
  ~IMachineAEtatsClientControleurOV() = default;
};

class TMachineAEtatsClientControleurOV;

// Each companion holds the machine uncounted; the machine detaches them when it goes, after which
// they do nothing. Built auto-free.
class TDelegueAbonneInterlocuteur : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TDelegueAbonneInterlocuteur, TObjetInterfacable, IAbonneInterlocuteur)
public:
  explicit TDelegueAbonneInterlocuteur(TMachineAEtatsClientControleurOV* AMachine)
      : TObjetInterfacable(true), FMachine(AMachine) {}
  void Detacher() { FMachine = nullptr; }

  void SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String& AMessage, bool AFatale) override;
  void SurDesactivationConnecteur() override;
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}

private:
  TMachineAEtatsClientControleurOV* FMachine;
};

// Steps the machine on every pass of the main loop. Its due tick (the next attempt, the end of an
// attempt's time) wakes a loop that would otherwise sleep.
class TServiceIdleClientLicenceAdminServeurOV : public TServiceKerbelNonReentrant, public IServiceKerbelEcheance {
  ORV_CLASSE(TServiceIdleClientLicenceAdminServeurOV, TServiceKerbelNonReentrant, IServiceKerbelEcheance)
public:
  explicit TServiceIdleClientLicenceAdminServeurOV(TMachineAEtatsClientControleurOV* AMachine)
      : TServiceKerbelNonReentrant(true), FMachine(AMachine) {}
  void Detacher() { FMachine = nullptr; }

  bool Executer() override;
  std::optional<uint64_t> ProchaineEcheanceMs() override;

private:
  TMachineAEtatsClientControleurOV* FMachine;
};

class TGestionVerificationMDPReseau : public TObjetInterfacable, public IGestionVerificationMDPReseau {
  ORV_CLASSE(TGestionVerificationMDPReseau, TObjetInterfacable, IGestionVerificationMDPReseau)
public:
  explicit TGestionVerificationMDPReseau(TMachineAEtatsClientControleurOV* AMachine)
      : TObjetInterfacable(true), FMachine(AMachine) {}
  void Detacher() { FMachine = nullptr; }

  void GetLoginInitial(String& ATexte, TypeLoginOffusque& ALogin, bool& AModifiable) override;
  void SurLoginSaisi(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse) override;
  void SurAnnulationLogin() override;

private:
  TMachineAEtatsClientControleurOV* FMachine;
};

class TMachineAEtatsClientControleurOV : public TMachineAEtatsBase,
                                         public IMachineAEtatsClientControleurOV,
                                         public IGestionVerificationMDPReseau {
  ORV_CLASSE(TMachineAEtatsClientControleurOV, TMachineAEtatsBase, IMachineAEtatsBase, IMachineAEtatsClientControleurOV,
             IGestionVerificationMDPReseau)
public:
  // AEntite: the controller client entity (not counted: it owns the machine). AClient: the
  // controller link. AHorloge: the tick source (nullptr: the entity's). Starts inactive in
  // ECC_DeconnecteDuControleur with attempts switched on; registers its service.
  TMachineAEtatsClientControleurOV(TGestionServeurAdministre* AEntite, const Ref<IGestionClient>& AClient,
                                   const Ref<IInformationsMachineAEtats>& AInformations,
                                   const Ref<IGestionMessagesEvenementsReseau>& AGestionMessages,
                                   const Ref<IInterlocuteur>& AInterlocuteur,
                                   const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                   const Ref<IManagerGestionnairesLoginClient>& AManagers,
                                   const Ref<IGestionNetBaseUtilisateurs>& ABaseUtilisateurs,
                                   SourceTickCount AHorloge = nullptr);
  // The service goes, the interlocutor's subscriber leaves, the companions are detached.
  ~TMachineAEtatsClientControleurOV() override;

  // ---- IMachineAEtatsBase
  Ref<IInformationsMachineAEtats> GetInformations() override { return FInformations; }
  void TraiterDeconnexionApplicative(uint8_t AMode, int64_t ADelaiMs, bool AInformerModule, int32_t AValeur1,
                                     int32_t AValeur2) override {
    TransmettreDeconnexionApplicative(AMode, ADelaiMs, AInformerModule, AValeur1, AValeur2);
  }
  void Operation3() override {}

  // ---- IMachineAEtatsClientControleurOV
  Ref<IInvocateurMultiple> GetAbonnesChangementEtat() override { return FAbonnesChangementEtat; }
  uint64_t GetFinBlacklistage() override { return FFinBlacklistage; }
  bool Operation6(int32_t& AValeur) override {
    AValeur = 0;
    return false;
  }
  TypeEtatClientControleurOV GetEtat() override { return FEtat; }
  void ChangerEtat(TypeEtatClientControleurOV AEtat) override;
  bool Operation9() override { return false; }
  void SetConnexionSuspendue(bool AValeur) override { FConnexionSuspendue = AValeur; }
  bool GetConnexionSuspendue() override { return FConnexionSuspendue; }
  void Activer() override { FActif = true; }
  void Desactiver() override { FActif = false; }
  bool SetServiceActif(bool AActif) override;

  // ---- IGestionVerificationMDPReseau
  // An empty text, the entity's last typed login, modifiable.
  void GetLoginInitial(String& ATexte, TypeLoginOffusque& ALogin, bool& AModifiable) override;
  void SurLoginSaisi(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse) override;
  void SurAnnulationLogin() override { ChangerEtat(ECC_SuspendreRecherche); }

  // ---- The step and what reaches the machine
  // One step; false when the state changed (the loop comes back at once).
  bool TraiterEtatCourant();
  // The tick at which the current state has work due without news from outside; none otherwise.
  std::optional<uint64_t> ProchaineEcheance();
  void SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur);
  void SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur);
  void SurErreur(bool AFatale);
  void TraiterPerteLien();
  // The disconnection handler's callback.
  void SurDeconnexionApplicative(uint8_t AMode, int64_t ADelaiMs);
  void AfficherDialogueLogin(bool AAfficher, bool AAutoriserSaisie);

  TTraceSimple& Trace() const { return *FTrace; }
  uint64_t TickDebutConnexion() const { return FTickDebutConnexion; }
  const TypeLoginOffusque& LoginSaisi() const { return FLoginSaisi; }
  const Ref<IDialogueVerificationMDP>& Dialogue() const { return FDialogue; }
  const Ref<TServiceIdleClientLicenceAdminServeurOV>& Service() const { return FService; }
  bool EstActif() const { return FActif; }
  // Why the last login failed other than by the controller's answer (a step that raised, the
  // link lost during the login), in French; empty when it did not, and again once a new
  // connection starts.
  const String& RaisonEchecLogin() const { return FRaisonEchecLogin; }

private:
  uint64_t Maintenant() const { return FHorloge ? FHorloge() : LireTickCount(); }
  void TraiterInterlocuteurPret();
  void TraiterEtatConnexionPrete();
  void TraiterEtatLoginSaisi();
  void Deconnecter();
  // The incompatibility message of a verdict's reason, with the peer's information.
  void SignalerIncompatibilite(uint8_t ARaison, IInformationApplication& APair);
  void AjouterMessageServeur(const String& AMessage, const String& ATitre);
  // A login step that failed: the reason is kept, traced and shown to the user, never dropped.
  void SignalerEchecLogin(const String& ARaison);
  // The same for a step that raised; the search is then suspended.
  void EchecEtapeLogin(const std::exception& AErreur);

  Ref<TServiceIdleClientLicenceAdminServeurOV> FService;
  String FRaisonEchecLogin;
  uint64_t FTickDebutConnexion = 0;
  Ref<IDialogueVerificationMDP> FDialogue;
  std::unique_ptr<TTraceSimple> FTrace;
  TGestionServeurAdministre* FEntite;
  Ref<IInterlocuteur> FInterlocuteur;
  Ref<TDelegueAbonneInterlocuteur> FAbonneInterlocuteur;
  Ref<IInvocateurMultiple> FAbonnesChangementEtat;
  bool FActif = false;
  TypeEtatClientControleurOV FEtat = ECC_DeconnecteDuControleur;
  bool FEnTraitement = false;
  Ref<IGestionClient> FClient;
  Ref<IManagerGestionnairesLoginClient> FManagers;
  Ref<IGestionNetBaseUtilisateurs> FBaseUtilisateurs;
  bool FConnexionSuspendue = false;
  Ref<IVerrouillageAdministrationAuthentification> FVerrouillage;
  TypeLoginOffusque FLoginSaisi;
  uint64_t FFinBlacklistage = 0;
  // The machine's last attempt, for the loop's wake-up.
  uint64_t FTickDerniereTentative = 0;
  Ref<TGestionVerificationMDPReseau> FVerificateur;
  SourceTickCount FHorloge;
};

}  // namespace orv
