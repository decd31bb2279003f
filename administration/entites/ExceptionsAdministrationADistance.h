// The failure a server's remote-administration services answer when an operation needs a loaded
// base and none is. It travels back serialised (its class is declared at start-up).
#pragma once

#include "foundation/serialisation/ExceptionSerialisable.h"

namespace orv {

class ExceptionNecessiteBaseChargee : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(ExceptionNecessiteBaseChargee, EExceptionSerialisable)
  // The argument is not used: the text is always "La base doit être chargée !" (a read copy takes
  // the message that travelled).
  explicit ExceptionNecessiteBaseChargee(String AMessage);
};

// Declares the class so that a server's answer naming it is read back as it.
void DeclarerExceptionsAdministrationADistance();

}  // namespace orv
