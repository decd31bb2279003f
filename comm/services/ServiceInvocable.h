// The base of the local invocable services: an object that serves one or more service
// interfaces to the peers of a connection, through proxies it registers in the connection's
// proxy list. A subclass builds its proxies in DeclarerProxies, which runs once the object is
// complete: creating the service through Creer (or a class factory) calls it right after the
// constructor, never from it.
//
//   class TServiceX : public TServiceInvocable, public IServiceX {
//     ORV_CLASSE(TServiceX, TServiceInvocable, IServiceX)
//   public:
//     using TServiceInvocable::TServiceInvocable;
//     void DeclarerProxies() override {
//       RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceX>(),
//                                                           kTypeClientTous, false));
//     }
//   };
//   Creer<TServiceX>(true, liste);   // the list's proxy now holds the service
//
// The service lives as long as its proxies reference it: emptying the list releases it.
#pragma once

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class TServiceInvocable : public TObjetInterfacable {
  ORV_CLASSE(TServiceInvocable, TObjetInterfacable)
public:
  // AListe is not owned; it outlives the service's declarations.
  TServiceInvocable(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe)
      : TObjetInterfacable(AAutoLiberation), FListe(AListe) {}

  // Declares the proxies, once the object is built.
  void AfterConstruction() override;

  TListeProxiesServicesInvocables& ListeProxies() const { return FListe; }

protected:
  virtual void DeclarerProxies() = 0;
  // Makes this object the proxy's implementation and adds the proxy to the list.
  void RecenserProxy(const Ref<IProxyServiceInvocable>& AProxy);

private:
  TListeProxiesServicesInvocables& FListe;
};

}  // namespace orv
