/*
 * Start-up step that makes the registry's subscriber interface known as invocable.
 */
#include "administration/serveurs/I_GestionServeursAdministres.h"

namespace orv {

void DeclarerInterfacesGestionServeursAdministres() { DeclarerInterfaceInvocable<IAbonneGestionServeursAdministres>(); }

}  // namespace orv
