/*
 * Carries what a communication thread tells to subscribers on the GUI thread, and lets a caller
 * there wait for a point to become active or inactive. The thread's actions enter a locked outer
 * pile through EmpilerAction; an idle pass (Executer, then TraiterActions) moves them to an inner
 * pile and runs them on a delegate, which updates the service or goes straight to the broadcaster.
 * SetActifService subscribes a temporary condition to that broadcaster, so it hears the outcome
 * through the same path. FActif follows these notifications, not the requests to start or stop.
 */
#include "comm/channels/ServiceCommunication.h"

#include <limits>
#include <utility>

#include "comm/channels/Chaines_ServiceCommunication.h"
#include "foundation/object/Chaines_Objet.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

namespace {

constexpr int64_t kDelaiArretNormalMs = 3000;
constexpr uint64_t kSansEcheance = std::numeric_limits<uint64_t>::max();

// Set by the activation condition's own interface: the delay and the collected errors.
class IConditionAttenteActivation : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D6E3DE97-9B5B-4B1F-8672-F158402F2C09}");
  virtual void SetDelai(int64_t ADelai) = 0;
  virtual void VerifierErreur() = 0;
};

// Ends an activation or a deactivation: a subscriber of the service for the duration of the
// call, it hears the outcome; a deadline and the application's stop end it too, with a text.
class TConditionAttenteActivationServiceCommunication : public TObjetInterfacable,
                                                        public IConditionFinDAttente,
                                                        public IAbonneCommunication,
                                                        public IConditionAttenteActivation {
  ORV_CLASSE(TConditionAttenteActivationServiceCommunication, TObjetInterfacable, IConditionFinDAttente,
             IAbonneCommunication, IConditionAttenteActivation)
public:
  explicit TConditionAttenteActivationServiceCommunication(bool AAttendreActivation)
      : TObjetInterfacable(true), FAttendreActivation(AAttendreActivation) {}
  ~TConditionAttenteActivationServiceCommunication() override { SetDelai(0); }

  // Sticky: once FTerminee is set the answer stays true until SetDelai clears it. A stop of the
  // application ends only the wait for an activation.
  bool EstAtteinte(bool AInterruption, bool) override {
    if (FTerminee) return true;
    if (AInterruption && FAttendreActivation) {
      Ajouter(String(RS_ArretApplication));
      FTerminee = true;
    } else if (FEcheance != kSansEcheance && FEcheance < LireTickCount()) {
      // The comparison is strict: a delay of 3000 set at tick 10000 gives the deadline 13000,
      // which counts as passed from tick 13001 on.
      Ajouter(String(RS_DelaiOuvertureCanalDepasse));
      FTerminee = true;
    }
    return FTerminee;
  }

  // Also rearms the condition: FTerminee is cleared so that the same object can serve a second
  // wait. 0 removes the deadline; texts already collected are kept.
  void SetDelai(int64_t ADelai) override {
    FTerminee = false;
    FEcheance = ADelai != 0 ? LireTickCount() + static_cast<uint64_t>(ADelai) : kSansEcheance;
  }
  void VerifierErreur() override {
    if (FEnErreur) throw Exception(FMessage);
  }

  void TraiterActivation() override {
    if (FAttendreActivation) FTerminee = true;
  }
  // Ends both kinds of wait. For an activation it means failure, and the general text is added
  // only when no error has already given a more precise one.
  void TraiterDesactivation() override {
    if (FTerminee) return;
    if (FAttendreActivation && !FEnErreur) Ajouter(String(RS_EchecOuvertureCanal));
    FTerminee = true;
  }
  void TraiterErreur(THandleCanal, const String& AMessage, TypeGraviteErreurCommunication) override {
    if (FAttendreActivation && !FTerminee) Ajouter(AMessage);
  }
  void TraiterOuvertureCanal(THandleCanal, const String&) override {}
  void TraiterFermetureCanal(THandleCanal) override {}
  void TraiterEnvoiDonnees(THandleCanal, int32_t) override {}
  void TraiterReceptionDonnees(THandleCanal, TBytes&) override {}
  void TraiterTrace(const String&) override {}

private:
  // Errors A then B give A, CR LF, B. The flag, not the text, records that there was an error, so
  // an empty message counts too.
  void Ajouter(const String& ATexte) {
    if (FEnErreur) FMessage += u"\r\n";
    FMessage += ATexte;
    FEnErreur = true;
  }

  bool FTerminee = false;
  bool FAttendreActivation;
  uint64_t FEcheance = kSansEcheance;
  bool FEnErreur = false;
  String FMessage;
};

