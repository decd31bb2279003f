// The failures of a server's authentication service: a login refused, and an operation the user's
// rights do not allow. They travel back serialised (their classes are declared at start-up).
#pragma once

#include "foundation/serialisation/ExceptionSerialisable.h"

namespace orv {

class ESAEchecAuthentification : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(ESAEchecAuthentification, EExceptionSerialisable)
  // AMessage, or "Identifiant ou mot de passe incorrect" when it is empty.
  explicit ESAEchecAuthentification(String AMessage);
};

class ESANonAutorise : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(ESANonAutorise, EExceptionSerialisable)
  // The argument is not used: the text is always "Vos droits sont insuffisants.".
  explicit ESANonAutorise(String AMessage);
};

// Declares both classes so that a server's answer naming one is read back as it.
void DeclarerExceptionsASAuthentification();

}  // namespace orv
