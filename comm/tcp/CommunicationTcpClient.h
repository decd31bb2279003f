// The client side of the TCP link: the console's connection to the network controller. It
// connects in the background, waits for the ident record the server gives this connection, then
// opens the channel in its subscriber and sends its host description; network orders go to its
// owner, the client-server layer. A peer that speaks the channel framing of newer versions is
// announced once on channel 0x40000000. The owner reconnects by activating it again.
#pragma once

#include <memory>

#include "comm/tcp/CommunicationTcp.h"

namespace orv {

using TSurAffectationIdentConnexion =
    std::function<void(TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentConnexion)>;

// The channel a sequencer-format peer is announced on.
inline constexpr THandleCanal kCanalPointDAttache = 0x40000000;

class TCommunicationTcpClient : public TCommunicationTcp {
public:
  explicit TCommunicationTcpClient(TBoucleMessages& ABoucle, SourceTickCount AHorloge = nullptr);
  ~TCommunicationTcpClient() override;

  const String& NomCanal() const { return FNomCanal; }
  bool Connecte() const { return FConnecte; }
  TypeIdentConnexion IdentConnexionDirecte() const { return FIdentConnexionDirecte; }
  TypeIdentConnexion IdentConnexionServeurDonnees() const { return FIdentConnexionServeurDonnees; }
  TypeIdentConnexion IdentConnexionServeurAutre() const { return FIdentConnexionServeurAutre; }
  TSurAffectationIdentConnexion SurAffectationIdentConnexion;

  // AIdentClient when not 0, else this connection's ident.
  TypeIdentConnexion DuClient(TypeIdentConnexion AIdentClient) const;
  TypeIdentConnexion DuClientOuAuClient(TypeIdentConnexion AIdentClient) override { return DuClient(AIdentClient); }
  void EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion, std::span<const uint8_t> ABuffer) override;
  // Asks an ident for a client of this relay.
  void DemanderIdentConnexion(TypeIdentConnexion AIdentLocal, const String& ANomCanal,
                              const sockaddr_in& AAdresseLocale);
  // The socket's buffer sizes, 0 when one cannot be read.
  void GetTailleBuffersSocket(int32_t& AReception, int32_t& AEnvoi) const;
  String GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) override;
  // The read watchdog, run periodically by the owner: data left unread 300 s after the last read
  // notification is read at the second late check (false then), never at the first.
  bool SurveillerDerniereLectureSocket();
  // The connection of the socket component, nil before the first activation.
  TConnexionSocket* GetSocketCommunication() const;

protected:
  EMauvaisFormatEchangeDonneesException CreerExceptionFormat(int32_t AIdentConnexion, StringView ARaison) override;
  void TraiterErreurFormat(TConnexionSocket* ASocket, TypeIdentConnexion AIdentConnexion, bool AConnexionPrete,
                           const String& ANomCanal, const String& AMessage) override;
  bool TraiterOrdre(const sockaddr_in& AAdresse, int32_t AIdentSocket, TypeIdentConnexion AIdentConnexion,
                    int32_t AOrdreId, TBytes& ADonnees) override;
  void EnvoyerDonneesBrutes(TypeIdentConnexion AIdentConnexion, TBytes&& ATrame) override;
  bool TraiterTrameSequenceur(TBytes&& ADonnees) override;
  // The handshake's limit until the server gave this connection its ident.
  int32_t TailleMaxTrame(int32_t AIdentSocket) override;
  bool ActiverCommunication() override;
  bool DesactiverCommunication() override;
  void RemplirInfosHostClient(TypeIdentConnexion AIdentConnexion, TEnvoiHostClient& AHostClient) override;
  bool TrouverBufferSocket(TConnexionSocket* ASocket, int AIndex, TBufferDynamique*& ABuffer,
                           int32_t& AIdentSocket) override;
  void ConnexionSocket(TConnexionSocket& ASocket) override;
  void DeconnexionSocket(TConnexionSocket& ASocket) override;
  void FermerSocket(TConnexionSocket* ASocket) override;
  void CreerSocket() override;
  void LibererSocket() override;
  String GetInfoConnexion(const TypeClientIP* AInfosClient) override;

private:
  bool TraiterEnvoiIdentConnexion(TypeIdentConnexion AIdentConnexion, const TypeEnvoiIdentConnexion& ARecord);
  void ViderBuffers();

  std::shared_ptr<TSocketClient> FSocket;
  uint16_t FPortComposee = 0;
  bool FConnecte = false;
  TBufferDynamique* FBuffersCommunication[2] = {nullptr, nullptr};
  TypeIdentConnexion FIdentConnexionDirecte = 0;
  TypeIdentConnexion FIdentConnexionServeurDonnees = 0;
  TypeIdentConnexion FIdentConnexionServeurAutre = 0;
  String FNomCanal;
  bool FConnexionPointDAttacheSignalee = false;
};

}  // namespace orv
