/*
 * Listens for TCP peers, keeps one record per connection in a table, and routes orders between
 * sockets, records and the owner's callbacks. Activation builds the socket component and a fresh
 * table, then opens the listener. An accepted socket becomes a direct record, while a relay's
 * request adds a record without a socket whose parent is that relay; both draw their idents from
 * the same counter. Incoming data finds its buffers and ident through the socket's record, and
 * outgoing frames go to the socket of the record or of its parent. Lookups fill a local
 * TypeClientIP, so a changed field reaches the table through ModifierClientConnecte.
 */
#include "comm/tcp/CommunicationTcpServeur.h"

#include <cstring>

#include "comm/channels/ExceptionsReseau.h"
#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The index in each placeholder picks an argument of the Format call in GetInfoConnexion: local
// address, local port, remote address, remote port, ident. The two orders must be changed
// together.
constexpr StringView kInfoConnexionServeur =
    u"{\"type\":\"tcp\",\"role\":\"server\",\"localaddress\":\"%0:s:%1:d\",\"remoteaddress\":\"%2:s:%3:d\",\"id\":\"CN_%4:d\"}";
constexpr StringView kInfoConnexionServeurSansSocket = u"{\"type\":\"tcp\",\"role\":\"server\",\"id\":\"CN_%d\"}";
constexpr StringView kJournalException = u"GestionExceptionErreurCommunication - Exception %s : %s";

}  // namespace

TCommunicationTcpServeur::TCommunicationTcpServeur(TBoucleMessages& ABoucle, std::weak_ptr<IFiltreSockets> AFiltre,
                                                   SourceTickCount AHorloge)
    : TCommunicationTcp(ABoucle, AHorloge), FRefFiltreSockets(std::move(AFiltre)) {
  // Remembered here because a weak pointer that never had a filter and one whose filter has died
  // both lock to null. ConnexionSocket must accept peers in the first case and refuse them in the
  // second.
  FAvecFiltre = FRefFiltreSockets.lock() != nullptr;
}

TCommunicationTcpServeur::~TCommunicationTcpServeur() {
  // Virtual calls made in a destructor stop at the class being destroyed, so the shutdown is done
  // here, while the table and the socket component exist. From the base destructor these overrides
  // could no longer be reached.
  if (FActif) DesactiverCommunication();
  FermerTable();
  LibererSocket();
}

uint16_t TCommunicationTcpServeur::PortEcoute() const { return FSocket ? FSocket->PortEcoute() : 0; }

// Gives up the record's reference on each buffer and clears the pointers in the caller's copy, not
// in the table. A caller must therefore remove the record, drop the whole table, or hold a record
// that was never added; otherwise the same reference could be released twice.
void TCommunicationTcpServeur::LibererBuffers(TypeClientIP& AClient) {
  for (TBufferDynamique*& buffer : AClient.BuffersCommunication) {
    if (buffer) buffer->ReleaseRef();
    buffer = nullptr;
  }
}

// ---- Table

bool TCommunicationTcpServeur::TrouverClientConnecteDIdent(int32_t AIdent, int32_t& ANumero,
                                                           TypeClientIP& AClientConnecte) const {
  return FTableClientConnecte && FTableClientConnecte->TrouverParIdent(AIdent, ANumero) &&
         FTableClientConnecte->Lire(ANumero, AClientConnecte);
}

bool TCommunicationTcpServeur::TrouverClientConnecteDeSocket(const TConnexionSocket* ASocket, int32_t& ANumero,
                                                             TypeClientIP& AClientConnecte) const {
  return FTableClientConnecte && ASocket && FTableClientConnecte->TrouverParSocket(ASocket, ANumero) &&
         FTableClientConnecte->Lire(ANumero, AClientConnecte);
}

