// The option bits of invocable services and their methods travel in the Autorisations word of
// every request, next to the bits the interlocutor sets itself (the kinds of message and the
// arrival mark). A description whose options hold one of those would make its requests read as
// another kind of message (0x2: a withdrawal), so descriptions are checked where they are built
// here and where they arrive from a peer.
#pragma once

#include <cstdint>

#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

// Raises RS_AutorisationsReservees when the service's or a method's options hold a bit of
// kAutReserveesInterlocuteur.
void VerifierAutorisationsService(IInfoServiceInvocable& AInfo);

// The description of the declared interface I with the service options ABits, checked.
template <Interface I>
Ref<IInfoServiceInvocable> InfoServiceInvocableVerifiee(uint32_t ABits = 0) {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<I>(ABits);
  VerifierAutorisationsService(*info);
  return info;
}

}  // namespace orv
