// One service implementation published to a base of tables while it lives: an interlocutor of its
// own carries a proxy holding the implementation under the service's GUID, so that the base's
// GetServiceDeGuid hands it out as the console's proxies of a server's services would.
#pragma once

#include "comm/interlocutor/Interlocuteur.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "database/base/BaseXi.h"

namespace orv::test {

class TProxyServiceBaseEssai : public TProxyServiceInvocable {
  ORV_CLASSE(TProxyServiceBaseEssai, TProxyServiceInvocable)
public:
  TProxyServiceBaseEssai(const Guid& AIID, const Ref<IInterface>& AImplementation)
      : TProxyServiceInvocable(true, AIID, kTypeClientTous, false) {
    SetImplementation(AImplementation);
  }
  bool SansParametreSortant() override { return false; }
  void ExecuterRequete(TBytes&, int32_t, const Ref<IContexteSerialisation>&, const TBytes&, uint32_t,
                       IJournalInvocationsServices*) override {}
};

// AService implements I; published to ABase until destruction.
template <typename I, typename TService>
struct TServiceBaseEssai {
  TServiceBaseEssai(TBaseXi& ABase, Ref<TService> AService)
      : Interlocuteur(::orv::Creer<TInterlocuteur>(true, 0x2000u, nullptr, nullptr, false)),
        Service(std::move(AService)) {
    Interlocuteur->GetListeProxies()->AjouterProxy(
        ::orv::Creer<TProxyServiceBaseEssai>(I::IID, Ref<IInterface>(Service->CommeIInterface())));
    TSetupBaseXi::SetFournisseurServices(&ABase, Ref<IInterlocuteur>(Interlocuteur.get()), nullptr);
  }
  ~TServiceBaseEssai() {
    Interlocuteur->GetListeProxies()->Vider();
    Interlocuteur->Fermer();
  }
  TServiceBaseEssai(const TServiceBaseEssai&) = delete;
  TServiceBaseEssai& operator=(const TServiceBaseEssai&) = delete;

  Ref<TInterlocuteur> Interlocuteur;
  Ref<TService> Service;
};

}  // namespace orv::test