bool TCommunicationTcpServeur::TrouverClientConnecteAuRelais(int32_t AIdentConnexionServeur, int32_t& ANumero,
                                                             TypeClientIP& AClientConnecte) const {
  return FTableClientConnecte && FTableClientConnecte->TrouverParIdentServeur(AIdentConnexionServeur, ANumero) &&
         FTableClientConnecte->Lire(ANumero, AClientConnecte);
}

bool TCommunicationTcpServeur::TrouverParentClientConnecte(int32_t AIdent, int32_t& ANumero,
                                                           TypeClientIP& AClientConnecte) const {
  if (!TrouverClientConnecteDIdent(AIdent, ANumero, AClientConnecte)) return false;
  if (AClientConnecte.ConnexionDirecte) return true;
  // The second lookup overwrites both outputs with the parent's number and record. If ident 7 is
  // relayed by 3, asking for 7 gives the record of 3, whose socket carries the traffic of 7. When
  // the parent is unknown the result is false and the outputs are not to be used.
  return TrouverClientConnecteDIdent(AClientConnecte.IdentConnexionParent, ANumero, AClientConnecte);
}

void TCommunicationTcpServeur::ModifierClientConnecte(int32_t ANumero, const TypeClientIP& AClientConnecte) {
  if (FTableClientConnecte) FTableClientConnecte->Modifier(ANumero, AClientConnecte);
}

// Works from a copy of the record, since the ident is still needed once the table has dropped it.
// Children are removed before the parent is announced: for relay 3 carrying 7,
// SurSuppressionInfosDistant hears of 7, then of 3. SurDeconnexion is not called here; it belongs
// to DeconnexionSocket, so a relayed connection ends without it.
void TCommunicationTcpServeur::ClientNumeroDeconnecte(int32_t ANumero) {
  TypeClientIP client;
  if (!FTableClientConnecte || !FTableClientConnecte->Lire(ANumero, client)) return;
  LibererBuffers(client);
  // Removed before the children are listed: a direct record names itself as its parent, and could
  // otherwise turn up among its own children and recurse without end.
  FTableClientConnecte->Supprimer(ANumero);
  FRelais.erase(client.IdentConnexion);
  for (const int32_t enfant : FTableClientConnecte->EnfantsDe(client.IdentConnexion)) ClientNumeroDeconnecte(enfant);
  if (SurSuppressionInfosDistant)
    SurSuppressionInfosDistant(static_cast<TypeIdentConnexion>(client.IdentConnexion),
                               static_cast<TypeIdentConnexion>(client.IdentConnexionServeur));
}

void TCommunicationTcpServeur::FermerConnexionClient(const TypeClientIP& AClientConnecte) {
  // A relayed record has no socket of its own, and closing its relay's would cut off the other
  // clients carried there.
  if (!AClientConnecte.SocketClient) return;
  try {
    AClientConnecte.SocketClient->Fermer();
  } catch (const std::exception&) {
    // When closing raises, the disconnection is handled by hand so that the record does not
    // linger. If the notification had already run, the socket is no longer in the table and this
    // call does nothing.
    DeconnexionSocket(*AClientConnecte.SocketClient);
  }
}

void TCommunicationTcpServeur::FermerTable() {
  if (!FTableClientConnecte) return;
  // Closing tells each disconnection, which removes the records: the table goes afterwards.
  for (const int32_t numero : FTableClientConnecte->Numeros()) {
    TypeClientIP client;
    // Table and record are looked up again on each turn, because closing a relay can remove the
    // records of its clients and the handlers run in between.
    if (FTableClientConnecte && FTableClientConnecte->Lire(numero, client)) FermerConnexionClient(client);
  }
  // Records can survive the first pass, notably when DesactiverCommunication has cleared
  // FSocketValide and the close notifications are ignored. Their buffer references are given up
  // here, before the table goes.
  if (FTableClientConnecte)
    for (const int32_t numero : FTableClientConnecte->Numeros()) {
      TypeClientIP client;
      if (FTableClientConnecte->Lire(numero, client)) LibererBuffers(client);
    }
  FTableClientConnecte.reset();
  FRelais.clear();
}

