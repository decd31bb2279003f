// The non-blocking TCP socket components of the loop thread: a client socket that connects in the
// background, a listening socket that accepts, and the connection object each of them hands out.
// A component registers its descriptors with the message loop and reports, on that thread and one
// at a time, the connection, the data waiting to be read, the room to write again, the
// disconnection, the acceptance of a peer and the errors (with their kind and errno). The TCP link
// with the network controller is built on them.
//
// As with the window-message components they stand for: a read notification comes again only
// after the owner received; a write notification comes only after a send that the socket did not
// take whole; a handler may close the connection it is told about, or free its component (the
// connection object lives until the notification returns). After an asynchronous error the
// connection ends (its disconnection told when it was established); a failed send or receive whose
// error handler leaves the code non-zero raises ESocketErreur.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/win/Sockets.h"

namespace orv {

class TBoucleMessages;

enum TypeErreurSocket : uint8_t { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept, eeLookup };

// The notifications a connection is asked for (combined as a mask).
enum : uint32_t {
  kNotifLecture = 1,
  kNotifEcriture = 2,
  kNotifConnexion = 4,
  kNotifFermeture = 8,
  kNotifToutes = 15,
};

// "Erreur socket %d (%s)": a send or a receive failed and its error handler kept the code.
class ESocketErreur : public Exception {
public:
  ESocketErreur(int ACode, TypeErreurSocket AGenre);
  int Code() const { return FCode; }

private:
  int FCode;
};

class TConnexionSocket;
using TNotificationSocket = std::function<void(TConnexionSocket& ASocket)>;
using TNotificationErreurSocket =
    std::function<void(TConnexionSocket& ASocket, TypeErreurSocket AGenre, int& ACodeErreur)>;

// One connected (or connecting) socket: the client's own or one a server accepted.
class TConnexionSocket {
public:
  ~TConnexionSocket();
  TConnexionSocket(const TConnexionSocket&) = delete;
  TConnexionSocket& operator=(const TConnexionSocket&) = delete;

  bool Connecte() const { return FConnecte; }
  bool Ouvert() const { return FDescripteur >= 0; }
  int Descripteur() const { return FDescripteur; }
  // Chooses the notifications delivered from now on.
  void DemanderNotifications(uint32_t ANotifications);

  // Bytes waiting to be read, 0 when none.
  int32_t OctetsEnAttente();
  // Bytes received (at most ATaille); -1 when nothing was waiting or the receive failed.
  int32_t Recevoir(void* ATampon, int32_t ATaille);
  // Bytes the socket took; 0 when it would block (a write notification follows once it has room);
  // -1 on failure.
  int32_t Envoyer(const void* ATampon, int32_t ATaille);
  // Closes; the disconnection is told when the connection was established.
  void Fermer();

  sockaddr_storage AdresseLocale() const;
  sockaddr_storage AdresseDistante() const;
  // The numeric address texts and the ports (host order); empty and 0 when unknown.
  String TexteAdresseLocale() const;
  uint16_t PortLocal() const;
  String TexteAdresseDistante() const;
  uint16_t PortDistant() const;

  // Receive and send buffer sizes (SO_RCVBUF, SO_SNDBUF); 0 or errno.
  int LireTaillesTampons(int32_t& AReception, int32_t& AEnvoi) const;
  int DefinirTailleTamponReception(int32_t ATaille);
  int DefinirTailleTamponEnvoi(int32_t ATaille);

private:
  friend class TSocketClient;
  friend class TSocketServeur;
  struct Gestionnaires {
    TNotificationSocket Lecture, Ecriture, Connexion, Deconnexion;
    TNotificationErreurSocket Erreur;
  };
  TConnexionSocket(TBoucleMessages& ABoucle, int ADescripteur, bool AConnecte, const Gestionnaires* AGestionnaires);

  void MettreAJourSurveillance();
  void Evenement(uint32_t AEvenements);
  void TerminerConnexion();
  // True when the handler kept the code.
  bool Erreur(TypeErreurSocket AGenre, int ACode);
  void Detacher();

