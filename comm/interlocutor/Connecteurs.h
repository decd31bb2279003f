// The connectors: what an interlocutor is built on. A connector hides the transport (a TCP client,
// a local pipe client, a local pipe server) behind one small contract to start, stop, send, close
// and be told; it owns the multicast invokers through which the interlocutor subscribes, and it
// attaches one communication service over one attachment point, registered among the
// application's idle services. Everything here runs on the GUI thread.
#pragma once

#include <cstdint>
#include <memory>

#include "comm/channels/ServiceCommunication.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "platform/win/Sockets.h"

namespace orv {

class IConnecteurServiceCommunication : public IConnecteurInterlocuteur {
public:
  static constexpr Guid IID = Guid::Litteral("{0E55A671-575B-4BA6-82D0-55FEBD9D580E}");
  // The version of the message blocks the interlocutor speaks (17, or 3 with the update service).
  virtual int32_t GetVersionProtocole() = 0;
  // The multicast invoker of IAbonneCommunication.
  virtual Ref<IInvocateurMultiple> GetAbonne() = 0;
  // The multicast invoker of IAbonneServiceAvecDemandesDifferees.
  virtual Ref<IInvocateurMultiple> GetAbonneDemandesDifferees() = 0;
  virtual void Demarrer() = 0;
  virtual void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) = 0;
  virtual void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) = 0;
  virtual void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                                      TypeGraviteErreurCommunication AGravite) = 0;
  virtual void Detacher() = 0;
};

class IConnecteurSockets : public IConnecteurServiceCommunication {
public:
  static constexpr Guid IID = Guid::Litteral("{6E4D8409-EA81-4706-8AFD-424C8D1A40E8}");
  virtual sockaddr_storage GetAdresse() = 0;
  virtual void SetAdresse(const sockaddr_storage& AAdresse) = 0;
};

// The values the console passes to its connectors.
inline constexpr int32_t kVersionProtocoleConnecteurs = 17;
inline constexpr int32_t kVersionProtocoleServiceMiseAJour = 3;
// Local servers announcing themselves: duplex, first instance, asynchronous; byte stream (framed).
inline constexpr uint32_t kModeOuvertureServeurAnnonces = 0x40080003;
inline constexpr uint32_t kModeDonneesServeurAnnonces = 0;
// A local data server: read and write; byte read mode (framed).
inline constexpr uint32_t kAccesClientServeurDonnees = 0xC0000000;
inline constexpr uint32_t kModeClientServeurDonnees = 0;
// The update service: read and write; message read mode (not framed).
inline constexpr StringView kTubeServiceMiseAJour = u"\\\\.\\pipe\\Kerbel\\ServiceMiseAJour\\v1.0";
inline constexpr uint32_t kAccesClientServiceMiseAJour = 0xC0000000;
inline constexpr uint32_t kModeClientServiceMiseAJour = kPipeReadModeMessage;
// The pipe server's limits: instances, output and input buffers, default time-out (ms), and its
// rights: no access for network logons, all access for everyone else (only local processes).
inline constexpr uint32_t kNbInstancesServeurTubes = 255;
inline constexpr uint32_t kTailleTamponsServeurTubes = 65536;
inline constexpr uint32_t kTimeoutServeurTubesMs = 50;
inline constexpr StringView kSddlServeurTubes = u"D:(D;;GA;;;NU)(A;;GA;;;WD)";

class TConnecteurServiceCommunication : public TObjetInterfacable, public IConnecteurServiceCommunication {
  ORV_CLASSE(TConnecteurServiceCommunication, TObjetInterfacable, IConnecteurInterlocuteur,
             IConnecteurServiceCommunication)
public:
  TConnecteurServiceCommunication(const Ref<IInterface>& AFabriqueInvocateurs, int32_t AVersionProtocole);
  // Detaches (deactivating the service first).
  ~TConnecteurServiceCommunication() override;

  // Releases the attached service (deactivated while it answers active, then unregistered) and
  // attaches the new one, registered among the idle services without being activated.
  void AttacherService(const Ref<IServiceCommunication>& AService);
  Ref<IServiceCommunication> Service() const { return FService; }

  // IConnecteurInterlocuteur
  bool EstActif() override { return FService && FService->GetActifService(); }
  void Activer(bool AActiver) override;
  Ref<IInterface> GetFabriqueInvocateurs() override { return FFabriqueInvocateurs; }

