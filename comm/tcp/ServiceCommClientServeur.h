// The controller client plugged into the communication stack. TServiceCommVclCS is a
// communication service whose channels are those of a TKbClient: every notification of the TCP
// link is queued as an action and executed in the service's own turn on the loop thread, never
// inside a socket notification; after each turn the recorded active state corrects itself from
// the link's. TConnecteurVclCS is the connector the controller's interlocutor runs over, and
// TModuleClientVclComm the small facade, IGestionClient, through which the controller client
// points the link at a server, switches it off and nurses it.
#pragma once

#include <cstdint>

#include "comm/interlocutor/Connecteurs.h"
#include "comm/tcp/KbClientServeur.h"

namespace orv {

class TServiceCommVclCS : public TServiceCommunication {
  ORV_CLASSE(TServiceCommVclCS, TServiceCommunication)
public:
  // AAttente: the loop thread's wait. The service starts in the link's state and becomes the
  // link's subscriber through a queueing proxy.
  TServiceCommVclCS(const Ref<ICommuniquantReseau>& AClient, const Ref<IAttente>& AAttente);
  ~TServiceCommVclCS() override;

  static Ref<IServiceCommunication> CreerServiceComm(const Ref<ICommuniquantReseau>& AClient,
                                                     const Ref<IAttente>& AAttente);

  void Demarrer() override;
  void DemanderArret(bool AForcerFermeture) override;
  void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) override;
  void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite) override;

protected:
  void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) override { FPile.Empiler(std::move(AAction)); }
  void TraiterActions() override;
  bool AUnTraitementEnAttente() override { return TServiceCommunication::AUnTraitementEnAttente() || !FPile.EstVide(); }

private:
  Ref<ICommuniquantReseau> FClient;
  TPileObjetsEmpilables FPile;
};

class TConnecteurVclCS : public TConnecteurServiceCommunication,
                         public IConnecteurSockets,
                         public IAvecPatchDonneesRecuesNonLues,
                         public IGestionIdentSurReconnexion {
  ORV_CLASSE(TConnecteurVclCS, TConnecteurServiceCommunication, IConnecteurSockets, IAvecPatchDonneesRecuesNonLues,
             IGestionIdentSurReconnexion)
public:
  // Speaks protocol 17; its service is a TServiceCommVclCS over AClient.
  TConnecteurVclCS(const Ref<ICommuniquantReseau>& AClient, const Ref<IAttente>& AAttente,
                   const Ref<IInterface>& AFabriqueInvocateurs);

  // IConnecteurSockets: the client's server address.
  sockaddr_storage GetAdresse() override { return FClient->GetAdresseServeur(); }
  void SetAdresse(const sockaddr_storage& AAdresse) override { FClient->SetAdresseServeur(AAdresse); }
  // Passed to the client, which must offer them (raises otherwise).
  bool PatcherDonneesRecuesNonLues() override;
  void ReidentifierSurReconnexion() override;

  // The base's operations, for the derived interface.
  ORV_RENVOIS_CONNECTEUR_SERVICE_COMMUNICATION()

private:
  Ref<ICommuniquantReseau> FClient;
};

// How the controller client drives its link.
class IGestionClient : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{93C1E6A4-58D2-4B07-BF31-6A2E09D7C158}");
  virtual bool ConnecteurActif() = 0;
  // The address text last given.
  virtual String GetAdresse() = 0;
  // The server address's bytes: 4 for IPv4, 16 for IPv6, empty otherwise.
  virtual TBytes GetAdresseIp() = 0;
  virtual uint16_t GetPort() = 0;
  virtual void EffacerServeur() = 0;
  // Records both; with a text and a port, resolves, sets the address and activates the connector.
  virtual void DefinirServeur(const String& AAdresse, uint16_t APort) = 0;
  // The server address lies in a private range or in the loopback range.
  virtual bool EstAdresseReseauLocal() = 0;
  virtual void DesactiverConnecteur() = 0;
  virtual bool PatcherDonneesRecuesNonLues() = 0;
  virtual void ReidentifierSurReconnexion() = 0;

protected:
  ~IGestionClient() = default;
};

class TModuleClientVclComm : public TObjetInterfacable, public IGestionClient {
  ORV_CLASSE(TModuleClientVclComm, TObjetInterfacable, IGestionClient)
public:
  explicit TModuleClientVclComm(const Ref<IConnecteurSockets>& AConnecteur);
  static Ref<IGestionClient> CreerGestionClient(const Ref<IConnecteurSockets>& AConnecteur);

  bool ConnecteurActif() override { return FConnecteur->EstActif(); }
  String GetAdresse() override { return FAdresse; }
  TBytes GetAdresseIp() override;
  uint16_t GetPort() override { return FPort; }
  void EffacerServeur() override { FConnecteur->SetAdresse(sockaddr_storage{}); }
  void DefinirServeur(const String& AAdresse, uint16_t APort) override;
  bool EstAdresseReseauLocal() override;
  void DesactiverConnecteur() override { FConnecteur->Activer(false); }
  bool PatcherDonneesRecuesNonLues() override;
  void ReidentifierSurReconnexion() override;

private:
  String FAdresse;
  uint16_t FPort = 0;
  Ref<IConnecteurSockets> FConnecteur;
};

}  // namespace orv