// Reached once the service no longer has work pending after its deactivation.
class TConditionAttenteArretServiceCommunication : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionAttenteArretServiceCommunication, TObjetInterfacable, IConditionFinDAttente)
public:
  // AService outlives the wait (its caller holds it).
  explicit TConditionAttenteArretServiceCommunication(IServiceCommunication& AService)
      : TObjetInterfacable(true), FService(AService) {}

  // Pending work shows as GetActif true with GetActifService false: an inactive service with one
  // action queued keeps the wait going. It ends when nothing is left, or when the service is
  // active again.
  bool EstAtteinte(bool, bool) override {
    if (!FTerminee) FTerminee = !(FService.GetActif() && !FService.GetActifService());
    return FTerminee;
  }

private:
  IServiceCommunication& FService;
  bool FTerminee = false;
};

String MessageException(const std::exception_ptr& AException) {
  try {
    std::rethrow_exception(AException);
  } catch (const std::exception& e) {
    return MessageDe(e);
  }
}

}  // namespace

// ---- Delegates: they hold the service by a plain reference (the service owns them)

class TServiceCommunication::TDelegueAbonne : public TObjetInterfacable, public IAbonneCommunication {
  ORV_CLASSE(TDelegueAbonne, TObjetInterfacable, IAbonneCommunication)
public:
  explicit TDelegueAbonne(TServiceCommunication& AService) : TObjetInterfacable(true), FService(AService) {}

  // Activation and deactivation pass through the service, which must change FActif before the
  // subscribers hear of it. The other notifications change no state of the service and go directly
  // to the broadcaster.
  void TraiterActivation() override { FService.TraiterActivation(); }
  void TraiterDesactivation() override { FService.TraiterFinActivite(); }
  void TraiterOuvertureCanal(THandleCanal ACanal, const String& ANomCanal) override {
    FService.Diffuseur().TraiterOuvertureCanal(ACanal, ANomCanal);
  }
  void TraiterFermetureCanal(THandleCanal ACanal) override { FService.Diffuseur().TraiterFermetureCanal(ACanal); }
  void TraiterEnvoiDonnees(THandleCanal ACanal, int32_t AIdEchange) override {
    FService.Diffuseur().TraiterEnvoiDonnees(ACanal, AIdEchange);
  }
  void TraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees) override {
    FService.Diffuseur().TraiterReceptionDonnees(ACanal, ADonnees);
  }
  void TraiterErreur(THandleCanal ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override {
    FService.Diffuseur().TraiterErreur(ACanal, AMessage, AGravite);
  }
  void TraiterTrace(const String& ATrace) override { FService.Diffuseur().TraiterTrace(ATrace); }

private:
  TServiceCommunication& FService;
};

class TServiceCommunication::TDelegueAvecPile : public TObjetInterfacable, public IAvecPileActionsAbonneCommunication {
  ORV_CLASSE(TDelegueAvecPile, TObjetInterfacable, IAvecPileActionsAbonneCommunication)
public:
  explicit TDelegueAvecPile(TServiceCommunication& AService) : TObjetInterfacable(true), FService(AService) {}
  void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) override { FService.EmpilerAction(std::move(AAction)); }

private:
  TServiceCommunication& FService;
};

// ---- TServiceCommunication

TServiceCommunication::TServiceCommunication(const Ref<IAttente>& AAttente, bool AActif, bool AVerifierInactivite)
    : TObjetInterfacable(true), FAttente(AAttente), FActif(AActif), FVerifierInactivite(AVerifierInactivite) {
  FDelegueAbonne = Ref<IAbonneCommunication>(Creer<TDelegueAbonne>(*this));
  FDelegueAvecPile = Ref<IAvecPileActionsAbonneCommunication>(Creer<TDelegueAvecPile>(*this));
}

