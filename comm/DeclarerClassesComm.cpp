#include "comm/DeclarerClassesComm.h"

#include "comm/channels/ExceptionsReseau.h"

namespace orv {

void DeclarerClassesComm() {
  // Each layer's classes, lower layers first.
  DeclarerClasseSerialisable<EExceptionDeconnexionClient>();
}

}  // namespace orv