// ---- Socket component

void TCommunicationTcpServeur::CreerSocket() {
  TCommunicationTcp::CreerSocket();
  FSocket = std::make_shared<TSocketServeur>(FBoucle);
  TSocketServeur& s = *FSocket;
  // The handlers for acceptance, disconnection, reading and writing do nothing once FSocketValide
  // is false, so events reported while the component shuts down no longer touch the table. Errors
  // are relayed whatever its value.
  s.SurAcceptation = [this](TConnexionSocket& AC) {
    if (FSocketValide) Proteger(&AC, [&] { ConnexionSocket(AC); });
  };
  s.SurDeconnexionClient = [this](TConnexionSocket& AC) {
    if (FSocketValide) Proteger(&AC, [&] { DeconnexionSocket(AC); });
  };
  s.SurErreurClient = [this](TConnexionSocket& AC, TypeErreurSocket AG, int& ACode) {
    RelaisErreurSocket(AC, AG, ACode);
  };
  s.SurLectureClient = [this](TConnexionSocket& AC) {
    if (FSocketValide) SurLectureSocket(AC);
  };
  s.SurEcritureClient = [this](TConnexionSocket& AC) {
    if (FSocketValide) Proteger(&AC, [&] { SurEcritureSocket(AC); });
  };
}

void TCommunicationTcpServeur::LibererSocket() {
  TCommunicationTcp::LibererSocket();
  if (!FSocket) return;
  // FSocket is emptied before the close, so code run by Fermer already sees no component, and
  // PortEcoute returns 0.
  std::shared_ptr<TSocketServeur> ancien = std::move(FSocket);
  ancien->Fermer();
  // The empty task owns a reference until the loop runs it. The component therefore outlives the
  // current call, which may itself have come from one of its handlers.
  FBoucle.Poster([ancien] {});
}

bool TCommunicationTcpServeur::ActiverCommunication() {
  CreerSocket();
  String adresse;
  uint16_t port = 0;
  GetAdresseEtPortServeur(adresse, port);
  TracerModule(2, u"TCommunicationTcpServeur(%x).ActiverCommunication (adresse serveur = \"%s\") socket = %d",
         {reinterpret_cast<uintptr_t>(this), adresse, -1});
  FermerTable();
  // The table starts empty but FIdentConnexion keeps counting, so new connections do not at once
  // reuse idents that belonged to the previous activation.
  FTableClientConnecte = std::make_unique<TXiClientConnecte>();
  FSocket->Adresse = adresse;
  FSocket->Port = port;
  try {
    FSocket->Ouvrir();
  } catch (const ESocketErreur&) {
    // The listener did not open: the new table is dropped and the failure leaves as
    // EActivationImpossible with the port. FActif is set after this point, so it is not raised by
    // a failed attempt.
    FermerTable();
    throw EActivationImpossible(port);
  }
  FActif = true;
  int32_t reception = 0;
  int32_t envoi = 0;
  LireConfigReseau(DossierParametres, reception, envoi);
  // A size of 0 or less leaves the system's own buffer size in place. The descriptor exists once
  // Ouvrir has succeeded, hence the position after it.
  if (reception > 0) EcrireTailleTamponReception(FSocket->Descripteur(), reception);
  if (envoi > 0) EcrireTailleTamponEmission(FSocket->Descripteur(), envoi);
  return true;
}

bool TCommunicationTcpServeur::DesactiverCommunication() {
  TCommunicationTcp::DesactiverCommunication();
  // Cleared before the table closes, so that the disconnection handler set in CreerSocket ignores
  // the closes that follow. FermerTable then frees what the records held in its second pass.
  FSocketValide = false;
  FermerTable();
  if (FSocket) FSocket->Fermer();
  return true;
}

