// The main loop: the message loop of the GUI thread, as the components that
// run on it without being handed it find it (the timers of the component
// layer). Whoever runs that loop registers it for as long as it runs it: the
// application with windows, or the application object of a role without
// windows. Registration and its end happen on the GUI thread; the loop read
// may be used as its own rules say (Poster from any thread, the rest from the
// GUI thread).
#pragma once

#include "platform/loop/BoucleMessages.h"

namespace orv {

// The registered main loop, nullptr when none is.
TBoucleMessages* BouclePrincipale();

// Registers a loop as the main loop for the lifetime of this object, which
// puts back what was registered before it (registrations end in the reverse
// order of their start). Registering the main loop again is allowed (the
// application object and the windows' application may both run the same
// loop); a second, different loop raises EInvalidOperation.
class TEnregistrementBouclePrincipale {
public:
  explicit TEnregistrementBouclePrincipale(TBoucleMessages& ABoucle);
  ~TEnregistrementBouclePrincipale();
  TEnregistrementBouclePrincipale(const TEnregistrementBouclePrincipale&) = delete;
  TEnregistrementBouclePrincipale& operator=(const TEnregistrementBouclePrincipale&) = delete;

private:
  TBoucleMessages* FPrecedente;
};

}  // namespace orv
