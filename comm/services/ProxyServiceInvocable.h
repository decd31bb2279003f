// Proxies of invocable services. Both ends of a connection keep, per interlocutor, a list of
// proxies keyed by service GUID (ListeProxiesServicesInvocables.h). On the calling side a proxy
// answers the service interface and turns each call into a request that its invoker sends; on
// the serving side it holds the local object that serves the calls and turns a received request
// back into a call of it. The generic proxy (ProxyGeneriqueServiceInvocable.h) is the concrete
// one.
//
// Serialised form of a proxy: the service GUID (16 bytes) then AsynchronePossible (1 byte);
// subclasses append their own content.
#pragma once

#include <cstdint>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/InvocateurService.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/translation/I_DonneesAnnexes.h"

namespace orv {

// ---- The authorisations word, as the invocable services set and test it (see also the bits of
// InterfacesInterlocuteur.h: 0x10 notification, 0x100 key 2, 0x1000 silent routing failures,
// 0x2000 exclusive notification, 0x80000 no response, 0x100000 callback message).

// The call carries no annex data.
inline constexpr uint32_t kAutSansDonneesAnnexes = 0x8000;
// The wait for the response cannot be interrupted.
inline constexpr uint32_t kAutAttenteNonInterruptible = 0x40000000;
// A transport bit that these services neither set nor test.
inline constexpr uint32_t kAutTransport80 = 0x80;
// The bits the security check of a served call ignores (0x181090).
inline constexpr uint32_t kAutBitsTransport =
    kAutNotification | kAutTransport80 | kAutArriveeParMessage | kAutSansReponse | kAutCallback;

// ---- Client types: a proxy carries the client types it is offered to.

// The proxies of the communication layer's own services.
inline constexpr uint32_t kTypeClientServicesCommunication = 0x80000000;
// A proxy offered to every client.
inline constexpr uint32_t kTypeClientTous = 0xFFFFFFFF;

class IProxyServiceInvocable : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B670E164-117C-42AD-A167-7BED7ED77EDA}");

  virtual Guid GetGuidService() = 0;
  // The local object that serves the calls; nil on the calling side.
  virtual Ref<IInterface> GetImplementation() = 0;
  virtual void SetImplementation(const Ref<IInterface>& AImplementation) = 0;
  virtual uint32_t GetTypeDeClient() = 0;
  // Calls are sent without waiting for a response.
  virtual bool GetAsynchronePossible() = 0;
  // Nil on the serving side.
  virtual Ref<IInvocateurService> GetInvocateur() = 0;
  virtual void SetInvocateur(const Ref<IInvocateurService>& AInvocateur) = 0;
  // Serves one received request of method AIndice: AReponse gets the response payload.
  virtual void ExecuterRequete(TBytes& AReponse, int32_t AIndice, const Ref<IContexteSerialisation>& AContexte,
                               const TBytes& ARequete, uint32_t AAutorisations,
                               IJournalInvocationsServices* AJournal) = 0;
};

// The proxy base. Built auto-free.
class TProxyServiceInvocable : public TObjetSerialisable, public IProxyServiceInvocable, public IFSPourTrace {
  ORV_CLASSE(TProxyServiceInvocable, TObjetSerialisable, IProxyServiceInvocable, IFSPourTrace)
public:
  // The streaming constructor: no GUID, offered to every client.
  explicit TProxyServiceInvocable(bool AAutoLiberation);
  TProxyServiceInvocable(bool AAutoLiberation, const Guid& AGuidService, uint32_t ATypeDeClient,
                         bool AAsynchronePossible);

  Guid GetGuidService() override { return FGuidService; }
  Ref<IInterface> GetImplementation() override { return FImplementation; }
  void SetImplementation(const Ref<IInterface>& AImplementation) override { FImplementation = AImplementation; }
  uint32_t GetTypeDeClient() override { return FTypeDeClient; }
  bool GetAsynchronePossible() override { return FAsynchronePossible; }
  Ref<IInvocateurService> GetInvocateur() override { return FInvocateur; }
  void SetInvocateur(const Ref<IInvocateurService>& AInvocateur) override { FInvocateur = AInvocateur; }

  // The service GUID, then AsynchronePossible.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Through EcrireTrace.
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation) override {}

  // Elements "Classe" (the class name), "Service" (the GUID) and "AsynchronePossible".
  virtual void EcrireTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  // No method of the service has an output parameter, in-out ones included.
  virtual bool SansParametreSortant() = 0;

protected:
  // Hands the request to the invoker (RS_ProxySansInvocateur_S without one), then releases the
  // request bytes.
  void InvoquerDistant(TBytes& AReponse, int32_t AIndice, TBytes& ARequete, uint32_t AAutorisations);
  void SetGuidService(const Guid& AGuid) { FGuidService = AGuid; }

private:
  Guid FGuidService;
  Ref<IInterface> FImplementation;
  uint32_t FTypeDeClient;
  bool FAsynchronePossible;
  Ref<IInvocateurService> FInvocateur;
};

}  // namespace orv
