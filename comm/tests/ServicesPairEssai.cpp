/*
 * Registers the peer's interfaces and exception class, and builds the one description of
 * IServicePairEssai. Its proxy is made from that description, and a caller needs the same one, or
 * the two ends would not encode the callback parameter alike.
 */
#include "comm/tests/ServicesPairEssai.h"

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv::essais {

void DeclarerServicesPairEssai() {
  DeclarerInterfaceInvocable<ICallbackPairEssai>();
  DeclarerInterfaceInvocable<INotifPairEssai>();
  DeclarerInterfaceInvocable<IServicePairEssai>();
  DeclarerClasseSerialisable<ERefusPairEssai>();
}

Ref<IInfoServiceInvocable> DescriptionServicePairEssai() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServicePairEssai>();
  info->ChercherMethode(u"Rappeler")
      ->Parametres(0)
      ->SetSerialisateur(Creer<TSerialisateurParametreCallback>(true, InfoServiceInvocable<ICallbackPairEssai>()));
  return info;
}

void TServicePairEssai::Rappeler(const Ref<ICallbackPairEssai>& ACallback) {
  // A null callback is accepted, and the call then does nothing.
  if (!ACallback) return;
  // Different steps, 1 then 2, let the caller check the order.
  ACallback->Avancer(1);
  ACallback->Avancer(2);
}

void TServicePairEssai::DeclarerProxies() {
  RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionServicePairEssai(), kTypeClientTous, false));
}

}  // namespace orv::essais