// Lends the buffer without adding a reference. A caller that uses it across something that can end
// the connection needs a reference of its own, as EnvoyerDonneesBrutes takes. AIdentSocket is
// filled as soon as the record is found, even if the buffer is null and the result false.
bool TCommunicationTcpServeur::TrouverBufferSocket(TConnexionSocket* ASocket, int AIndex, TBufferDynamique*& ABuffer,
                                                   int32_t& AIdentSocket) {
  ABuffer = nullptr;
  AIdentSocket = 0;
  int32_t numero = 0;
  TypeClientIP client;
  if (AIndex < 0 || AIndex > 1 || !TrouverClientConnecteDeSocket(ASocket, numero, client)) return false;
  ABuffer = client.BuffersCommunication[AIndex];
  AIdentSocket = client.IdentConnexion;
  return ABuffer != nullptr;
}

void TCommunicationTcpServeur::ConnexionSocket(TConnexionSocket& ASocket) {
  FCodeErreur = 0;
  if (FAvecFiltre) {
    const std::shared_ptr<IFiltreSockets> filtre = FRefFiltreSockets.lock();
    if (!filtre || !filtre->AccepterAdresse(ASocket.AdresseDistante())) {
      ASocket.Fermer();
      return;
    }
  }
  TypeClientIP client;
  client.Adresse = AdresseIPv4(ASocket.AdresseDistante());
  client.SocketClient = &ASocket;
  client.ConnexionPrete = true;
  client.ConnexionDirecte = true;
  client.IdentConnexion = FIdentConnexion;
  // A direct record is its own parent, which is how it differs from a relayed one along with
  // ConnexionDirecte.
  client.IdentConnexionParent = FIdentConnexion;
  // Built after the socket and the ident are set, since the text is made from both. For ident 4 it
  // ends with the id CN_4, and later calls return this stored name.
  client.NomCanal = GetInfoConnexion(&client);
  client.BuffersCommunication[0] = TBufferDynamique::Create();
  client.BuffersCommunication[1] = TBufferDynamique::Create();
  // A result of 0 means the record was not added, so nothing else will release its buffers. The
  // ident is not used up either, as the counter moves further down.
  if (!FTableClientConnecte || FTableClientConnecte->Ajouter(client) == 0) {
    LibererBuffers(client);
    ASocket.Fermer();
    return;
  }
  TracerModule(1, u"TCommunicationTcpServeur.ConnexionSocket () connexion #%d socket=%d, formats émission/réception initialisés",
         {client.IdentConnexion, ASocket.Descripteur()});
  const auto ident = static_cast<TypeIdentConnexion>(FIdentConnexion);
  // Never 0, which a client reads as no ident at all.
  if (++FIdentConnexion <= 0) FIdentConnexion = 1;
  if (SurConnexion) SurConnexion(*this, ident, 0);
  // The leading 0 marks a connection with no ident on a relay; TraiterDemandeIdentConnexion passes
  // the relay's number for its client there. The channel is not open yet: EnvoyerIdentConnexion
  // opens it.
  if (SurCommunicationPrete) SurCommunicationPrete(0, ident, 0, 0);
}

void TCommunicationTcpServeur::DeconnexionSocket(TConnexionSocket& ASocket) {
  int32_t numero = 0;
  TypeClientIP client;
  // A socket without a record was refused at connection or has already been removed. Returning
  // here keeps SurDeconnexion from being called twice for one connection.
  if (!TrouverClientConnecteDeSocket(&ASocket, numero, client)) return;
  const auto ident = static_cast<TypeIdentConnexion>(client.IdentConnexion);
  // The owner hears of the disconnection even when a removal handler raises.
  try {
    if (client.ConnexionPrete) {
      ClientNumeroDeconnecte(numero);
    } else {
      // A record that is not ready stays in the table, but must not keep pointing to a socket that
      // is going away.
      client.SocketClient = nullptr;
      ModifierClientConnecte(numero, client);
    }
  } catch (...) {
    if (SurDeconnexion) SurDeconnexion(ident);
    throw;
  }
  if (SurDeconnexion) SurDeconnexion(ident);
}

