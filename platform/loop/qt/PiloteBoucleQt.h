// Drives the GUI thread's message loop from Qt's event loop in the console:
// while the loop has nothing to do, Qt processes its paint, input and timer
// events, and a posted task, a due timer or a watched descriptor ends the wait
// at once. While Qt runs an event loop of its own (a toolkit dialog or menu
// inside a task), the loop's ready work runs from it; an exception of that
// work is raised by the loop's next wait. Created, installed and used on the
// GUI thread only, after the Qt application object (TApplication does all
// three).
#pragma once

#include <memory>

#include "platform/loop/BoucleMessages.h"

namespace orv {

class TPiloteBoucleQt final : public IPiloteBoucle {
public:
  // Watches ABoucle's descriptor; the caller installs the pilot
  // (TBoucleMessages::DefinirPilote) and removes it before destroying it.
  // Raises EInvalidOperation without a Qt application object.
  explicit TPiloteBoucleQt(TBoucleMessages& ABoucle);
  ~TPiloteBoucleQt() override;
  TPiloteBoucleQt(const TPiloteBoucleQt&) = delete;
  TPiloteBoucleQt& operator=(const TPiloteBoucleQt&) = delete;

  // Runs Qt's event loop until the loop's descriptor is readable, ADelaiMs
  // have passed (-1: no limit) or Qt has handled a batch of its own events
  // and would block again. Nests: a Qt event handler may run a nested loop,
  // whose waits run Qt's events too.
  void Attendre(int ADelaiMs) override;
  // Raises here the exception that the loop's work left while Qt ran its events outside a wait
  // (the application's one pass over pending events), rather than at the next wait.
  void RelancerExceptionDifferee();

private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace orv
