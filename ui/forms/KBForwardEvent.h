// A closure turned into an ordinary notify event that a component owns: the
// popup menus and the screens hand a lambda to an OnClick that outlives the
// code that made it. The closure lives exactly as long as its owner.
// GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/vcl/Classes.h"

namespace orv {

using TProcRelais = std::function<void(TComponent& ASender)>;

// Holds the closure for its owner, which frees it with itself.
class TForwardNotifyEvent : public TComponent {
public:
  TForwardNotifyEvent(TComponent* AOwner, TProcRelais AProc);

  // The event that calls the closure with its sender; once the component
  // is gone, calling it does nothing.
  TNotifyEvent Evenement() const;

private:
  std::shared_ptr<TProcRelais> FProc;
};

// Creates a TForwardNotifyEvent owned by AProprietaire holding AProc and
// answers its event.
TNotifyEvent CreerEvenementRelais(TComponent& AProprietaire, TProcRelais AProc);

}  // namespace orv