TServiceCommunication::~TServiceCommunication() = default;

Ref<IInvocateurMultiple> TServiceCommunication::InvocateurAbonne() {
  // A service used without a connector still tells its own conditions.
  if (!FAbonne)
    FAbonne = Interroger<IInvocateurMultiple>(
        TInvocateurMultiple::CreerPour(InfoServiceInvocable<IAbonneCommunication>(), geiAbandonner, nullptr));
  return FAbonne;
}

// The cached broadcaster belongs to one invoker: SetAbonne clears it and the next call asks the
// new invoker. Do not keep the returned reference across a SetAbonne.
IAbonneCommunication& TServiceCommunication::Diffuseur() {
  // The broadcaster's references count on its invoker, which the service holds.
  if (!FDiffuseur) FDiffuseur = Interroger<IAbonneCommunication>(InvocateurAbonne()->GetDiffuseur());
  return *FDiffuseur;
}

// After the deactivation, actions or deferred demands may still be queued; the second wait lasts
// until idle passes have run them. With nothing pending, GetActif is false and there is no wait.
void TServiceCommunication::SetActif(bool AActif) {
  SetActifService(AActif);
  if (!AActif && GetActif())
    FAttente->Attendre(Creer<TConditionAttenteArretServiceCommunication>(static_cast<IServiceCommunication&>(*this)),
                       0);
}

bool TServiceCommunication::Executer() {
  if (FPileInvocations) FPileInvocations->Traiter();
  auto differee = [this](TypeOptionExecutionDemandeDiffereeService AOption) {
    if (!FExecutionDemandee[AOption]) return;
    // Cleared before the call, so that a demand renewed by a subscriber meanwhile is kept for
    // later. Without an invoker it is cleared too, otherwise the service would report pending work
    // for ever.
    FExecutionDemandee[AOption] = false;
    if (FAbonneDemandesDifferees)
      Interroger<IAbonneServiceAvecDemandesDifferees>(FAbonneDemandesDifferees->GetDiffuseur())
          ->ExecuterDemandesDifferees(AOption);
  };
  differee(oedExecuterAvantTraitements);
  TraiterActions();
  differee(oedExecuterApresTraitements);
  if (FVerifierInactivite && FAbonneDemandesDifferees)
    Interroger<IAbonneServiceAvecDemandesDifferees>(FAbonneDemandesDifferees->GetDiffuseur())->VerifierInactivite();
  return !AUnTraitementEnAttente();
}

void TServiceCommunication::SetActifService(bool AActif) {
  if (AActif == FActif) return;
  Ref<TConditionAttenteActivationServiceCommunication> condition(
      Creer<TConditionAttenteActivationServiceCommunication>(AActif));
  const Ref<IInterface> abonne = Ref<IAbonneCommunication>(condition);
  const Ref<IInvocateurMultiple> invocateur = InvocateurAbonne();
  invocateur->Ajouter(abonne, false);
  // Unsubscribes the condition on every way out, including an exception from Demarrer, the wait or
  // VerifierErreur. The two locals it refers to are declared before it and so are destroyed after
  // it.
  struct Retirer {
    const Ref<IInvocateurMultiple>& Invocateur;
    const Ref<IInterface>& Abonne;
    ~Retirer() { Invocateur->Retirer(Abonne); }
  } retirer{invocateur, abonne};

  const Ref<IConditionFinDAttente> fin(condition);
  if (AActif) {
    Demarrer();
    FAttente->Attendre(fin, 0);
    condition->VerifierErreur();
  } else {
    DemanderArret(false);
    condition->SetDelai(kDelaiArretNormalMs);
    FAttente->Attendre(fin, kDelaiArretNormalMs);
    if (FActif) {
      DemanderArret(true);
      // The first wait may have ended by its deadline, which leaves the condition reached. Without
      // this call the wait after the forced stop would return at once; it now has no deadline.
      condition->SetDelai(0);
      FAttente->Attendre(fin, 0);
    }
  }
}