// A known socket is closed through its record, which gives it the fallback of
// FermerConnexionClient when closing raises. One with no record is closed directly.
void TCommunicationTcpServeur::FermerSocket(TConnexionSocket* ASocket) {
  int32_t numero = 0;
  TypeClientIP client;
  if (TrouverClientConnecteDeSocket(ASocket, numero, client))
    FermerConnexionClient(client);
  else if (ASocket)
    ASocket->Fermer();
}

void TCommunicationTcpServeur::EnvoyerIdentConnexion(TypeIdentConnexion AIdentConnexion,
                                                     TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentFinal,
                                                     TypeIdentConnexion AIdentSrvDonnees,
                                                     TypeIdentConnexion AIdentSrvAutre) {
  TracerModule(1, u"TCommunicationTcpServeur.EnvoyerIdentConnexion (%d)", {AIdentConnexion});
  const TBytes record = EcrireEnvoiIdentConnexion({AIdentLocal, AIdentFinal, AIdentSrvDonnees, AIdentSrvAutre});
  EnvoyerOrdreRecord(AIdentConnexion, CM_ENVOYER_IDENT_CONNEXION, record.data(), record.size());
  int32_t numero = 0;
  TypeClientIP client;
  if (!TrouverClientConnecteDIdent(static_cast<int32_t>(AIdentConnexion), numero, client) ||
      client.IdentConnexionTransmis)
    return;
  // Stored before the channel opens, so a call made from inside TraiterOuvertureCanal does not
  // open it again. Later calls still send the ident record but stop at the test above.
  client.IdentConnexionTransmis = true;
  ModifierClientConnecte(numero, client);
  // A nonzero local ident means the record answers a relay's client, for which no channel is
  // opened here.
  if (AIdentLocal == 0)
    if (const Ref<IAbonneCommunication> abonne = AbonneCommunication)
      abonne->TraiterOuvertureCanal(AIdentConnexion, client.NomCanal);
}

void TCommunicationTcpServeur::EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion,
                                                  std::span<const uint8_t> ABuffer) {
  int32_t numero = 0;
  TypeClientIP client;
  if (TrouverClientConnecteDIdent(static_cast<int32_t>(AIdentConnexion), numero, client))
    EmettreOrdreReseau(AIdentConnexion, ABuffer);
}

void TCommunicationTcpServeur::EnvoyerDonneesBrutes(TypeIdentConnexion AIdentConnexion, TBytes&& ATrame) {
  int32_t numero = 0;
  TypeClientIP cible;
  // The frame is dropped without an error when the ident is unknown, its relay has gone, or the
  // record found has no socket or buffer.
  if (!TrouverParentClientConnecte(static_cast<int32_t>(AIdentConnexion), numero, cible) || !cible.SocketClient ||
      !cible.BuffersCommunication[0])
    return;
  // Held for the length of the write: should the write end the connection, ClientNumeroDeconnecte
  // would release the record's own reference.
  TBufferDynamique* buffer = cible.BuffersCommunication[0];
  buffer->AddRef();
  TPtrBufferDynamique tenu(buffer);
  TypeClientIP encore;
  int32_t numeroEncore = 0;
  if (TrouverClientConnecteDeSocket(cible.SocketClient, numeroEncore, encore))
    EcrireSurSocket(*cible.SocketClient, ATrame.data(), ATrame.size());
}

String TCommunicationTcpServeur::GetInfoConnexion(const TypeClientIP* AInfosClient) {
  if (!AInfosClient) return String();
  if (!AInfosClient->NomCanal.empty()) return AInfosClient->NomCanal;
  if (const TConnexionSocket* socket = AInfosClient->SocketClient)
    return Format(kInfoConnexionServeur, {socket->TexteAdresseLocale(), socket->PortLocal(),
                                          socket->TexteAdresseDistante(), socket->PortDistant(),
                                          AInfosClient->IdentConnexion});
  return Format(kInfoConnexionServeurSansSocket, {AInfosClient->IdentConnexion});
}

