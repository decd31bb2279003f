/*
 * Runs the calling end of the link over one socket component at a time, with two byte buffers that
 * last as long as the object. Activation builds and opens the component, and its connection
 * notification then asks for the remaining notifications. The link gets its own identity only when
 * the peer sends an identity order whose local part is 0; that order opens the subscriber's
 * channel, changes the frame size limit and sends this machine's description back. Deactivation
 * marks the socket invalid before closing it, so the notifications wired in CreerSocket are
 * dropped from then on.
 */
#include "comm/tcp/CommunicationTcpClient.h"

#include "comm/channels/IdentiteMachine.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"

namespace orv {

namespace {

// Arguments are taken by number: 0 and 1 are the local address and port, 2 and 3 the remote ones,
// 4 the identity. Identity 7 ends the text with "id":"CN_7", so the list given to Format must keep
// this order.
constexpr StringView kInfoConnexionClient =
    u"{\"type\":\"tcp\",\"role\":\"client\",\"localaddress\":\"%0:s:%1:d\",\"remoteaddress\":\"%2:s:%3:d\",\"id\":\"CN_%4:d\"}";
constexpr StringView kInfoConnexionClientSansSocket = u"{\"type\":\"tcp\",\"role\":\"client\",\"id\":\"CN_%d\"}";

}  // namespace

TCommunicationTcpClient::TCommunicationTcpClient(TBoucleMessages& ABoucle, SourceTickCount AHorloge)
    : TCommunicationTcp(ABoucle, AHorloge) {
  // Created once and only emptied between connections; the destructor gives back the hold taken
  // here.
  FBuffersCommunication[0] = TBufferDynamique::Create();
  FBuffersCommunication[1] = TBufferDynamique::Create();
  FAlerteAbsenceLecturePremierPassage = true;
  TracerModule(1, u"TCommunicationTcpClient.Create () formats émission/réception initialisés", {});
}

TCommunicationTcpClient::~TCommunicationTcpClient() {
  // Called directly rather than through Desactiver, so destroying an active object raises no
  // SurDesactivation. It has to happen in this destructor, because the base one can no longer
  // reach this class's overrides.
  if (FActif) DesactiverCommunication();
  // The component's handlers hold a bare pointer to this object, and the component may live on
  // until the loop runs its posted closure. It is therefore closed before the buffers go.
  LibererSocket();
  for (TBufferDynamique*& buffer : FBuffersCommunication) LibererBuffer(buffer);
}

// Identity 0 stands for the direct connection. Until the peer has given that identity, DuClient(0)
// is itself 0.
TypeIdentConnexion TCommunicationTcpClient::DuClient(TypeIdentConnexion AIdentClient) const {
  return AIdentClient != 0 ? AIdentClient : FIdentConnexionDirecte;
}

// Null without a component or while it has no connection. Other methods compare a socket with this
// result to tell whether it is the current one.
TConnexionSocket* TCommunicationTcpClient::GetSocketCommunication() const {
  return FSocket ? FSocket->Connexion() : nullptr;
}

void TCommunicationTcpClient::EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion,
                                                 std::span<const uint8_t> ABuffer) {
  EmettreOrdreReseau(AIdentConnexion, ABuffer);
}

void TCommunicationTcpClient::DemanderIdentConnexion(TypeIdentConnexion AIdentLocal, const String& ANomCanal,
                                                     const sockaddr_in& AAdresseLocale) {
  const TBytes demande = EcrireDemandeIdentConnexion({AIdentLocal, AAdresseLocale, ANomCanal});
  // The order travels on the direct connection; the local identity to be matched is inside the
  // payload.
  EnvoyerOrdreRecord(DuClient(0), CM_DEMANDER_IDENT_CONNEXION, demande.data(), demande.size());
}

