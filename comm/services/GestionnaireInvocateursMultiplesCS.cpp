/*
 * Links proxies to multicast invokers in one of two directions and undoes those links.
 * AssocierProxy finds the invoker from the proxy's service description, then either makes the
 * invoker's broadcaster the proxy's implementation or adds the proxy's interface to the
 * subscribers. DissocierProxy is not told the direction and deduces it from the proxy's state. The
 * manager's own proxies stay in its list until ViderListeProxies, while those of another manager
 * are only linked.
 */
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"

namespace orv {

namespace {
// The proxy's own service interface (its generated one); nil when it has none.
Ref<IInterface> ServiceDuProxy(const Ref<IProxyServiceInvocable>& AProxy) {
  void* p = nullptr;
  // Null covers both a refused query and an empty result, which lets AssocierProxy skip the proxy.
  if (AProxy->QueryInterface(AProxy->GetGuidService(), &p) != S_OK || !p) return nullptr;
  // Every interface derives from IInterface alone: its pointer is that of its IInterface.
  return Ref<IInterface>::Adopter(static_cast<IInterface*>(p));
}
}  // namespace

TGestionnaireInvocateursMultiplesCS::TGestionnaireInvocateursMultiplesCS(bool AAutoLiberation)
    : TGestionnaireInvocateursMultiples(AAutoLiberation, geiAbandonner) {}

TGestionnaireInvocateursMultiplesCS::~TGestionnaireInvocateursMultiplesCS() {
  // An exception leaving a destructor would end the program, so a failure is only reported. The
  // list and the base class's invokers still exist at this point, and dissociating needs both.
  try {
    ViderListeProxies();
  } catch (...) {
    SignalerErreurInterne(u"TGestionnaireInvocateursMultiplesCS : dissociation des proxies impossible");
  }
}

void TGestionnaireInvocateursMultiplesCS::AjouterProxy(const Ref<IProxyServiceInvocable>& AProxy,
                                                       TypeAssocProxyInvocateurMultiple AAssoc) {
  // The proxy stays listed even when no invoker matches its service; AssocierProxy then just
  // returns.
  FListeProxies.AjouterProxy(AProxy);
  AssocierProxy(AProxy, AAssoc);
}

void TGestionnaireInvocateursMultiplesCS::ViderListeProxies() {
  // Links are undone before the list is emptied, since the list is what tells which proxies to
  // unlink.
  for (const auto& proxy : FListeProxies.TableauProxies(kTypeClientTous)) DissocierProxy(proxy);
  FListeProxies.Vider();
}

void TGestionnaireInvocateursMultiplesCS::AbonnerProxies(TGestionnaireInvocateursMultiplesCS& AAutre,
                                                         TypeAssocProxyInvocateurMultiple AAssoc) {
  // These links are not undone by this manager's destructor, which goes through its own list only;
  // DesabonnerProxies has to be called with the same AAutre while its list still holds the
  // proxies.
  for (const auto& proxy : AAutre.TableauProxies(kTypeClientTous)) AssocierProxy(proxy, AAssoc);
}

void TGestionnaireInvocateursMultiplesCS::DesabonnerProxies(TGestionnaireInvocateursMultiplesCS& AAutre) {
  for (const auto& proxy : AAutre.TableauProxies(kTypeClientTous)) DissocierProxy(proxy);
}

Ref<IInvocateurMultiple> TGestionnaireInvocateursMultiplesCS::GetInvocateurPourProxy(
    const Ref<IProxyServiceInvocable>& AProxy) {
  Ref<IAvecInfoServiceInvocable> avecInfo = Interroger<IAvecInfoServiceInvocable>(AProxy);
  if (!avecInfo) return nullptr;
  return Interroger<IInvocateurMultiple>(GetInvocateurPourInfo(avecInfo->GetInfoService()));
}

void TGestionnaireInvocateursMultiplesCS::AssocierProxy(const Ref<IProxyServiceInvocable>& AProxy,
                                                        TypeAssocProxyInvocateurMultiple AAssoc) {
  Ref<IInvocateurMultiple> invocateur = GetInvocateurPourProxy(AProxy);
  if (!invocateur) return;
  // As implementation, the broadcaster receives the calls arriving through the proxy; in the other
  // branch the proxy is one more subscriber of the local broadcast.
  if (AAssoc == apiProxyDelencheInvocateur) {
    AProxy->SetImplementation(invocateur->GetDiffuseur());
  } else {
    if (Ref<IInterface> service = ServiceDuProxy(AProxy)) invocateur->Ajouter(service, false);
  }
}

void TGestionnaireInvocateursMultiplesCS::DissocierProxy(const Ref<IProxyServiceInvocable>& AProxy) {
  // A set implementation is taken as the sign of apiProxyDelencheInvocateur, whoever set it. The
  // proxy then never joined the subscribers through that direction, hence the return before
  // Retirer.
  if (AProxy->GetImplementation()) {
    AProxy->SetImplementation(nullptr);
    return;
  }
  Ref<IInvocateurMultiple> invocateur = GetInvocateurPourProxy(AProxy);
  if (invocateur) invocateur->Retirer(ServiceDuProxy(AProxy));
}

void TDeclProxyNotification(TGestionnaireInvocateursMultiplesCS& AGestInvocateursCS,
                            const Ref<IInvocateurService>& AInvocateurService,
                            const std::function<void(const TypeDeclarationProxy& ADeclarerProxy)>& ADefinirProxies) {
  // The lambda captures its surroundings by reference, so ADefinirProxies must use it during the
  // call and not keep it. The invoker is set before the proxy is added, so that a broadcast
  // reaching the new subscriber already has a way out.
  ADefinirProxies([&](const Ref<IProxyServiceInvocable>& AProxy) {
    AProxy->SetInvocateur(AInvocateurService);
    AGestInvocateursCS.AjouterProxy(AProxy, apiInvocateurDelencheProxy);
  });
}

}  // namespace orv
