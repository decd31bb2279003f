// The proxies of one connection, by service GUID. Every remote call is obtained here: a caller
// takes the service by GUID (GetServiceDeGuid) and calls it; on the serving side the list runs
// each received request (InvoquerService): the annex data read back into a back-end transaction
// that brackets the call, the call itself through the service's proxy, the failures journaled.
// Used from the thread of its interlocutor, without locks.
//
//   TListeProxiesServicesInvocables liste;
//   liste.AjouterProxy(proxy);
//   Ref<IInterface> service = liste.GetServiceDeGuid(IServiceX::IID);   // Interroger<IServiceX>(service)
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "comm/services/ProxyServiceInvocable.h"

namespace orv {

// No proxy for a service GUID: "Service non recensé {…}".
class EProxyNonRecense_GraveNePasIgnorer : public Exception {
public:
  using Exception::Exception;
};

// The name of the trace that tells why a proxy received from a peer was left out.
inline constexpr StringView kNomTraceServicesInvocables = u"ServicesInvocables";

class TListeProxiesServicesInvocables {
public:
  TListeProxiesServicesInvocables() = default;
  TListeProxiesServicesInvocables(const TListeProxiesServicesInvocables&) = delete;
  TListeProxiesServicesInvocables& operator=(const TListeProxiesServicesInvocables&) = delete;

  bool ProxyRecense(const Guid& AGuidService) const;
  // EProxyNonRecense_GraveNePasIgnorer when absent.
  Ref<IProxyServiceInvocable> GetProxy(const Guid& AGuidService) const;
  // Registers or replaces; nil removes the entry. A proxy whose received description was refused
  // (TProxyGeneriqueServiceInvocable::MotifRefus) is left out with a trace line.
  void SetProxy(const Guid& AGuidService, const Ref<IProxyServiceInvocable>& AProxy);
  // Under the proxy's own GUID, replacing the one registered there; same rule as SetProxy.
  void AjouterProxy(const Ref<IProxyServiceInvocable>& AProxy);
  // TryGetServiceDeGuid, or EProxyNonRecense_GraveNePasIgnorer.
  Ref<IInterface> GetServiceDeGuid(const Guid& AGuidService) const;
  // The service interface AGuidService of the proxy's implementation (serving side), or of the
  // proxy itself when it has none (calling side: its generated interface). False, and nil, when
  // there is no proxy or the query fails.
  bool TryGetServiceDeGuid(const Guid& AGuidService, Ref<IInterface>& AService) const;
  void Vider() { FProxies.clear(); }
  // The proxies whose client type shares a bit with ATypeDeClient, in GUID order.
  std::vector<Ref<IProxyServiceInvocable>> TableauProxies(uint32_t ATypeDeClient) const;
  int32_t Nombre() const { return static_cast<int32_t>(FProxies.size()); }

  // Serves one received request and returns the response payload: the proxy (or
  // EProxyNonRecense_GraveNePasIgnorer); the back-end transaction read from ADonneesAnnexes by
  // AGestionDonneesAnnexes, unless it is nil or AAutorisations holds kAutSansDonneesAnnexes; the
  // transaction started, the call, the transaction ended with the call's success. A failure of
  // the start or of the call (of the Exception family) is journaled, then goes on.
  TBytes InvoquerService(const Guid& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                         const TBytes& ADonneesAnnexes, const Ref<IGestionDonneesAnnexes>& AGestionDonneesAnnexes,
                         const Ref<IContexteSerialisation>& AContexteSerialisation, uint32_t AAutorisations);

  // Optional; nil unless the owner sets one.
  const Ref<IJournalInvocationsServices>& JournalInvocations() const { return FJournalInvocations; }
  void SetJournalInvocations(const Ref<IJournalInvocationsServices>& AJournal) { FJournalInvocations = AJournal; }

private:
  // False, with the trace line, for a proxy that must stay out of the list.
  static bool Admissible(const Ref<IProxyServiceInvocable>& AProxy);

  std::map<Guid, Ref<IProxyServiceInvocable>> FProxies;
  Ref<IJournalInvocationsServices> FJournalInvocations;
};

}  // namespace orv
