// The base of the application services that run one long, blocking task (an HTTP request) on a
// thread of their own and then handle its result on the GUI thread. The service sits among the idle
// services: each time the loop is idle it looks whether the thread has ended, and when it has, it
// leaves the services, handles the result (TraiterFinThread) and frees the thread. Stopping the
// idle services waits for a running task's thread. Everything but the task runs on the GUI thread.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/Thread.h"

namespace orv {

class TServiceTraitementLongBloquantThreadSecondaire : public TObjetInterfacable, public IServiceKerbel {
  ORV_CLASSE(TServiceTraitementLongBloquantThreadSecondaire, TObjetInterfacable, IServiceKerbel)
public:
  explicit TServiceTraitementLongBloquantThreadSecondaire(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  // Frees a thread still held, after it ends (the thread's own destructor waits for it).
  ~TServiceTraitementLongBloquantThreadSecondaire() override;

  // True while a thread is held.
  bool GetActif() override { return FThread != nullptr; }
  // Deactivation waits, without limit, for the thread to end and frees it; nothing otherwise.
  void SetActif(bool AActif) override;
  // Always true. Once the thread has ended: leaves the application services, handles the result
  // (TraiterFinThread), frees the thread even when that raises, then ApresTraitement (not after a
  // failure, which goes on to the loop's handler).
  bool Executer() override;
  bool Entrer() override;
  void Sortir() override { --FCompteurEntrees; }

  // Joins the idle services, activated.
  void Enregistrer();

protected:
  // The result of the ended thread, on the GUI thread; the thread is still held.
  virtual void TraiterFinThread() = 0;
  virtual void ApresTraitement() {}

  // The thread running the task, started by the subclass; owned by the service.
  std::unique_ptr<TThread> FThread;

private:
  int32_t FCompteurEntrees = 0;
};

}  // namespace orv