void TCommunicationTcpClient::GetTailleBuffersSocket(int32_t& AReception, int32_t& AEnvoi) const {
  AReception = 0;
  AEnvoi = 0;
  const TConnexionSocket* socket = GetSocketCommunication();
  if (!socket) return;
  int32_t reception = 0;
  int32_t envoi = 0;
  socket->LireTaillesTampons(reception, envoi);
  AReception = reception;
  AEnvoi = envoi;
}

// There is a single peer, so the argument is ignored and the text carries CN_0.
String TCommunicationTcpClient::GetInfoConnexion(const TypeClientIP*) { return GetInfoConnexionDepuisIdent(0); }

// The result depends on the moment: once the socket is closed, the same identity gives a text
// without addresses or ports.
String TCommunicationTcpClient::GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) {
  const TConnexionSocket* socket = GetSocketCommunication();
  if (socket && socket->Ouvert())
    return Format(kInfoConnexionClient, {socket->TexteAdresseLocale(), socket->PortLocal(),
                                         socket->TexteAdresseDistante(), socket->PortDistant(), AIdentConnexion});
  return Format(kInfoConnexionClientSansSocket, {AIdentConnexion});
}

// ---- Socket component

void TCommunicationTcpClient::CreerSocket() {
  // Must come before the new component is made: the base frees whatever FSocket holds, which would
  // otherwise be the new one.
  TCommunicationTcp::CreerSocket();
  FSocket = std::make_shared<TSocketClient>(FBoucle);
  TSocketClient& s = *FSocket;
  s.SurLecture = [this](TConnexionSocket& AC) {
    if (FSocketValide) SurLectureSocket(AC);
  };
  s.SurEcriture = [this](TConnexionSocket& AC) {
    if (FSocketValide) Proteger(&AC, [&] { SurEcritureSocket(AC); });
  };
  s.SurConnexion = [this](TConnexionSocket& AC) {
    if (FSocketValide) Proteger(&AC, [&] { ConnexionSocket(AC); });
  };
  s.SurDeconnexion = [this](TConnexionSocket& AC) {
    if (FSocketValide) Proteger(&AC, [&] { DeconnexionSocket(AC); });
  };
  // No test of FSocketValide here, unlike the other handlers: the relay does it and must still run
  // to clear the code when the socket is no longer valid.
  s.SurErreur = [this](TConnexionSocket& AC, TypeErreurSocket AG, int& ACode) { RelaisErreurSocket(AC, AG, ACode); };
  FConnecte = false;
}

void TCommunicationTcpClient::LibererSocket() {
  TCommunicationTcp::LibererSocket();
  if (!FSocket) return;
  // The component may be the one whose notification is running: closed now (nothing more comes
  // from it), freed once the loop is back.
  std::shared_ptr<TSocketClient> ancien = std::move(FSocket);
  // FSocket is already empty at this point, so anything nested in the closing finds no current
  // connection.
  ancien->Fermer();
  // The closure does nothing but own the component: its copy of the pointer keeps it alive after
  // this method returns, and goes when the loop discards the closure.
  FBoucle.Poster([ancien] {});
}

void TCommunicationTcpClient::ViderBuffers() {
  for (TBufferDynamique* buffer : FBuffersCommunication)
    if (buffer) buffer->Clear();
}

