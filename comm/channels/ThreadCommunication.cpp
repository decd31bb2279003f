/*
 * Runs a communication sequencer on its own thread and lets other threads hand it requests. A
 * request posted through the proxy reaches EmpilerAction, which runs it at once under the
 * sequencer's lock or puts it in the outer queue and signals the sequencer. The signal comes back
 * on the sequencer's thread through the commands parameter, which calls TraiterActions to move the
 * outer queue into the inner one and run it. While the thread runs, the inner queue and the
 * deferred exception belong to whoever holds the sequencer's lock.
 */
#include "comm/channels/ThreadCommunication.h"

namespace orv {

void TParamCommandeTraiterActions::TraiterFinOperation(int, uint32_t) { FThread.TraiterActions(); }

void TDelegueAvecPileActions::EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) {
  FThread.EmpilerAction(std::move(AAction));
}

TThreadCommunication::TThreadCommunication(const Ref<IReveilThread>& AReveilThreadService,
                                           Ref<IPointDAttacheCanauxCommunication> APointDAttache,
                                           Ref<IAbonneCommunication> AAbonneCommunication,
                                           bool AEncapsulerMessagesEnModeFlux)
    : TKBThread(AReveilThreadService, false), FAbonneCommunication(AAbonneCommunication) {
  // The subscriber can be moved away here because the member initialiser already kept a reference
  // for the destructor's cancellations.
  FSequenceur = std::make_unique<TSequenceurCommunication>(std::move(APointDAttache), std::move(AAbonneCommunication),
                                                           AEncapsulerMessagesEnModeFlux);
  FSequenceur->SetParamCommandes(std::make_unique<TParamCommandeTraiterActions>(*this));
  FSequenceur->SetVerrou(&FVerrouSequenceur);
  FProxySequenceur = std::make_unique<TProxySequenceurCommunication>(
      Ref<IAvecPileActionsSequenceurCommunication>(Creer<TDelegueAvecPileActions>(*this)));
}

TThreadCommunication::~TThreadCommunication() {
  // The thread uses the fields below: it must be over before they go.
  if (!Finished()) EmpilerAction(std::make_unique<TActionDemanderArret>(true));
  WaitFor();
  if (FAbonneCommunication) {
    {
      // An exception in TraiterActions can leave requests in the inner queue as well, so both
      // queues are drained.
      std::lock_guard verrou(FSectionCritique);
      FPileInterne.TransfererDepuis(FPileExterne);
    }
    std::unique_ptr<TObjetEmpilable> action;
    while (FPileInterne.TryDepiler(action)) {
      static_cast<TActionSequenceurCommunication&>(*action).Annuler(*FAbonneCommunication);
      action.reset();
    }
  }
  FProxySequenceur.reset();
  FSequenceur->DetruireParamCommandes();
  FSequenceur.reset();
}

bool TThreadCommunication::ExecuterSurPlace(std::unique_ptr<TObjetEmpilable>& AAction) {
  if (!static_cast<TActionSequenceurCommunication&>(*AAction).ExecutableParLeDemandeur() ||
      !FVerrouSequenceur.EssayerPrendre())
    return false;
  struct TRendreVerrou {
    TVerrouSequenceur& Verrou;
    ~TRendreVerrou() { Verrou.Rendre(); }
  } rendre{FVerrouSequenceur};
  // Only between two waits of a running loop, and behind nothing: the requests keep their order.
  if (!FSequenceur->EnBoucle() || FExceptionDifferee || !FPileInterne.EstVide()) return false;
  {
    // A request still in the outer queue was posted earlier, and running this one now would
    // overtake it.
    std::lock_guard verrou(FSectionCritique);
    if (!FPileExterne.EstVide()) return false;
  }
  bool reveiller;
  try {
    // Ownership is taken only here: each earlier return of false leaves AAction intact for
    // EmpilerAction to queue.
    const std::unique_ptr<TObjetEmpilable> action = std::move(AAction);
    static_cast<TActionSequenceurCommunication&>(*action).Executer(*FSequenceur);
    reveiller = FSequenceur->TraiterPaquetsHorsBoucle();
  } catch (...) {
    // The poster does not see the failure; the wake-up below makes TraiterActions raise it on the
    // sequencer's thread.
    FExceptionDifferee = std::current_exception();
    reveiller = true;
  }
  if (reveiller) {
    FNombreReveils.fetch_add(1, std::memory_order_relaxed);
    FSequenceur->SignalerCommandes();
  }
  return true;
}

void TThreadCommunication::EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) {
  if (ExecuterSurPlace(AAction)) return;
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    // Three requests posted before the thread drains the queue cost one signal: the first finds it
    // empty, the other two do not.
    etaitVide = FPileExterne.EstVide();
    FPileExterne.Empiler(std::move(AAction));
  }
  if (etaitVide) {
    FNombreReveils.fetch_add(1, std::memory_order_relaxed);
    FSequenceur->SignalerCommandes();
  }
}

void TThreadCommunication::TraiterActions() {
  // Cleared before it is raised, so it ends the loop once and is not raised again.
  if (FExceptionDifferee) std::rethrow_exception(std::exchange(FExceptionDifferee, nullptr));
  {
    std::lock_guard verrou(FSectionCritique);
    // Only the transfer is under this lock; the requests run outside it, so posting threads do not
    // wait for them.
    FPileInterne.TransfererDepuis(FPileExterne);
  }
  std::unique_ptr<TObjetEmpilable> action;
  while (FPileInterne.TryDepiler(action)) {
    // Freed also when it raises; the exception then ends the sequencer's loop.
    std::unique_ptr<TObjetEmpilable> courante = std::move(action);
    static_cast<TActionSequenceurCommunication&>(*courante).Executer(*FSequenceur);
  }
}

void TThreadCommunication::Execute() {
  FVerrouSequenceur.Prendre();
  struct TRendreVerrouThread {
    TVerrouSequenceur& Verrou;
    ~TRendreVerrouThread() { Verrou.Rendre(); }
  } rendre{FVerrouSequenceur};
  FSequenceur->Derouler();
}

}  // namespace orv
