// The connector factories of the administered data servers: a server that signalled its start on
// this machine is reached over its local channel, a remote one over a TCP socket at its address.
// The entity asks its factory for its connector once, and the registry hands a remote entity's
// factory a new address when the server's address changes. GUI thread only.
#pragma once

#include <string>

#include "comm/interlocutor/Connecteurs.h"
#include "foundation/object/Attente.h"

namespace orv {

class IFabriqueConnecteursServicesCommunication : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{68C680FA-C504-40AF-B5DD-3844A22E9DF0}");
  virtual Ref<IConnecteurServiceCommunication> CreerConnecteur(const Ref<IAttente>& AAttente,
                                                               const Ref<IInterface>& AFabriqueInvocateurs) = 0;
  // Gives the connector the factory's current address (nothing for a local channel).
  virtual void MettreAJourConnecteur(const Ref<IConnecteurServiceCommunication>& AConnecteur) = 0;
  virtual bool EstLocal() = 0;

protected:
  ~IFabriqueConnecteursServicesCommunication() = default;
};

// A local data server: a channel client, block protocol 17, read and write access. Built auto-free.
class TFabriqueConnecteursClientsTubesNommes : public TObjetInterfacable,
                                               public IFabriqueConnecteursServicesCommunication {
  ORV_CLASSE(TFabriqueConnecteursClientsTubesNommes, TObjetInterfacable, IFabriqueConnecteursServicesCommunication)
public:
  // ANomTube empty: the connectors have no endpoint. ADossier: the sockets' folder (tests), the
  // machine's when empty.
  explicit TFabriqueConnecteursClientsTubesNommes(StringView ANomTube, std::string ADossier = {})
      : TObjetInterfacable(true), FNomTube(ANomTube), FDossier(std::move(ADossier)) {}

  Ref<IConnecteurServiceCommunication> CreerConnecteur(const Ref<IAttente>& AAttente,
                                                       const Ref<IInterface>& AFabriqueInvocateurs) override;
  void MettreAJourConnecteur(const Ref<IConnecteurServiceCommunication>&) override {}
  bool EstLocal() override { return true; }

  const String& NomTube() const { return FNomTube; }

private:
  String FNomTube;
  std::string FDossier;
};

// A remote data server: a socket client on a copy of the address, block protocol 17. Built
// auto-free.
class TFabriqueConnecteursClientsSockets : public TObjetInterfacable, public IFabriqueConnecteursServicesCommunication {
  ORV_CLASSE(TFabriqueConnecteursClientsSockets, TObjetInterfacable, IFabriqueConnecteursServicesCommunication)
public:
  explicit TFabriqueConnecteursClientsSockets(const sockaddr_storage& AAdresse)
      : TObjetInterfacable(true), FAdresse(AAdresse) {}

  Ref<IConnecteurServiceCommunication> CreerConnecteur(const Ref<IAttente>& AAttente,
                                                       const Ref<IInterface>& AFabriqueInvocateurs) override;
  // Through the connector's address setter, which rebuilds its endpoint; nothing for a connector
  // that has none.
  void MettreAJourConnecteur(const Ref<IConnecteurServiceCommunication>& AConnecteur) override;
  bool EstLocal() override { return false; }

  const sockaddr_storage& Adresse() const { return FAdresse; }
  void SetAdresse(const sockaddr_storage& AAdresse) { FAdresse = AAdresse; }

private:
  sockaddr_storage FAdresse;
};

}  // namespace orv
