// The console's application object: the one Qt application of the process,
// created on the thread that becomes the GUI thread, with that thread's
// message loop driven by Qt's events (TPiloteBoucleQt). The windows of the
// console need it to exist; the shell creates it at start-up.
#pragma once

#include <memory>

#include "platform/loop/BoucleMessages.h"

namespace orv {

class TApplication {
public:
  // Creates the Qt application on the calling thread and installs the Qt
  // pilot on ABoucle, which must outlive this object. Raises
  // EInvalidOperation when the process already has an application.
  explicit TApplication(TBoucleMessages& ABoucle);
  // Removes the pilot from the loop, then ends the Qt application.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  TBoucleMessages& Boucle() const;
  // Handles what is pending without waiting: Qt's events, then the loop's
  // due timers, posted tasks and ready descriptors.
  void ProcessMessages();
  // Ends the message loop and every nested loop (TBoucleMessages::Terminer).
  void Terminate();

private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace orv