void TServiceCommunication::Demarrer() {
  if (TServicesApplication::GetArretEnCours(dsiIdle)) throw Exception(String(RS_ArretApplication));
}

void TServiceCommunication::DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) {
  FExecutionDemandee[AOption] = true;
}

int32_t TServiceCommunication::NouvelIdEchange() {
  // The limit is tested before adding because signed overflow is undefined: 2147483646 gives
  // 2147483647, and that gives 1.
  FDernierIdEchange = FDernierIdEchange == std::numeric_limits<int32_t>::max() ? 1 : FDernierIdEchange + 1;
  return FDernierIdEchange;
}

void TServiceCommunication::TraiterActivation() {
  FActif = true;
  Diffuseur().TraiterActivation();
  if (FVerifierInactivite) FAttente->ActiverReveilSurInactiviteLongue();
}

// The wake-up is turned off only for a service that was active, but the broadcast is made in both
// cases: after a failed start FActif is still false, and the waiting activation needs this
// deactivation to end.
void TServiceCommunication::TraiterFinActivite() {
  if (FActif) {
    if (FVerifierInactivite) FAttente->DesactiverReveilSurInactiviteLongue();
    FActif = false;
  }
  Diffuseur().TraiterDesactivation();
}

void TServiceCommunication::TraiterFinActiviteSansAbonnes() {
  if (FActif && FVerifierInactivite) FAttente->DesactiverReveilSurInactiviteLongue();
  FActif = false;
}

bool TServiceCommunication::AUnTraitementEnAttente() { return FExecutionDemandee[0] || FExecutionDemandee[1]; }

// ---- TServiceCommPointDAttache

TServiceCommPointDAttache::TServiceCommPointDAttache(Ref<IPointDAttacheCanauxCommunication> APointDAttache,
                                                     const Ref<IAttente>& AAttente, bool AEncapsulerMessages)
    : TServiceCommunication(AAttente, false, APointDAttache->AvecVerificationInactivite()),
      FPointDAttache(std::move(APointDAttache)),
      FEncapsulerMessages(AEncapsulerMessages),
      FReveilThread(AAttente) {}

TServiceCommPointDAttache::~TServiceCommPointDAttache() {
  // No idle pass reaches a service that goes (the application's list no longer holds it): its
  // connector deactivated it before. One still running is stopped by force here, and what its
  // thread told last is dropped.
  if (FThread) FThread->ProxySequenceur().DemanderArret(true);
  // Freed here and not with the members: FThread is declared before the piles and the mutex, so
  // implicit destruction would remove those first, although EmpilerAction uses them from the
  // thread.
  FThread.reset();
  if (GetActifService()) TServiceCommunication::TraiterFinActiviteSansAbonnes();
}

// A thread that has ended but is still held must first be taken by TraiterFinActivite, which then
// starts a new one on finding FDemarrerApresFin set. While a thread is running the call changes
// nothing.
void TServiceCommPointDAttache::Demarrer() {
  TServiceCommunication::Demarrer();
  if (FThread) {
    if (FThread->Finished()) FDemarrerApresFin = true;
    return;
  }
  FThread = std::make_unique<TThreadCommunication>(
      FReveilThread, FPointDAttache, Ref<IAbonneCommunication>(Creer<TProxyAbonneCommunication>(FDelegueAvecPile)),
      FEncapsulerMessages);
  FThread->Start();
}

void TServiceCommPointDAttache::DemanderArret(bool AForcerFermeture) {
  // A stop cancels a start that was waiting for the previous thread's cleanup.
  FDemarrerApresFin = false;
  if (FThread) FThread->ProxySequenceur().DemanderArret(AForcerFermeture);
}

void TServiceCommPointDAttache::DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) {
  if (FThread)
    FThread->ProxySequenceur().DemanderEnvoiDonnees(ACanal, ADonnees, AIdEchange);
  else
    ADonnees.clear();
}

void TServiceCommPointDAttache::DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                                                       TypeGraviteErreurCommunication AGravite) {
  if (FThread) FThread->ProxySequenceur().DemanderFermetureCanal(ACanal, ARaison, AGravite);
}

