// The thread of a communication sequencer: owns the sequencer, runs it from activation to
// deactivation, and takes requests from other threads through its proxy (ProxySequenceur). The
// requests wait in a queue guarded by a lock; the thread is woken once per batch (only when the
// queue was empty) and executes them in the order they were posted. A send posted while the
// thread waits for its port and nothing is queued runs at once on the posting thread, under the
// sequencer's lock (the thread holds it except while it waits): the data leaves without waking the
// thread, and the notifications keep their order. Requests still queued when the
// thread object is destroyed are cancelled: a send that waited for an answer is then told to the
// subscriber as interrupted.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

#include "comm/channels/ActionsCommunication.h"
#include "comm/channels/SequenceurCommunication.h"
#include "foundation/object/KBThread.h"

namespace orv {

class TThreadCommunication;

// The sequencer's commands parameter: each wake-up runs the queued requests.
class TParamCommandeTraiterActions : public TParamOperationOverlapped {
public:
  explicit TParamCommandeTraiterActions(TThreadCommunication& AThread) : FThread(AThread) {}
  void TraiterFinOperation(int ACode, uint32_t ANbOctets) override;

private:
  TThreadCommunication& FThread;
};

// The thread's door for request actions, held by its proxy.
class TDelegueAvecPileActions : public TObjetInterfacable, public IAvecPileActionsSequenceurCommunication {
  ORV_CLASSE(TDelegueAvecPileActions, TObjetInterfacable, IAvecPileActionsSequenceurCommunication)
public:
  explicit TDelegueAvecPileActions(TThreadCommunication& AThread) : TObjetInterfacable(true), FThread(AThread) {}
  void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) override;

private:
  TThreadCommunication& FThread;
};

class TThreadCommunication : public TKBThread {
public:
  // Created without the start-up handshake, not started. Raises when the point is already used by
  // another sequencer. AAbonneCommunication is the sequencer's subscriber (usually a
  // TProxyAbonneCommunication) and receives the cancellations of leftover requests.
  TThreadCommunication(const Ref<IReveilThread>& AReveilThreadService,
                       Ref<IPointDAttacheCanauxCommunication> APointDAttache,
                       Ref<IAbonneCommunication> AAbonneCommunication, bool AEncapsulerMessagesEnModeFlux);
  // Waits for the thread (a running one is first asked to stop with force), then cancels the
  // requests still queued.
  ~TThreadCommunication() override;

  // The only way other threads reach the sequencer.
  TProxySequenceurCommunication& ProxySequenceur() { return *FProxySequenceur; }

  // Queues a request action (any thread); the sequencer is woken when the queue was empty. A send
  // may instead run at once (see above).
  void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction);
  // Runs the queued requests in order (the thread itself).
  void TraiterActions();

  // How many wake-ups were posted to the sequencer (traces and tests).
  uint64_t NombreReveils() const { return FNombreReveils.load(std::memory_order_relaxed); }

protected:
  void Execute() override;

private:
  // Runs the request on the calling thread when it may; false when it must be queued.
  bool ExecuterSurPlace(std::unique_ptr<TObjetEmpilable>& AAction);

  TVerrouSequenceur FVerrouSequenceur;
  // The exception of a request run on another thread: it ends the sequencer's loop on its thread.
  std::exception_ptr FExceptionDifferee;
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  std::recursive_mutex FSectionCritique;  // guards FPileExterne only
  TPileObjetsEmpilables FPileInterne;
  TPileObjetsEmpilables FPileExterne;
  std::unique_ptr<TProxySequenceurCommunication> FProxySequenceur;
  Ref<IAbonneCommunication> FAbonneCommunication;
  std::atomic<uint64_t> FNombreReveils{0};
};

}  // namespace orv
