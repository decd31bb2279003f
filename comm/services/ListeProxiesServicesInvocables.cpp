/*
 * Maps service GUIDs to proxies and runs received requests through them. A proxy enters the map
 * through SetProxy, which asks Admissible first, and leaves it by a nil registration or Vider.
 * Lookups then give either the proxy or a service interface obtained from it. InvoquerService uses
 * the same map on the serving side, and places the proxy's ExecuterRequete between the start and
 * the end of an optional transaction, so the order of its steps decides what is journaled and what
 * is ended.
 */
#include "comm/services/ListeProxiesServicesInvocables.h"

#include "comm/services/Chaines_Services.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/logging/TraceSimple.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Format.h"

namespace orv {

bool TListeProxiesServicesInvocables::ProxyRecense(const Guid& AGuidService) const {
  return FProxies.contains(AGuidService);
}

Ref<IProxyServiceInvocable> TListeProxiesServicesInvocables::GetProxy(const Guid& AGuidService) const {
  auto i = FProxies.find(AGuidService);
  if (i == FProxies.end())
    throw EProxyNonRecense_GraveNePasIgnorer(Format(RS_ServiceNonRecense, {AGuidService.ToString()}));
  return i->second;
}

// Only a generic proxy can carry a refusal reason, left by its Deserialiser; a proxy of another
// class, or one with an empty reason, is accepted.
bool TListeProxiesServicesInvocables::Admissible(const Ref<IProxyServiceInvocable>& AProxy) {
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(AProxy.get());
  if (!generique || generique->MotifRefus().empty()) return true;
  TTraceSimple::FormatterEtTracer(kNomTraceServicesInvocables, RS_ProxyEcarte_SS,
                                  {AProxy->GetGuidService().ToString(), generique->MotifRefus()}, 1);
  return false;
}

void TListeProxiesServicesInvocables::SetProxy(const Guid& AGuidService, const Ref<IProxyServiceInvocable>& AProxy) {
  if (!AProxy) {
    FProxies.erase(AGuidService);
    return;
  }
  // A refused proxy changes nothing in the map: an entry already present under this GUID stays.
  if (Admissible(AProxy)) FProxies[AGuidService] = AProxy;
}

void TListeProxiesServicesInvocables::AjouterProxy(const Ref<IProxyServiceInvocable>& AProxy) {
  if (AProxy) SetProxy(AProxy->GetGuidService(), AProxy);
}

Ref<IInterface> TListeProxiesServicesInvocables::GetServiceDeGuid(const Guid& AGuidService) const {
  Ref<IInterface> service;
  if (!TryGetServiceDeGuid(AGuidService, service))
    throw EProxyNonRecense_GraveNePasIgnorer(Format(RS_ServiceNonRecense, {AGuidService.ToString()}));
  return service;
}

bool TListeProxiesServicesInvocables::TryGetServiceDeGuid(const Guid& AGuidService, Ref<IInterface>& AService) const {
  // Cleared first, so that each false return leaves nil in the caller's variable.
  AService = nullptr;
  auto i = FProxies.find(AGuidService);
  if (i == FProxies.end()) return false;
  Ref<IInterface> objet = i->second->GetImplementation();
  // A generic proxy answers the query below for its own service GUID with the interface of its
  // concentrator, once that has a description.
  if (!objet) objet = Ref<IInterface>(i->second.get());
  void* p = nullptr;
  // QueryInterface has already counted the reference it returns, and Adopter takes that one over,
  // hence no _Release here.
  if (objet->QueryInterface(AGuidService, &p) != S_OK || !p) return false;
  // Every interface derives from IInterface alone: its pointer is that of its IInterface.
  AService = Ref<IInterface>::Adopter(static_cast<IInterface*>(p));
  return true;
}

std::vector<Ref<IProxyServiceInvocable>> TListeProxiesServicesInvocables::TableauProxies(uint32_t ATypeDeClient) const {
  std::vector<Ref<IProxyServiceInvocable>> resultat;
  // A bit test, not an equality: a mask of 3 keeps a proxy of type 2 (2 & 3 = 2) and leaves out
  // one of type 4 (4 & 3 = 0). A mask of 0 gives an empty array.
  for (const auto& [guid, proxy] : FProxies)
    if (proxy->GetTypeDeClient() & ATypeDeClient) resultat.push_back(proxy);
  return resultat;
}

TBytes TListeProxiesServicesInvocables::InvoquerService(const Guid& AGuidService, int32_t AIndiceMethode,
                                                        const TBytes& AParametres, const TBytes& ADonneesAnnexes,
                                                        const Ref<IGestionDonneesAnnexes>& AGestionDonneesAnnexes,
                                                        const Ref<IContexteSerialisation>& AContexteSerialisation,
                                                        uint32_t AAutorisations) {
  // The local reference keeps the proxy alive even if the call removes it from the list. An
  // unknown GUID throws here, before the annex data are read.
  const Ref<IProxyServiceInvocable> proxy = GetProxy(AGuidService);
  // Held for the call: the owner may change the journal meanwhile.
  const Ref<IJournalInvocationsServices> journal = FJournalInvocations;
  const auto autorisations = static_cast<int32_t>(AAutorisations);
  auto journaliser = [&](const Exception& AException) {
    if (journal) journal->TracerEchec(AException, AGuidService, AIndiceMethode, autorisations);
  };

  Ref<ITransactionBackendServices> transaction;
  if (AGestionDonneesAnnexes && !(AAutorisations & kAutSansDonneesAnnexes)) {
    TBytesStream flux(ADonneesAnnexes);
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    // Outside any try block: a failure while reading goes straight to the caller, with no journal
    // entry and no transaction to end.
    transaction = AGestionDonneesAnnexes->LireDonneesAnnexes(static_cast<IBinaryFormatter&>(*formateur), autorisations);
  }

  if (transaction) {
    try {
      // When the start fails, Terminer is not called, as the call's own try block has not been
      // entered.
      transaction->Debuter(journal.get());
    } catch (const Exception& e) {
      journaliser(e);
      throw;
    }
  }

  TBytes reponse;
  try {
    proxy->ExecuterRequete(reponse, AIndiceMethode, AContexteSerialisation, AParametres, AAutorisations, journal.get());
  } catch (const Exception& e) {
    journaliser(e);
    if (transaction) transaction->Terminer(false);
    throw;
  } catch (...) {
    // TracerEchec takes an Exception, so a failure of another family is not journaled, but the
    // transaction is still ended as failed.
    if (transaction) transaction->Terminer(false);
    throw;
  }
  // Kept out of the try block: a failure of this Terminer reaches the caller without a second
  // Terminer(false) on the same transaction.
  if (transaction) transaction->Terminer(true);
  return reponse;
}

}  // namespace orv