  TBoucleMessages& FBoucle;
  std::function<void(TConnexionSocket&)> FRetirer;  // the owner forgets it once closed
  int FDescripteur;
  bool FConnecte;
  bool FLectureArmee = true;
  bool FEcritureArmee = false;
  uint32_t FNotifications = kNotifToutes;
  const Gestionnaires* FGestionnaires;
  std::weak_ptr<TConnexionSocket> FSoi;
};

// A client socket: Ouvrir starts the connection to Adresse:Port in the background. A host name is
// resolved (IPv4 addresses, the first one dialled) on a thread of its own, so that the loop is not
// held while the resolver waits; the connection starts from the loop once it has answered.
class TSocketClient {
public:
  explicit TSocketClient(TBoucleMessages& ABoucle);
  ~TSocketClient();
  TSocketClient(const TSocketClient&) = delete;
  TSocketClient& operator=(const TSocketClient&) = delete;

  // The address (IPv4 or IPv6 text, or a host name) and the port (host order).
  String Adresse;
  uint16_t Port = 0;
  // Receive and send buffer sizes given to the socket when it is made; 0 keeps the system's.
  int32_t TailleTamponReception = 0;
  int32_t TailleTamponEnvoi = 0;

  TNotificationSocket SurLecture, SurEcriture, SurConnexion, SurDeconnexion;
  TNotificationErreurSocket SurErreur;

  // A name that does not resolve is told as a lookup error (EHOSTUNREACH for an unknown host,
  // EAGAIN for a resolver that could not answer now, EINVAL for an empty address), a refused
  // connection as a connect error, both from the loop.
  void Ouvrir();
  // Closes the connection, or forgets a resolution under way (its answer is dropped).
  void Fermer();
  // Resolving, connecting or connected.
  bool Actif() const { return FResolution != nullptr || (FConnexion && FConnexion->Ouvert()); }
  // The connection of the last Ouvrir (without a descriptor while the name resolves); nil before.
  TConnexionSocket* Connexion() const { return FConnexion.get(); }

private:
  struct Resolution;

  // Makes the socket and starts connecting the current connection object; 0 or errno.
  int Composer(sockaddr_storage AAdresse);
  void SignalerDepuisBoucle(TypeErreurSocket AGenre, int ACode);
  void DemarrerResolution();
  void TerminerResolution();
  void AbandonnerAttentes();

  TBoucleMessages& FBoucle;
  TConnexionSocket::Gestionnaires FGestionnaires;
  std::shared_ptr<TConnexionSocket> FConnexion;
  std::shared_ptr<Resolution> FResolution;
  uint64_t FMinuterie = 0;
};

// A listening socket; each accepted peer becomes a connection of its own.
class TSocketServeur {
public:
  explicit TSocketServeur(TBoucleMessages& ABoucle);
  ~TSocketServeur();
  TSocketServeur(const TSocketServeur&) = delete;
  TSocketServeur& operator=(const TSocketServeur&) = delete;

  // The local address to listen on (empty: every IPv4 address) and the port (0: any free one).
  String Adresse;
  uint16_t Port = 0;

  TNotificationSocket SurAcceptation;
  TNotificationSocket SurLectureClient, SurEcritureClient, SurDeconnexionClient;
  TNotificationErreurSocket SurErreurClient;

  // Listens; raises ESocketErreur when the socket cannot be bound or listen.
  void Ouvrir();
  // Closes every connection (their disconnections told) and the listening socket.
  void Fermer();
  bool Actif() const { return FEcoute >= 0; }
  int Descripteur() const { return FEcoute; }
  // The port listened on (host order), 0 when closed.
  uint16_t PortEcoute() const;
  size_t NombreConnexions() const { return FConnexions.size(); }

private:
  void Accepter();

  TBoucleMessages& FBoucle;
  TConnexionSocket::Gestionnaires FGestionnaires;
  int FEcoute = -1;
  std::vector<std::shared_ptr<TConnexionSocket>> FConnexions;
};

}  // namespace orv