// Success means that the opening was started, not that the peer answered: FActif is set here,
// FConnecte only in ConnexionSocket. Memory exhaustion is passed on and any other standard
// exception gives false.
bool TCommunicationTcpClient::ActiverCommunication() {
  try {
    CreerSocket();
    String adresse;
    uint16_t port = 0;
    GetAdresseEtPortServeur(adresse, port);
    TracerModule(2, u"TCommunicationTcpClient(%x).ActiverCommunication (adresse serveur = \"%s\") socket = %d",
           {reinterpret_cast<uintptr_t>(this), adresse, -1});
    // With the direct identity back at 0, the next identity order counts as the first again and
    // TailleMaxTrame returns to its limit for unidentified links.
    FIdentConnexionDirecte = 0;
    FIdentConnexionServeurDonnees = 0;
    FIdentConnexionServeurAutre = 0;
    FNomCanal.clear();
    FSocket->Port = 0;
    FSocket->Port = port;
    FSocket->Adresse = adresse;
    // Kept for ConnexionSocket, which compares it with the local port.
    FPortComposee = port;
    // The sizes of ConfigReseau.ini that are not 0 go to the socket as it is made.
    LireConfigReseau(DossierParametres, FSocket->TailleTamponReception, FSocket->TailleTamponEnvoi);
    FSocket->Ouvrir();
    if (TConnexionSocket* connexion = FSocket->Connexion())
      connexion->DemanderNotifications(kNotifConnexion | kNotifFermeture);
    FActif = true;
    // Bytes left from an earlier connection would otherwise be joined to the new stream.
    ViderBuffers();
    return true;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

bool TCommunicationTcpClient::DesactiverCommunication() {
  TCommunicationTcp::DesactiverCommunication();
  ViderBuffers();
  // Its notifications are no longer acted on: closing tells no disconnection to this module.
  FSocketValide = false;
  if (FSocket && FSocket->Actif()) FSocket->Fermer();
  FConnecte = false;
  // Closes the channel opened by TraiterTrameSequenceur. The flag falls before the call, so a
  // nested deactivation does not announce the closing twice, and the local reference keeps the
  // subscriber alive even if AbonneCommunication is replaced meanwhile.
  if (FConnexionPointDAttacheSignalee) {
    FConnexionPointDAttacheSignalee = false;
    if (const Ref<IAbonneCommunication> abonne = AbonneCommunication) abonne->TraiterFermetureCanal(kCanalPointDAttache);
  }
  TracerModule(1, u"TCommunicationTcpClient.DesactiverCommunication () formats émission/réception initialisés", {});
  return true;
}

bool TCommunicationTcpClient::TrouverBufferSocket(TConnexionSocket* ASocket, int AIndex, TBufferDynamique*& ABuffer,
                                                  int32_t& AIdentSocket) {
  ABuffer = nullptr;
  AIdentSocket = 0;
  // A socket of a replaced component is refused, so its late events cannot touch the buffers of
  // the current connection. The socket identity stays 0, as there is only one connection.
  if (!ASocket || ASocket != GetSocketCommunication() || AIndex < 0 || AIndex > 1) return false;
  ABuffer = FBuffersCommunication[AIndex];
  return ABuffer != nullptr;
}

void TCommunicationTcpClient::ConnexionSocket(TConnexionSocket& ASocket) {
  TracerModule(1, u"TCommunicationTcpClient.ConnexionSocket() socket=%d--->", {ASocket.Descripteur()});
  FCodeErreur = 0;
  // A connection to a local port of this machine that the system gave the socket itself: no peer.
  if (ASocket.PortLocal() == FPortComposee && EstAdresseLocale(ASocket.TexteAdresseLocale(), true)) {
    // Example: port 50000 is dialled on this machine and the system also picks 50000 as the local
    // port, so the socket meets itself. Returning here leaves FConnecte false and SurConnexion
    // unraised.
    ASocket.Fermer();
    return;
  }
  // Activation asked only for connection and closing; without this call no read or write would be
  // notified.
  ASocket.DemanderNotifications(kNotifToutes);
  FConnecte = true;
  // The direct identity is still 0 here, since the peer sends it later in an order.
  if (SurConnexion) SurConnexion(*this, FIdentConnexionDirecte, 0);
}

void TCommunicationTcpClient::DeconnexionSocket(TConnexionSocket&) {
  FConnecte = false;
  if (FActif) Desactiver();
  // Deactivation does not reset the identities, only activation does, so the event can still name
  // the connection just lost.
  if (SurDeconnexion) SurDeconnexion(FIdentConnexionDirecte);
}

// With a single connection, closing its socket means deactivating the whole communication.
// FSocketValide falls on the way, so the handler that leads to DeconnexionSocket is not acted on.
void TCommunicationTcpClient::FermerSocket(TConnexionSocket* ASocket) {
  if (ASocket && ASocket == GetSocketCommunication()) Desactiver();
}

void TCommunicationTcpClient::EnvoyerDonneesBrutes(TypeIdentConnexion, TBytes&& ATrame) {
  TConnexionSocket* socket = GetSocketCommunication();
  TBufferDynamique* buffer = nullptr;
  int32_t identSocket = 0;
  // Without a connection the frame is dropped and the caller is not told.
  if (!socket || !TrouverBufferSocket(socket, 0, buffer, identSocket)) return;
  buffer->AddRef();
  TPtrBufferDynamique tenu(buffer);
  EcrireSurSocket(*socket, ATrame.data(), ATrame.size());
}

// ---- Orders

bool TCommunicationTcpClient::TraiterOrdre(const sockaddr_in& AAdresse, int32_t AIdentSocket,
                                           TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, TBytes& ADonnees) {
  switch (AOrdreId) {
    case CM_ENVOYER_HOST: {
      VerifierDonneesOrdre(AIdentConnexion, AOrdreId, ADonnees);
      TEnvoiHostServeurMinimal host;
      host.Deserialiser(ADonnees);
      return OnReceptionHostServeur ? OnReceptionHostServeur(AIdentConnexion, AAdresse, host) : true;
    }
    case CM_ENVOYER_IDENT_CONNEXION: {
      VerifierDonneesOrdre(AIdentConnexion, AOrdreId, ADonnees);
      TypeEnvoiIdentConnexion record;
      LireEnvoiIdentConnexion(ADonnees, record);
      return TraiterEnvoiIdentConnexion(AIdentConnexion, record);
    }
    default: return TCommunicationTcp::TraiterOrdre(AAdresse, AIdentSocket, AIdentConnexion, AOrdreId, ADonnees);
  }
}

bool TCommunicationTcpClient::TraiterEnvoiIdentConnexion(TypeIdentConnexion AIdentConnexion,
                                                         const TypeEnvoiIdentConnexion& ARecord) {
  TracerModule(1, u"TCommunicationTcpClient.TraiterEnvoiIdentConnexion", {});
  // Read before the block below stores the identity; tested afterwards it would be false and the
  // subscriber would never hear of the opening.
  const bool premier = FIdentConnexionDirecte == 0;
  // Local identity 0 concerns this connection itself. The direct identity comes from the order's
  // own identity, not from the record: an order received under 12 with local part 0 makes
  // DuClient(0) return 12. Any other local identity leaves these fields alone and is only passed
  // on to the handlers.
  if (ARecord.IdentLocal == 0) {
    FIdentConnexionServeurDonnees = ARecord.IdentSrvDonnees;
    FIdentConnexionServeurAutre = ARecord.IdentSrvAutre;
    FIdentConnexionDirecte = AIdentConnexion;
    // Taken while the socket is open, so that a later format error can still name the channel with
    // its addresses.
    FNomCanal = GetInfoConnexionDepuisIdent(AIdentConnexion);
  }
  if (SurAffectationIdentConnexion) SurAffectationIdentConnexion(ARecord.IdentLocal, ARecord.IdentFinal);
  if (premier)
    if (const Ref<IAbonneCommunication> abonne = AbonneCommunication)
      abonne->TraiterOuvertureCanal(ARecord.IdentFinal, GetInfoConnexionDepuisIdent(ARecord.IdentFinal));
  if (SurCommunicationPrete)
    SurCommunicationPrete(ARecord.IdentLocal, ARecord.IdentFinal, ARecord.IdentSrvDonnees, ARecord.IdentSrvAutre);
  // Comes after the identity is stored, because DuClient(0) would otherwise send the description
  // under 0.
  if (ARecord.IdentLocal == 0) EnvoyerHostClient(DuClient(0), VHC_HostClient);
  return true;
}

bool TCommunicationTcpClient::TraiterTrameSequenceur(TBytes&& ADonnees) {
  const Ref<IAbonneCommunication> abonne = AbonneCommunication;
  // Only the first frame with a subscriber present is delivered here; later ones get false until a
  // deactivation clears the flag.
  if (!abonne || FConnexionPointDAttacheSignalee) return false;
  // The subscriber must know the channel before receiving data on it, hence opening, then flag,
  // then data.
  abonne->TraiterOuvertureCanal(kCanalPointDAttache, GetInfoConnexionDepuisIdent(kCanalPointDAttache));
  FConnexionPointDAttacheSignalee = true;
  abonne->TraiterReceptionDonnees(kCanalPointDAttache, ADonnees);
  return true;
}

int32_t TCommunicationTcpClient::TailleMaxTrame(int32_t) {
  return FIdentConnexionDirecte == 0 ? kTailleMaxTrameAvantIdent : kTailleMaxTrameTcp;
}

void TCommunicationTcpClient::RemplirInfosHostClient(TypeIdentConnexion AIdentConnexion,
                                                     TEnvoiHostClient& AHostClient) {
  TCommunicationTcp::RemplirInfosHostClient(AIdentConnexion, AHostClient);
  // The sizes are those the socket reports, not those asked for in the configuration file; both
  // are 0 without a connection.
  GetTailleBuffersSocket(AHostClient.FTailleBufferReception, AHostClient.FTailleBufferEmission);
  AHostClient.FConnexionInterne = false;
  AHostClient.FProcessId = IdentifiantProcessusCourant();
}

// ---- Failures and the watchdog

EMauvaisFormatEchangeDonneesException TCommunicationTcpClient::CreerExceptionFormat(int32_t AIdentConnexion,
                                                                                    StringView ARaison) {
  // A stored name means that the identity exchange took place, which the true flag reports. Before
  // that, the text is built from the socket's present state.
  if (!FNomCanal.empty()) return EMauvaisFormatEchangeDonneesException(AIdentConnexion, true, FNomCanal, ARaison);
  return EMauvaisFormatEchangeDonneesException(
      AIdentConnexion, false, GetInfoConnexionDepuisIdent(static_cast<TypeIdentConnexion>(AIdentConnexion)), ARaison);
}

void TCommunicationTcpClient::TraiterErreurFormat(TConnexionSocket* ASocket, TypeIdentConnexion AIdentConnexion,
                                                  bool AConnexionPrete, const String& ANomCanal,
                                                  const String& AMessage) {
  TCommunicationTcp::TraiterErreurFormat(ASocket, AIdentConnexion, AConnexionPrete, ANomCanal, AMessage);
  // A format error ends the link: the base handles it first, then everything is deactivated, not
  // just the faulty frame dropped.
  Desactiver();
}

bool TCommunicationTcpClient::SurveillerDerniereLectureSocket() {
  TConnexionSocket* socket = GetSocketCommunication();
  // True means that no read was forced: the deadline is not passed, there is no connection, or no
  // bytes are waiting. With a deadline of 10000, a call at tick 10000 still stops here and one at
  // 10001 goes on if bytes wait.
  if (FHorloge() <= FTickCountAlerteAbsenceLectureSocket || !socket || socket->OctetsEnAttente() <= 0) return true;
  // The first late pass only lowers the flag, which leaves the normal read notification one more
  // interval to arrive. If bytes are still waiting past the deadline on a later pass, the read is
  // run from here and the result is false.
  if (FAlerteAbsenceLecturePremierPassage) {
    FAlerteAbsenceLecturePremierPassage = false;
    return true;
  }
  SurLectureSocket(*socket);
  return false;
}

}  // namespace orv
