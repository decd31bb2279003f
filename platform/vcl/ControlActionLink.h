// The link between a control and the action it shows: linked, the control
// takes the action's caption, enabled and checked state at once and at each
// change the action announces, and its click runs the action. A push button
// holds one; the link leaves the action when either goes. GUI thread only.
#pragma once

#include <functional>

#include "platform/vcl/ActnList.h"

namespace orv {

class TControl;

class TControlActionLink final : private IClientAction {
public:
  // AAppliquer copies the action's caption, and its checked state for a
  // control that has one, into the control; the link itself copies Enabled.
  // The control owns the link, which never outlives it.
  TControlActionLink(TControl& AClient, std::function<void(const TCustomAction&)> AAppliquer);
  ~TControlActionLink();
  TControlActionLink(const TControlActionLink&) = delete;
  TControlActionLink& operator=(const TControlActionLink&) = delete;

  // nullptr when none, or once the action was freed.
  TBasicAction* Action() const { return FAction; }
  // Subscribes to AAction (nullptr: unlinks) and copies its state.
  void SetAction(TBasicAction* AAction);
  // Runs the action's Execute; false without an action or when it did not
  // run (a disabled action). The action may free the control meanwhile.
  bool Execute();

private:
  void ActionModifiee(TBasicAction& AAction) override;
  void ActionLiberee(TBasicAction& AAction) override;

  TControl& FClient;
  std::function<void(const TCustomAction&)> FAppliquer;
  TBasicAction* FAction = nullptr;
};

}  // namespace orv
