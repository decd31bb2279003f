// The SMTP session run on a worker thread: the session is made on the controlling thread (settings
// checked, server name resolved), runs on the worker, and every call it makes to its owner becomes
// a notification queued for the controlling thread, which drains the queue in order from its wait.
// The mails cross the other way under the same lock. Nothing but copies is shared between the two
// threads; the wake-up is given after the lock is released, only when the queue stops being empty.
#pragma once

#include <memory>
#include <mutex>

#include "foundation/object/Attente.h"
#include "foundation/object/KBThread.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/PileObjetsEmpilables.h"
#include "mail/smtp/ClientSmtp.h"

namespace orv {

class TThreadClientSmtp;

// A notification of the session for the controlling thread.
class TParamThreadClientSmtp : public TObjetEmpilable {
public:
  virtual void InvoquerCallBack(ICallBackClientSmtp& ACallBack) = 0;
};

class TThreadClientSmtp : public TKBThread {
public:
  // Raises (incomplete settings, a name that does not resolve) before any thread runs.
  TThreadClientSmtp(const Ref<IReveilThread>& AReveilThreadControle, const TypeConfigSmtp& AConfigSmtp);
  ~TThreadClientSmtp() override;

  // Controlling thread: asks ACallBack for mails and hands copies of them to the session.
  void Approvisionner(ICallBackClientSmtp& ACallBack);
  // Controlling thread: moves every queued notification, in order, to the end of APile.
  void RecupererParam(TPileObjetsEmpilables& APile);
  // Any thread; only the first call counts.
  void DemanderInterruption(StringView ARaison);
  bool InterruptionDemandee() const { return FInterruptionDemandee.load(std::memory_order_acquire); }
  // The session is over: it will queue nothing more.
  bool SessionTerminee() const { return FSessionTerminee.load(std::memory_order_acquire); }

  // Worker thread (the session's owner).
  TypeCourriersSmtp RecupererCourriersNonSoumis();
  void EmpilerParam(std::unique_ptr<TParamThreadClientSmtp> AParam);

protected:
  void Execute() override;

private:
  std::unique_ptr<TClientSmtp> FClientSmtp;
  std::mutex FSectionCritique;
  TypeCourriersSmtp FCourriers;
  TPileObjetsEmpilables FPileParam;
  std::atomic<bool> FInterruptionDemandee{false};
  std::atomic<bool> FSessionTerminee{false};
};

// What the controlling thread waits on: delivers the notifications to the owner's callback, ends
// once the thread has finished and everything it queued was delivered; interrupts the session,
// once, when the waiting side is being stopped.
class TConditionAttenteThreadClientSmtp : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionAttenteThreadClientSmtp, TObjetInterfacable, IConditionFinDAttente)
public:
  TConditionAttenteThreadClientSmtp(TThreadClientSmtp& AThread, const Ref<ICallBackClientSmtp>& ACallBack);
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;
  void Distribuer();

private:
  TThreadClientSmtp& FThread;
  Ref<ICallBackClientSmtp> FCallBack;
  TPileObjetsEmpilables FPileLocale;
  bool FTerminee = false;
};

}  // namespace orv