String TCommunicationTcpServeur::GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) {
  int32_t numero = 0;
  TypeClientIP client;
  if (!TrouverClientConnecteDIdent(static_cast<int32_t>(AIdentConnexion), numero, client)) return String();
  return GetInfoConnexion(&client);
}

// ---- Orders

void TCommunicationTcpServeur::VerifierRelais(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId) {
  // FRelais is filled by TraiterReceptionHostClient, so a relay must send its host description
  // before any relay order. Until then the order is reported with the message for an order not
  // found.
  if (!FRelais.contains(static_cast<int32_t>(AIdentConnexion)))
    ErreurFormat(static_cast<int32_t>(AIdentConnexion), Format(kMessageOrdreNonTrouve, {AOrdreId}));
}

bool TCommunicationTcpServeur::TraiterOrdre(const sockaddr_in& AAdresse, int32_t AIdentSocket,
                                            TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, TBytes& ADonnees) {
  switch (AOrdreId) {
    case CM_ENVOYER_HOST:
      VerifierDonneesOrdre(AIdentConnexion, AOrdreId, ADonnees);
      return TraiterReceptionHostClient(AIdentConnexion, ADonnees);
    case CM_DEMANDER_IDENT_CONNEXION:
      VerifierRelais(AIdentConnexion, AOrdreId);
      VerifierDonneesOrdre(AIdentConnexion, AOrdreId, ADonnees);
      return TraiterDemandeIdentConnexion(AIdentConnexion, ADonnees);
    case CM_NOTIFDECONNEXIONCLIENTPASSERELLE: {
      VerifierRelais(AIdentConnexion, AOrdreId);
      VerifierDonneesOrdre(AIdentConnexion, AOrdreId, ADonnees);
      int32_t ident = 0;
      // Copied out rather than read through a cast, as a byte buffer promises no alignment for an
      // int32_t.
      std::memcpy(&ident, ADonnees.data(), sizeof ident);
      int32_t numero = 0;
      TypeClientIP client;
      if (TrouverClientConnecteDIdent(ident, numero, client)) ClientNumeroDeconnecte(numero);
      return true;
    }
    default: return TCommunicationTcp::TraiterOrdre(AAdresse, AIdentSocket, AIdentConnexion, AOrdreId, ADonnees);
  }
}

int32_t TCommunicationTcpServeur::TailleMaxTrame(int32_t AIdentSocket) {
  int32_t numero = 0;
  TypeClientIP client;
  if (TrouverClientConnecteDIdent(AIdentSocket, numero, client) && !client.HostRecu) return kTailleMaxTrameAvantIdent;
  return kTailleMaxTrameTcp;
}

bool TCommunicationTcpServeur::TraiterReceptionHostClient(TypeIdentConnexion AIdentConnexion,
                                                          std::span<const uint8_t> ADonnees) {
  int32_t numero = 0;
  TypeClientIP client;
  if (!TrouverClientConnecteDIdent(static_cast<int32_t>(AIdentConnexion), numero, client)) return true;
  // From the next frame on, TailleMaxTrame grants this connection the full limit. The flag is
  // written back once, at the first host description.
  if (!client.HostRecu) {
    client.HostRecu = true;
    ModifierClientConnecte(numero, client);
  }
  TEnvoiHostClient host;
  if (host.Deserialiser(ADonnees)) {
    host.FViaRelais = !client.ConnexionDirecte;
    if (client.ConnexionDirecte) {
      // Only a direct connection can enter FRelais, so a relay is never itself relayed.
      // TrouverParentClientConnecte depends on this when it climbs a single level.
      if (host.FGenreApplication == GAI_Relais) FRelais.insert(client.IdentConnexion);
      EnvoyerHostServeur(AIdentConnexion, TEnvoiHostServeurMinimal::GetVersionDepuisClient(host.FVersionDeserialisation));
    }
  }
  // Called even when Deserialiser returned false; in that case no host answer was sent and
  // FViaRelais was not set here.
  if (OnReceptionHostClient) OnReceptionHostClient(AIdentConnexion, host);
  return true;
}

