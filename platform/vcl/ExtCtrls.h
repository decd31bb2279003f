// Timers of the windows: a component that raises OnTimer every Interval
// milliseconds while it is enabled, on the GUI thread's message loop. The
// charts use one to rebuild their picture once a resize is over.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vcl/Classes.h"

namespace orv {

class TTimer : public TComponent {
public:
  // Raises EInvalidOperation without the application (its loop runs the timer).
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  // Milliseconds, 1000 by default; 0 stops the timer as Enabled false does.
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned AInterval);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);

  // A change of the interval or of Enabled starts the count again.
  TNotifyEvent OnTimer;

private:
  void Relancer();
  void Arreter();

  unsigned FInterval = 1000;
  bool FEnabled = true;
  uint64_t FMinuterie = 0;
  std::shared_ptr<bool> FJetonVie = std::make_shared<bool>(true);
};

}  // namespace orv