// Reached from a deactivation action, or from TraiterActions when the thread ended without one.
// The thread's fatal error is told before the deactivation, so a waiting activation collects that
// message and not the general one.
void TServiceCommPointDAttache::TraiterFinActivite() {
  // Moved to a local first: FThread is null while subscribers are called, so this thread's end
  // cannot be taken twice, and a Demarrer made by a handler creates a new thread.
  if (std::unique_ptr<TThreadCommunication> thread = std::move(FThread)) {
    thread->WaitFor();
    if (std::exception_ptr e = thread->FatalException())
      Diffuseur().TraiterErreur(kAucunCanal, MessageException(e), gecPonctuelle);
    try {
      thread.reset();
    } catch (const Exception& e) {
      Diffuseur().TraiterErreur(kAucunCanal, e.Message(), gecPonctuelle);
    }
  }
  TServiceCommunication::TraiterFinActivite();
  // The flag is consumed whatever the other tests give. FThread is tested again because a
  // subscriber may have started a thread during the broadcast.
  if (std::exchange(FDemarrerApresFin, false) && !FThread && !TServicesApplication::GetArretEnCours(dsiIdle))
    Demarrer();
}

// Only an action that finds the outer pile empty wakes the GUI thread: three actions told between
// two passes give one wake-up. The flag changes under the same lock as the pile so that the two
// agree, and the wake-up comes after the lock is released.
void TServiceCommPointDAttache::EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) {
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    etaitVide = FPileExterne.EstVide();
    FPileExterne.Empiler(std::move(AAction));
    FPileExterneVide.store(false, std::memory_order_release);
  }
  // Told by the communication thread: the GUI thread is woken once that thread gives its lock up.
  if (etaitVide && FReveilThread && !TSequenceurOperationsOverlapped::DiffererReveil(FReveilThread))
    FReveilThread->Reveiller();
}

// Takes the whole outer pile at once, so the lock is not held while subscribers run. The last test
// reads Finished before the flag: an ended thread adds nothing more, so a flag that then says
// empty means no notification is left behind.
void TServiceCommPointDAttache::TraiterActions() {
  // An action told meanwhile wakes the GUI thread once its flag is down: the next pass takes it.
  if (!FPileExterneVide.load(std::memory_order_acquire)) {
    std::lock_guard verrou(FSectionCritique);
    FPileInterne.TransfererDepuis(FPileExterne);
    FPileExterneVide.store(true, std::memory_order_release);
  }
  std::unique_ptr<TObjetEmpilable> action;
  // The inner pile is a member, not a local: when an action raises, those after it stay there for
  // the next pass and still count as pending work.
  while (FPileInterne.TryDepiler(action)) {
    // Freed also when it raises; the exception goes on to the idle loop.
    std::unique_ptr<TObjetEmpilable> courante = std::move(action);
    // The cast is unchecked: whatever is given to EmpilerAction must be a
    // TActionAbonneCommunication.
    static_cast<TActionAbonneCommunication&>(*courante).Executer(*FDelegueAbonne);
  }
  // A thread that ended without its deactivation having been executed.
  if (FThread && FThread->Finished() && FPileExterneVide.load(std::memory_order_acquire)) TraiterFinActivite();
}

// The atomic flag stands for the outer pile, so no lock is needed. A true answer keeps GetActif
// true even after a deactivation, which is what makes SetActif wait for the piles to drain.
bool TServiceCommPointDAttache::AUnTraitementEnAttente() {
  return TServiceCommunication::AUnTraitementEnAttente() || !FPileInterne.EstVide() ||
         !FPileExterneVide.load(std::memory_order_acquire);
}

Ref<IServiceCommunication> CreerServiceCommPointDAttache(const Ref<IPointDAttacheCanauxCommunication>& APointDAttache,
                                                         const Ref<IAttente>& AAttente, bool AEncapsulerMessages) {
  return Ref<IServiceCommunication>(Creer<TServiceCommPointDAttache>(APointDAttache, AAttente, AEncapsulerMessages));
}

}  // namespace orv