bool TCommunicationTcpServeur::TraiterDemandeIdentConnexion(TypeIdentConnexion AIdentConnexion,
                                                            std::span<const uint8_t> ADonnees) {
  TypeParametresDemandeIdentConnexionAvecCanal demande;
  LireDemandeIdentConnexion(ADonnees, demande);
  TypeClientIP client;
  client.Adresse = demande.AdresseIpClient;
  client.ConnexionPrete = true;
  client.ConnexionDirecte = false;
  client.IdentConnexion = FIdentConnexion;
  client.IdentConnexionParent = static_cast<int32_t>(AIdentConnexion);
  client.NomCanal = demande.NomCanal;
  client.BuffersCommunication[0] = TBufferDynamique::Create();
  client.BuffersCommunication[1] = TBufferDynamique::Create();
  if (!FTableClientConnecte || FTableClientConnecte->Ajouter(client) == 0) {
    LibererBuffers(client);
    // The order counts as handled although no record was added, and no ident is announced for it.
    return true;
  }
  TracerModule(1, u"TCommunicationTcpServeur.TraiterDemandeIdentConnexion () connexion #%d, formats émission/réception initialisés",
         {client.IdentConnexion});
  const auto ident = static_cast<TypeIdentConnexion>(FIdentConnexion);
  if (++FIdentConnexion <= 0) FIdentConnexion = 1;
  // The relay's own number for its client goes along with the new ident, so the owner can name
  // both in its answer.
  if (SurCommunicationPrete) SurCommunicationPrete(demande.IdentConnexionClient, ident, 0, 0);
  return true;
}

// ---- Failures

EMauvaisFormatEchangeDonneesException TCommunicationTcpServeur::CreerExceptionFormat(int32_t AIdentConnexion,
                                                                                     StringView ARaison) {
  int32_t numero = 0;
  TypeClientIP client;
  // The exception carries the channel name and ready state because the record may be gone by the
  // time it is handled. An unknown ident gives a connection that is not ready and an empty name.
  if (TrouverClientConnecteDIdent(AIdentConnexion, numero, client))
    return EMauvaisFormatEchangeDonneesException(AIdentConnexion, client.ConnexionPrete, client.NomCanal, ARaison);
  return EMauvaisFormatEchangeDonneesException(AIdentConnexion, false, String(), ARaison);
}

void TCommunicationTcpServeur::TraiterErreurFormat(TConnexionSocket* ASocket, TypeIdentConnexion AIdentConnexion,
                                                   bool AConnexionPrete, const String& ANomCanal,
                                                   const String& AMessage) {
  TCommunicationTcp::TraiterErreurFormat(ASocket, AIdentConnexion, AConnexionPrete, ANomCanal, AMessage);
  // Closed last, since closing can remove the record and end the socket that the base handling is
  // given.
  FermerSocket(ASocket);
}

void TCommunicationTcpServeur::GestionExceptionErreurCommunication(TConnexionSocket* ASocket,
                                                                   const std::exception& AException) {
  TCommunicationTcp::GestionExceptionErreurCommunication(ASocket, AException);
  Ref<IAdminJournalEvenement> journal;
  // The journal is optional: when no extension provides one, the base handling is all that
  // happens.
  if (TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(journal) && journal)
    journal->AjouterEvenement({u"BASE"}, 0,
                              Format(kJournalException, {NomClasseException(AException),
                                                         UTF8ToString(AException.what())}));
}

}  // namespace orv
