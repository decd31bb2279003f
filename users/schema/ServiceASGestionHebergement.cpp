/*
 * Declares the hosting file generation interface as invocable, in one call.
 */
#include "users/schema/ServiceASGestionHebergement.h"

namespace orv {

void DeclarerServiceASGestionHebergement() { DeclarerInterfaceInvocable<IServiceASGestionHebergement>(); }

}  // namespace orv
