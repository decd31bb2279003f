/*
 * Opens one outgoing TCP connection as a channel without waiting for the peer on the sequencer's
 * thread. OuvrirCanal creates, binds and registers the socket, then hands the sequencer a call
 * that asks for the connection and later collects its outcome. DecrireCanal and FermerCanal find
 * the descriptor again from the handle alone. Activer must run before the point can open another
 * channel.
 */
#include "comm/channels/PointDAttacheClientSocket.h"

#include "comm/channels/AdresseSocket.h"
#include "comm/channels/CodesErreurCanaux.h"
#include "comm/channels/InitialisationWinsock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/SocketsCanaux.h"

namespace orv {

TPointDAttacheClientSocket::TPointDAttacheClientSocket(const sockaddr_storage& AAdresse)
    : TObjetInterfacable(true), FAdresse(AAdresse), FAdresseLocale{} {
  // Only the family is set: the zeroed address and port let the system choose both when the socket
  // is bound.
  FAdresseLocale.ss_family = AAdresse.ss_family;
  TSingletonInitialisationWinsock::Initialiser();
}

int TPointDAttacheClientSocket::OuvrirCanal(TSequenceurOperationsOverlapped& APortTerminaison,
                                            TParamOperationOverlapped* AOverlapped, void*, THandleCanal& ACanal) {
  ACanal = kAucunCanal;
  if (FCanalOuvert) return 0;
  // Set before anything can fail, so a failed attempt counts too: a further call gives 0 with
  // kAucunCanal until Activer runs again.
  FCanalOuvert = true;
  int socket = -1;
  if (int code = CreerSocketTcp(FAdresse.ss_family, socket)) return code;
  if (int code = LierSocket(socket, FAdresseLocale)) {
    FermerSocket(socket);
    return code;
  }
  ACanal = EnregistrerCanal(socket);
  // First call: the connection is asked; later calls (the socket became writable) read its outcome.
  auto demande = std::make_shared<bool>(false);
  sockaddr_storage adresse = FAdresse;
  AOverlapped->PreparerAppel(socket, kPretEcriture, [socket, demande, adresse](int& ACode, uint32_t& ANbOctets) {
    ANbOctets = 0;
    if (!*demande) {
      *demande = true;
      ACode = ConnecterSocket(socket, adresse);
      // EINPROGRESS keeps the operation waiting until the socket is writable; an immediate success
      // or failure completes it now.
      return ACode != EINPROGRESS;
    }
    if (int code = ErreurSocketEnAttente(socket, ACode)) ACode = code;
    return true;
  });
  return APortTerminaison.Demarrer(AOverlapped);
}

bool TPointDAttacheClientSocket::DecrireCanal(THandleCanal ACanal, String& ADescription) {
  int socket = DescripteurCanal(ACanal);
  if (socket < 0) return false;
  sockaddr_storage locale, distante;
  if (NomLocalSocket(socket, locale) != 0 || NomPairSocket(socket, distante) != 0) return false;
  try {
    ADescription = Format(
        u"{\"type\":\"tcp\",\"role\":\"client\",\"localaddress\":\"%0:s\",\"remoteaddress\":\"%1:s\",\"id\":\"CN_%2:d\"}",
        {AdresseSocketVersTexte(locale), AdresseSocketVersTexte(distante), ACanal});
  } catch (const Exception&) {
    return false;  // not an IP socket: unusable here
  }
  return true;
}

int TPointDAttacheClientSocket::FermerCanal(THandleCanal ACanal) {
  if (ACanal == kAucunCanal) return 0;
  // The handle is withdrawn before the close, since the system may give the same descriptor number
  // to another socket at once.
  int socket = RetirerCanal(ACanal);
  return socket >= 0 ? FermerSocket(socket) : kErreurCanalInvalide;
}

bool TPointDAttacheClientSocket::EstErreurFatale(int ACodeErreur) {
  return ACodeErreur != kErreurConnexionAbandonnee && ACodeErreur != kErreurConnexionReinitialisee;
}

}  // namespace orv
