/*
 * Holds one subscription between a control and an action: SetAction swaps it and copies the state
 * at once, later changes arrive through ActionModifiee, and ActionLiberee forgets a freed action
 * so that Execute then returns false.
 */
#include "platform/vcl/ControlActionLink.h"

#include <utility>

#include "platform/vcl/Controls.h"

namespace orv {

TControlActionLink::TControlActionLink(TControl& AClient, std::function<void(const TCustomAction&)> AAppliquer)
    : FClient(AClient), FAppliquer(std::move(AAppliquer)) {}

TControlActionLink::~TControlActionLink() { SetAction(nullptr); }

void TControlActionLink::SetAction(TBasicAction* AAction) {
  if (AAction == FAction) return;
  if (FAction) FAction->RetirerClient(*this);
  FAction = AAction;
  if (!FAction) return;
  FAction->AjouterClient(*this);
  ActionModifiee(*FAction);
}

bool TControlActionLink::Execute() { return FAction && FAction->Execute(); }

void TControlActionLink::ActionModifiee(TBasicAction& AAction) {
  auto* action = dynamic_cast<TCustomAction*>(&AAction);
  // An action that is no TCustomAction leaves the control as it is.
  if (!action) return;
  FClient.SetEnabled(action->Enabled());
  if (FAppliquer) FAppliquer(*action);
}

void TControlActionLink::ActionLiberee(TBasicAction& AAction) {
  if (&AAction == FAction) FAction = nullptr;
}

}  // namespace orv
