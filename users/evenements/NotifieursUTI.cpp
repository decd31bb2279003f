/*
 * Makes the three notification interfaces known to the serialisation layer, which an invocable
 * interface needs before remote use.
 */
#include "users/evenements/NotifieursUTI.h"

#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

void DeclarerNotifieursUTI() {
  DeclarerInterfaceInvocable<INotifieurCSBesoinSynchroUTIBaseProduit>();
  DeclarerInterfaceInvocable<INotifieurCSGestionJetonsUTI>();
  DeclarerInterfaceInvocable<INotifieurCSChangementEtatServeursUTI>();
}

}  // namespace orv
