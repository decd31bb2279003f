// The communication service: what a connector holds to talk over one attachment point. It owns
// the point's communication thread, takes the thread's notifications in a queue of its own (the
// thread only appends and, when the queue was empty, wakes the GUI thread once it has given its
// sequencer's lock up, so that an answer sent at once leaves from the GUI thread) and, as an idle
// application service on the GUI thread, executes them: every subscriber hears them through a
// multicast invoker, in the order they happened. It also activates and deactivates the point
// while the GUI waits for the outcome, runs the demands deferred to the next idle pass, asks the
// subscribers to check the channels' inactivity (sockets) and numbers the exchanges.
//
// Everything runs on the GUI thread, except EmpilerAction (the communication thread).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "comm/channels/AbonneCommunication.h"
#include "comm/channels/ActionsCommunication.h"
#include "comm/channels/PointDAttacheCanaux.h"
#include "comm/channels/ThreadCommunication.h"
#include "comm/services/InvocateursMultiples.h"
#include "foundation/object/Attente.h"
#include "foundation/object/ServicesApplication.h"

namespace orv {

ORV_ENUMERATION(TypeOptionExecutionDemandeDiffereeService, uint8_t, oedExecuterAvantTraitements,
                oedExecuterApresTraitements);

// ExecuterDemandesDifferees: the demand asked with DemanderExecutionDifferee, before or after the
// idle pass executes the notifications. VerifierInactivite: at every idle pass of a service whose
// point asks for inactivity checks.
ORV_INTERFACE_INVOCABLE(IAbonneServiceAvecDemandesDifferees, IInterface, "{581B698A-882A-4299-B450-C270CD3C26DA}",
                        (void, ExecuterDemandesDifferees, (valeur, TypeOptionExecutionDemandeDiffereeService, AOption)),
                        (void, VerifierInactivite));

// The application service's own GetActif is "the service wants idle passes" (active, or work
// still pending) and its SetActif activates or deactivates, then drains what is left; the
// service's own activity flag and activation are GetActifService and SetActifService.
class IServiceCommunication : public IServiceKerbel {
public:
  static constexpr Guid IID = Guid::Litteral("{C1889DB8-5827-4BF3-9903-218C72D56BB0}");
  // The invocation pile flushed at each idle pass; not owned.
  virtual TPileInvocationsMultiples* GetPileInvocations() = 0;
  virtual void SetPileInvocations(TPileInvocationsMultiples* APile) = 0;
  // The multicast invoker of IAbonneCommunication: every subscriber of the service.
  virtual Ref<IInvocateurMultiple> GetAbonne() = 0;
  virtual void SetAbonne(const Ref<IInvocateurMultiple>& AInvocateur) = 0;
  // The multicast invoker of IAbonneServiceAvecDemandesDifferees.
  virtual Ref<IInvocateurMultiple> GetAbonneDemandesDifferees() = 0;
  virtual void SetAbonneDemandesDifferees(const Ref<IInvocateurMultiple>& AInvocateur) = 0;
  virtual bool GetActifService() = 0;
  // Activates (raising the errors told meanwhile when the point did not become active) or
  // deactivates (never raising: graceful for 3000 ms, then forced), waiting for the outcome.
  virtual void SetActifService(bool AActif) = 0;
  // Starts the communication thread without waiting.
  virtual void Demarrer() = 0;
  virtual void DemanderArret(bool AForcerFermeture) = 0;
  // Queues a copy of ADonnees; without a thread ADonnees is emptied and nothing is sent.
  virtual void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) = 0;
  virtual void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) = 0;
  virtual void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                                      TypeGraviteErreurCommunication AGravite) = 0;
  // 1, 2, ... 2147483647, then 1 again; never 0.
  virtual int32_t NouvelIdEchange() = 0;
};

class TServiceCommunication : public TObjetInterfacable, public IServiceCommunication {
  ORV_CLASSE(TServiceCommunication, TObjetInterfacable, IServiceCommunication, IServiceKerbel)
public:
  // AAttente: the GUI thread's wait, also its wake-up.
  TServiceCommunication(const Ref<IAttente>& AAttente, bool AActif, bool AVerifierInactivite);
  ~TServiceCommunication() override;

  // IServiceKerbel
  bool GetActif() override { return FActif || AUnTraitementEnAttente(); }
  void SetActif(bool AActif) override;
  bool Executer() override;
  bool Entrer() override {
    ++FNbEntrees;
    return true;
  }
  void Sortir() override { --FNbEntrees; }

