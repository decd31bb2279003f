/*
 * A flag under a mutex, paired with a condition variable: SetEvent raises it and WaitFor sleeps
 * until it is up, so a signal set before the wait is not lost.
 */
#include "platform/rtl/SyncObjs.h"

#include <chrono>

namespace orv {

TEvent::TEvent(bool AManualReset, bool AInitialState) : FManuel(AManualReset), FEtat(AInitialState) {}

void TEvent::SetEvent() {
  {
    std::lock_guard verrou(FVerrou);
    FEtat = true;
  }
  if (FManuel)
    FSignal.notify_all();
  else
    FSignal.notify_one();
}

void TEvent::ResetEvent() {
  std::lock_guard verrou(FVerrou);
  FEtat = false;
}

TWaitResult TEvent::WaitFor(uint32_t ATimeoutMs) {
  std::unique_lock verrou(FVerrou);
  auto signale = [this] { return FEtat; };
  if (ATimeoutMs == INFINITE)
    FSignal.wait(verrou, signale);
  else if (!FSignal.wait_for(verrou, std::chrono::milliseconds(ATimeoutMs), signale))
    return TWaitResult::wrTimeout;
  // Lowered under the same lock, so one signal releases one waiter.
  if (!FManuel) FEtat = false;
  return TWaitResult::wrSignaled;
}

}  // namespace orv
