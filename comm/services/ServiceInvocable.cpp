/*
 * Runs DeclarerProxies once construction is complete, and binds each proxy to the service before
 * the connection's list receives it.
 */
#include "comm/services/ServiceInvocable.h"

namespace orv {

void TServiceInvocable::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  DeclarerProxies();
}

void TServiceInvocable::RecenserProxy(const Ref<IProxyServiceInvocable>& AProxy) {
  AProxy->SetImplementation(Ref<IInterface>(CommeIInterface()));
  FListe.AjouterProxy(AProxy);
}

}  // namespace orv