  // IServiceCommunication
  TPileInvocationsMultiples* GetPileInvocations() override { return FPileInvocations; }
  void SetPileInvocations(TPileInvocationsMultiples* APile) override { FPileInvocations = APile; }
  Ref<IInvocateurMultiple> GetAbonne() override { return FAbonne; }
  void SetAbonne(const Ref<IInvocateurMultiple>& AInvocateur) override {
    FAbonne = AInvocateur;
    FDiffuseur = nullptr;
  }
  Ref<IInvocateurMultiple> GetAbonneDemandesDifferees() override { return FAbonneDemandesDifferees; }
  void SetAbonneDemandesDifferees(const Ref<IInvocateurMultiple>& AInvocateur) override {
    FAbonneDemandesDifferees = AInvocateur;
  }
  bool GetActifService() override { return FActif; }
  void SetActifService(bool AActif) override;
  void Demarrer() override;
  void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) override;
  int32_t NouvelIdEchange() override;

protected:
  // The end of the point's activity (its deactivation notification, or a thread that ended).
  virtual void TraiterFinActivite();
  // The communication thread hands a notification action over.
  virtual void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) = 0;
  virtual void TraiterActions() = 0;
  virtual bool AUnTraitementEnAttente();
  // The end of the activity without telling anybody (the service goes).
  void TraiterFinActiviteSansAbonnes();

  // The subscribers' broadcaster; a service without subscribers' invoker gets one of its own.
  IAbonneCommunication& Diffuseur();

  Ref<IAttente> FAttente;
  int32_t FDernierIdEchange = 0;
  Ref<IAbonneCommunication> FDelegueAbonne;
  Ref<IAvecPileActionsAbonneCommunication> FDelegueAvecPile;

private:
  class TDelegueAbonne;
  class TDelegueAvecPile;
  void TraiterActivation();
  Ref<IInvocateurMultiple> InvocateurAbonne();

  bool FActif;
  bool FVerifierInactivite;
  TPileInvocationsMultiples* FPileInvocations = nullptr;
  Ref<IInvocateurMultiple> FAbonne;
  // FAbonne's broadcaster, asked for once per invoker.
  Ref<IAbonneCommunication> FDiffuseur;
  Ref<IInvocateurMultiple> FAbonneDemandesDifferees;
  int32_t FNbEntrees = 0;
  std::array<bool, 2> FExecutionDemandee{false, false};
};

class TServiceCommPointDAttache : public TServiceCommunication {
  ORV_CLASSE(TServiceCommPointDAttache, TServiceCommunication)
public:
  // AEncapsulerMessages: frame the messages when the channels are byte streams.
  TServiceCommPointDAttache(Ref<IPointDAttacheCanauxCommunication> APointDAttache, const Ref<IAttente>& AAttente,
                            bool AEncapsulerMessages);
  // A service still running (its connector deactivates it first) is stopped by force.
  ~TServiceCommPointDAttache() override;

  // Starts the thread. Asked while the previous thread has ended and waits for its cleanup (a
  // failed connection whose end the loop has not taken yet), the start follows that cleanup at once.
  void Demarrer() override;
  void DemanderArret(bool AForcerFermeture) override;
  void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) override;
  void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite) override;
  // Whether the thread has ended and its end is not taken yet.
  bool ThreadTermine() const { return FThread && FThread->Finished(); }

protected:
  void TraiterFinActivite() override;
  void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) override;
  void TraiterActions() override;
  bool AUnTraitementEnAttente() override;

private:
  Ref<IPointDAttacheCanauxCommunication> FPointDAttache;
  bool FEncapsulerMessages;
  std::unique_ptr<TThreadCommunication> FThread;
  bool FDemarrerApresFin = false;
  Ref<IReveilThread> FReveilThread;
  TPileObjetsEmpilables FPileInterne;
  TPileObjetsEmpilables FPileExterne;
  std::recursive_mutex FSectionCritique;  // guards FPileExterne and FPileExterneVide's writes
  std::atomic<bool> FPileExterneVide{true};
};

// The service a connector attaches: not active yet, inactivity checks as the point asks.
Ref<IServiceCommunication> CreerServiceCommPointDAttache(const Ref<IPointDAttacheCanauxCommunication>& APointDAttache,
                                                         const Ref<IAttente>& AAttente, bool AEncapsulerMessages);

}  // namespace orv
