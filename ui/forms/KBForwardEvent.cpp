#include "ui/forms/KBForwardEvent.h"

#include <utility>

namespace orv {

TForwardNotifyEvent::TForwardNotifyEvent(TComponent* AOwner, TProcRelais AProc)
    : TComponent(AOwner), FProc(std::make_shared<TProcRelais>(std::move(AProc))) {}

TNotifyEvent TForwardNotifyEvent::Evenement() const {
  // The event may be kept by a control the owner does not own: it must not
  // keep the closure (and what it captured) alive, nor call it once freed.
  return [proc = std::weak_ptr<TProcRelais>(FProc)](TComponent& ASender) {
    if (const std::shared_ptr<TProcRelais> p = proc.lock(); p && *p) (*p)(ASender);
  };
}

TNotifyEvent CreerEvenementRelais(TComponent& AProprietaire, TProcRelais AProc) {
  return Creer<TForwardNotifyEvent>(AProprietaire, std::move(AProc)).Evenement();
}

}  // namespace orv
