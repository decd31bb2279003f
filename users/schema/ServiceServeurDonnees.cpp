/*
 * Declares the service interfaces for data servers, user assignments and assignment models through
 * one function, so start-up makes a single call.
 */
#include "users/schema/ServiceServeurDonnees.h"

#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

void DeclarerServiceServeurDonnees() {
  DeclarerInterfaceInvocable<IServiceServeurDonnees>();
  DeclarerInterfaceInvocable<IServiceAffectationUtilisateur>();
  DeclarerInterfaceInvocable<IServiceModeleServeurDonnees>();
}

}  // namespace orv
