// Timers of the windows and of the roles without windows: a component that
// raises OnTimer every Interval milliseconds while it is enabled, on the main
// loop (BouclePrincipale). The charts use one to rebuild their picture once a
// resize is over; the deferred treatments, to wake the loop while some wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/vcl/Classes.h"

namespace orv {

class TBoucleMessages;

class TTimer : public TComponent {
public:
  // Raises EInvalidOperation (RS_ControleSansApplication) when no main loop
  // is registered.
  explicit TTimer(TComponent* AOwner);
  // Removes its loop timer.
  ~TTimer() override;

  // Milliseconds, 1000 by default; 0 stops the timer as Enabled false does.
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned AInterval);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);

  // A change of the interval or of Enabled starts the count again. The
  // handler may free its own timer.
  TNotifyEvent OnTimer;

private:
  void Relancer();
  void Arreter();
  std::shared_ptr<std::function<void()>> CreerAction();

  unsigned FInterval = 1000;
  bool FEnabled = true;
  void Echeance();

  // The loop the timer is armed on, and its timer there.
  TBoucleMessages* FBoucle = nullptr;
  uint64_t FMinuterie = 0;
  // Switched on again while its loop timer was still armed, idle: the count started at FDepart, and
  // the loop timer, due earlier, is moved when it falls due.
  bool FDecale = false;
  uint64_t FDepart = 0;
  std::shared_ptr<bool> FJetonVie = std::make_shared<bool>(true);
  // What the loop runs, built once: a timer switched on and off often arms it again as it is. The
  // loop holds it while the timer is armed, and hands it back when it is stopped.
  std::shared_ptr<std::function<void()>> FAction;
};

// A timer without owner, stopped, with its interval and handler set.
std::unique_ptr<TTimer> MinuterieArretee(unsigned AInterval, TNotifyEvent AAction);

}  // namespace orv
