// What the HTTP client configuration does besides storing values (evaluating a proxy script,
// detecting WPAD, testing addresses, searching better configurations) is a treatment: handed to
// the configuration thread, which calls it once per turn with the master configuration, under its
// lock, until it declares itself complete. Slow work runs on a worker thread that the treatment
// starts; the end of a worker makes the configuration thread take a turn at once, in which the
// treatment copies the worker's results. A caller that needs the outcome waits on its own waiting
// handle with the end-of-wait condition below, which raises the configuration thread's exception
// once that thread has died, so that nobody waits for ever.
#pragma once

#include <atomic>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Thread.h"
#include "system/proxyconfig/ConfigClientsHttp.h"

namespace orv {

class TThreadConfigClientsHttp;

// What a waiter gets when the configuration thread ended without an exception of its own.
inline constexpr StringView RS_ThreadConfigClientsHttpArrete =
    u"Erreur interne : le thread de configuration des clients HTTP est arrêté";

class ITraitementConfigClientsHttp : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{28E1B94F-5931-4E1F-8AE1-21CB2BA15FDC}");
  // One step, on the configuration thread with its lock held: must not block.
  virtual void Traiter(TypeConfigClientsHttp& AConfig) = 0;
  // Any thread; once true, the configuration thread drops the treatment.
  virtual bool EstAcheve() = 0;

protected:
  ~ITraitementConfigClientsHttp() = default;
};

// The base of every treatment.
class TTraitementConfigClientsHttp : public TObjetInterfacable, public ITraitementConfigClientsHttp {
  ORV_CLASSE(TTraitementConfigClientsHttp, TObjetInterfacable, ITraitementConfigClientsHttp)
public:
  // AReveilThread: the waiting handle of whoever waits for the treatment (nil when nobody does).
  TTraitementConfigClientsHttp(bool AAutoLiberation, const Ref<IReveilThread>& AReveilThread);

  bool EstAcheve() override { return FAcheve.load(std::memory_order_acquire); }
  // Wakes the waiter without completing: the configuration thread ended, the waiter's condition
  // raises its exception.
  void ReveillerAttente();

protected:
  // Marks the treatment complete and wakes its waiter, who then tests EstAcheve.
  void Achever();

private:
  std::atomic<bool> FAcheve{false};
  Ref<IReveilThread> FReveilThread;
};

// The base of the treatments' worker threads, created suspended: its end, normal or by an
// exception, makes the configuration thread take a turn.
class TThreadTraitementConfigClientsHttp : public TThread {
public:
  // AThreadConfig: not owned; outlives the worker (the configuration thread keeps running while a
  // treatment is pending, and the treatment waits for its worker).
  explicit TThreadTraitementConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig);
  // Waits for the end of the body; the treatment that owns a worker waits for it first, in its own
  // destructor, since the body uses the descendant's fields.
  ~TThreadTraitementConfigClientsHttp() override;

  // Set once the body has returned or raised (its exception then kept in FatalException), just
  // before the configuration thread is signalled: a treatment reads the worker's results once it
  // sees it.
  bool Termine() const { return FTermine.load(std::memory_order_acquire); }

  // Signals the configuration thread.
  void ReveillerControleur() override;

protected:
  void DoTerminate() final;

private:
  TThreadConfigClientsHttp* FThreadConfig;
  std::atomic<bool> FTermine{false};
};

// Reached when the awaited treatment is complete; raises the configuration thread's exception
// once that thread has ended. An application stop does not end this wait.
class TConditionFinDAttenteTraitementConfigClientsHttp : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionFinDAttenteTraitementConfigClientsHttp, TObjetInterfacable, IConditionFinDAttente)
public:
  TConditionFinDAttenteTraitementConfigClientsHttp(bool AAutoLiberation, TThreadConfigClientsHttp& AThreadConfig,
                                                   const Ref<ITraitementConfigClientsHttp>& ATraitement);
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;

private:
  TThreadConfigClientsHttp* FThreadConfig;
  Ref<ITraitementConfigClientsHttp> FTraitement;
};

// Hands the treatment to the configuration thread and waits on AAttente until it is complete.
void AttendreTraitementConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig, const Ref<IAttente>& AAttente,
                                         const Ref<ITraitementConfigClientsHttp>& ATraitement);

}  // namespace orv
