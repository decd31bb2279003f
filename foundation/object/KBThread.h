// Base of the console's worker threads: created suspended, optionally with a
// start-up handshake (the owner waits until the thread says it is ready, and
// gets the exception of a thread that failed before that), waking its
// controller's wait instead of the main loop when it has one, and running its
// per-thread class finalisers as its last step.
#pragma once

#include <atomic>
#include <memory>

#include "foundation/object/Attente.h"
#include "platform/rtl/SyncObjs.h"
#include "platform/rtl/Thread.h"

namespace orv {

class TKBThread : public TThread {
public:
  // AReveilThreadControle: woken by ReveillerControleur (nil: the main loop).
  TKBThread(const Ref<IReveilThread>& AReveilThreadControle, bool AAvecInitialisation);
  ~TKBThread() override;

  // Called by the thread once it is ready.
  void SignalerFinInitialisation();
  // Called by the owner after Start: returns once the thread is ready; raises
  // the exception that ended the thread when it ended first.
  void AttendreFinInitialisation();

  void ReveillerControleur() override;

protected:
  void DoTerminate() override;

private:
  Ref<IReveilThread> FReveilThreadControle;
  std::unique_ptr<TEvent> FEvtFinInitialisation;  // manual reset; with the handshake only
  std::atomic<bool> FInitialisationSignalee{false};
};

}  // namespace orv