  // IConnecteurServiceCommunication: passed to the service; nothing without one.
  int32_t GetVersionProtocole() override { return FVersionProtocole; }
  Ref<IInvocateurMultiple> GetAbonne() override { return FAbonne; }
  Ref<IInvocateurMultiple> GetAbonneDemandesDifferees() override { return FAbonneDemandesDifferees; }
  void Demarrer() override;
  void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) override;
  void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) override;
  void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite) override;
  void Detacher() override { AttacherService(nullptr); }

private:
  Ref<IInterface> FFabriqueInvocateurs;
  int32_t FVersionProtocole;
  std::unique_ptr<TPileInvocationsMultiples> FPileInvocations;
  Ref<IInvocateurMultiple> FAbonne;
  Ref<IInvocateurMultiple> FAbonneDemandesDifferees;
  Ref<IServiceCommunication> FService;
};

// The operations of TConnecteurServiceCommunication handed back to it for an interface deriving
// from IConnecteurServiceCommunication that a connector implements beside its base.
#define ORV_RENVOIS_CONNECTEUR_SERVICE_COMMUNICATION()                                                             \
  bool EstActif() override { return TConnecteurServiceCommunication::EstActif(); }                                 \
  void Activer(bool AActiver) override { TConnecteurServiceCommunication::Activer(AActiver); }                     \
  Ref<IInterface> GetFabriqueInvocateurs() override {                                                              \
    return TConnecteurServiceCommunication::GetFabriqueInvocateurs();                                              \
  }                                                                                                                \
  int32_t GetVersionProtocole() override { return TConnecteurServiceCommunication::GetVersionProtocole(); }        \
  Ref<IInvocateurMultiple> GetAbonne() override { return TConnecteurServiceCommunication::GetAbonne(); }           \
  Ref<IInvocateurMultiple> GetAbonneDemandesDifferees() override {                                                 \
    return TConnecteurServiceCommunication::GetAbonneDemandesDifferees();                                          \
  }                                                                                                                \
  void Demarrer() override { TConnecteurServiceCommunication::Demarrer(); }                                        \
  void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) override {                  \
    TConnecteurServiceCommunication::DemanderEnvoiDonnees(ACanal, ADonnees, AIdEchange);                           \
  }                                                                                                                \
  void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) override {                     \
    TConnecteurServiceCommunication::DemanderExecutionDifferee(AOption);                                           \
  }                                                                                                                \
  void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite) \
      override {                                                                                                   \
    TConnecteurServiceCommunication::DemanderFermetureCanal(ACanal, ARaison, AGravite);                            \
  }                                                                                                                \
  void Detacher() override { TConnecteurServiceCommunication::Detacher(); }

// A TCP client towards one address; a zeroed address (family 0, unspecified) leaves it without service.
class TConnecteurClientSocket : public TConnecteurServiceCommunication, public IConnecteurSockets {
  ORV_CLASSE(TConnecteurClientSocket, TConnecteurServiceCommunication, IConnecteurSockets)
public:
  TConnecteurClientSocket(const Ref<IAttente>& AAttente, const sockaddr_storage& AAdresse,
                          const Ref<IInterface>& AFabriqueInvocateurs, int32_t AVersionProtocole);

  sockaddr_storage GetAdresse() override { return FAdresse; }
  void SetAdresse(const sockaddr_storage& AAdresse) override;

  // The base's operations, for the derived interface.
  ORV_RENVOIS_CONNECTEUR_SERVICE_COMMUNICATION()

private:
  Ref<IAttente> FAttente;
  sockaddr_storage FAdresse{};
};

// A local pipe client; an empty name leaves it without service.
class TConnecteurClientTubeNomme : public TConnecteurServiceCommunication {
  ORV_CLASSE(TConnecteurClientTubeNomme, TConnecteurServiceCommunication)
public:
  // ADossier: the sockets' folder (tests), the machine's one when empty.
  TConnecteurClientTubeNomme(const Ref<IAttente>& AAttente, StringView ANom, const Ref<IInterface>& AFabriqueInvocateurs,
                             int32_t AVersionProtocole, uint32_t AAccesDesire, uint32_t AMode,
                             std::string ADossier = {});
};

// A local pipe server with up to 255 clients at once; an empty name leaves it without service.
class TConnecteurServeurTubesNommes : public TConnecteurServiceCommunication {
  ORV_CLASSE(TConnecteurServeurTubesNommes, TConnecteurServiceCommunication)
public:
  TConnecteurServeurTubesNommes(const Ref<IAttente>& AAttente, StringView ANom,
                                const Ref<IInterface>& AFabriqueInvocateurs, int32_t AVersionProtocole,
                                uint32_t AModeOuverture, uint32_t AModeDonnees, std::string ADossier = {});
};

}  // namespace orv
