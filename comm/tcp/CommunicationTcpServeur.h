// The server side of the TCP link: the peer the network controller runs, built on the same module
// base. It listens, gives each connection its ident, answers host descriptions, serves relays (a
// client that carries its own clients, known here as relayed connections under idents of their
// own) and routes each order to the socket of the connection or of its relay.
//
// Only a connection whose host description names a relay may announce relayed connections or
// their end; any other that tries is ended as a format failure.
#pragma once

#include <memory>

#include "comm/tcp/CommunicationTcp.h"

namespace orv {

// Accepts or refuses a peer's address.
class IFiltreSockets {
public:
  virtual ~IFiltreSockets() = default;
  virtual bool AccepterAdresse(const sockaddr_storage& AAdresse) = 0;
};

using TSurSuppressionInfosDistant =
    std::function<void(TypeIdentConnexion AIdentConnexion, TypeIdentConnexion AIdentConnexionServeur)>;

class TCommunicationTcpServeur : public TCommunicationTcp {
public:
  // AFiltre: an optional filter, held weakly (a filter gone refuses every peer).
  TCommunicationTcpServeur(TBoucleMessages& ABoucle, std::weak_ptr<IFiltreSockets> AFiltre = {},
                           SourceTickCount AHorloge = nullptr);
  ~TCommunicationTcpServeur() override;

  TXiClientConnecte* TableClientConnecte() const { return FTableClientConnecte.get(); }
  TSurSuppressionInfosDistant SurSuppressionInfosDistant;
  // The port listened on, 0 when inactive.
  uint16_t PortEcoute() const;

  bool TrouverClientConnecteDIdent(int32_t AIdent, int32_t& ANumero, TypeClientIP& AClientConnecte) const;
  bool TrouverClientConnecteDeSocket(const TConnexionSocket* ASocket, int32_t& ANumero,
                                     TypeClientIP& AClientConnecte) const;
  bool TrouverClientConnecteAuRelais(int32_t AIdentConnexionServeur, int32_t& ANumero,
                                     TypeClientIP& AClientConnecte) const;
  // The connection itself when direct, else its relay's.
  bool TrouverParentClientConnecte(int32_t AIdent, int32_t& ANumero, TypeClientIP& AClientConnecte) const;
  void ModifierClientConnecte(int32_t ANumero, const TypeClientIP& AClientConnecte);
  // Removes the connection and, depth first, every connection relayed through it.
  void ClientNumeroDeconnecte(int32_t ANumero);
  void FermerConnexionClient(const TypeClientIP& AClientConnecte);
  void EnvoyerIdentConnexion(TypeIdentConnexion AIdentConnexion, TypeIdentConnexion AIdentLocal,
                             TypeIdentConnexion AIdentFinal, TypeIdentConnexion AIdentSrvDonnees,
                             TypeIdentConnexion AIdentSrvAutre);

  TypeIdentConnexion DuClientOuAuClient(TypeIdentConnexion AIdent) override { return AIdent; }
  TypeIdentConnexion AuClient(TypeIdentConnexion AIdentConnexion) const { return AIdentConnexion; }
  // Sent only to a known connection.
  void EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion, std::span<const uint8_t> ABuffer) override;
  String GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) override;

protected:
  EMauvaisFormatEchangeDonneesException CreerExceptionFormat(int32_t AIdentConnexion, StringView ARaison) override;
  void TraiterErreurFormat(TConnexionSocket* ASocket, TypeIdentConnexion AIdentConnexion, bool AConnexionPrete,
                           const String& ANomCanal, const String& AMessage) override;
  bool TraiterOrdre(const sockaddr_in& AAdresse, int32_t AIdentSocket, TypeIdentConnexion AIdentConnexion,
                    int32_t AOrdreId, TBytes& ADonnees) override;
  void EnvoyerDonneesBrutes(TypeIdentConnexion AIdentConnexion, TBytes&& ATrame) override;
  bool TraiterTrameSequenceur(TBytes&&) override { return false; }
  // The handshake's limit until the client's host description came.
  int32_t TailleMaxTrame(int32_t AIdentSocket) override;
  bool ActiverCommunication() override;
  bool DesactiverCommunication() override;
  bool TrouverBufferSocket(TConnexionSocket* ASocket, int AIndex, TBufferDynamique*& ABuffer,
                           int32_t& AIdentSocket) override;
  void ConnexionSocket(TConnexionSocket& ASocket) override;
  void DeconnexionSocket(TConnexionSocket& ASocket) override;
  void GestionExceptionErreurCommunication(TConnexionSocket* ASocket, const std::exception& AException) override;
  void FermerSocket(TConnexionSocket* ASocket) override;
  void CreerSocket() override;
  void LibererSocket() override;
  String GetInfoConnexion(const TypeClientIP* AInfosClient) override;

private:
  bool TraiterReceptionHostClient(TypeIdentConnexion AIdentConnexion, std::span<const uint8_t> ADonnees);
  bool TraiterDemandeIdentConnexion(TypeIdentConnexion AIdentConnexion, std::span<const uint8_t> ADonnees);
  // Relay orders are taken from a relay's own connection only.
  void VerifierRelais(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId);
  void FermerTable();
  static void LibererBuffers(TypeClientIP& AClient);

  std::shared_ptr<TSocketServeur> FSocket;
  std::unique_ptr<TXiClientConnecte> FTableClientConnecte;
  int32_t FIdentConnexion = 1;
  std::weak_ptr<IFiltreSockets> FRefFiltreSockets;
  bool FAvecFiltre = false;
  std::set<int32_t> FRelais;  // connections whose host description names a relay
};

}  // namespace orv
