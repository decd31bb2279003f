// The client-server manager of multicast invokers: the multicast invokers of an interlocutor,
// extended across processes through a proxy list. A notification proxy received from a server is
// bound so that the calls it receives broadcast to the local subscribers; a local notification
// proxy is added as a subscriber so that a local broadcast is sent to the other side. Used on the
// interlocutor's thread, without locks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "comm/services/InvocateursMultiples.h"
#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

enum TypeAssocProxyInvocateurMultiple : uint8_t {
  // A call arriving through the proxy triggers the local multicast.
  apiProxyDelencheInvocateur,
  // The local multicast triggers the proxy, which sends the call away.
  apiInvocateurDelencheProxy,
};

class TGestionnaireInvocateursMultiplesCS : public TGestionnaireInvocateursMultiples {
  ORV_CLASSE(TGestionnaireInvocateursMultiplesCS, TGestionnaireInvocateursMultiples)
public:
  // Policy geiAbandonner.
  explicit TGestionnaireInvocateursMultiplesCS(bool AAutoLiberation);
  // Dissociates and drops the proxies first.
  ~TGestionnaireInvocateursMultiplesCS() override;

  // Into the list, then associated.
  void AjouterProxy(const Ref<IProxyServiceInvocable>& AProxy, TypeAssocProxyInvocateurMultiple AAssoc);
  std::vector<Ref<IProxyServiceInvocable>> TableauProxies(uint32_t ATypeDeClient) const {
    return FListeProxies.TableauProxies(ATypeDeClient);
  }
  // Serves one received notification through the list (see TListeProxiesServicesInvocables).
  TBytes InvoquerService(const Guid& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                         const TBytes& ADonneesAnnexes, const Ref<IGestionDonneesAnnexes>& AGestionDonneesAnnexes,
                         const Ref<IContexteSerialisation>& AContexteSerialisation, uint32_t AAutorisations) {
    return FListeProxies.InvoquerService(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes,
                                         AGestionDonneesAnnexes, AContexteSerialisation, AAutorisations);
  }
  // Dissociates every proxy of the list, then empties it.
  void ViderListeProxies();
  // Binds (unbinds) every proxy of AAutre's list to this manager's invokers; they stay in
  // AAutre's list.
  void AbonnerProxies(TGestionnaireInvocateursMultiplesCS& AAutre, TypeAssocProxyInvocateurMultiple AAssoc);
  void DesabonnerProxies(TGestionnaireInvocateursMultiplesCS& AAutre);

  // The invoker of the proxy's service (through its description).
  Ref<IInvocateurMultiple> GetInvocateurPourProxy(const Ref<IProxyServiceInvocable>& AProxy);
  void AssocierProxy(const Ref<IProxyServiceInvocable>& AProxy, TypeAssocProxyInvocateurMultiple AAssoc);
  // A proxy with an implementation loses it; otherwise its service interface leaves the
  // subscribers of the invoker.
  void DissocierProxy(const Ref<IProxyServiceInvocable>& AProxy);

  TListeProxiesServicesInvocables& ListeProxies() { return FListeProxies; }

private:
  TListeProxiesServicesInvocables FListeProxies;
};

// Declares local notification proxies to a client-server manager: ADefinirProxies creates them
// and hands each to the declaring function, which gives it AInvocateurService as its invoker and
// adds it with apiInvocateurDelencheProxy.
using TypeDeclarationProxy = std::function<void(const Ref<IProxyServiceInvocable>&)>;
void TDeclProxyNotification(TGestionnaireInvocateursMultiplesCS& AGestInvocateursCS,
                            const Ref<IInvocateurService>& AInvocateurService,
                            const std::function<void(const TypeDeclarationProxy& ADeclarerProxy)>& ADefinirProxies);

}  // namespace orv
