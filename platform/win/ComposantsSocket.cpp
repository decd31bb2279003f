/*
 * Carries non-blocking TCP connections on a message loop, from connecting or accepting to reading,
 * writing and closing. A client or a server fills one table of handlers and lends its address to
 * its connections; the loop wakes a connection, which works out what happened and calls back
 * through that table. Two flags, read armed and write armed, decide with the connected state which
 * events the loop watches, so a change to them has to be followed by a refresh of the watch. A
 * descriptor of -1 means closed, and handlers may close a connection in the middle of its own
 * notification, hence the repeated tests. Name resolution runs on a detached thread that shares
 * with the client nothing but a locked result and an eventfd.
 */
#include "platform/win/ComposantsSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr StringView kErreurSocket = u"Erreur socket %d (%s)";

// The length given to connect and bind has to match the family; a family other than IPv6 is
// measured as IPv4.
socklen_t TailleAdresseSysteme(const sockaddr_storage& AAdresse) {
  return AAdresse.ss_family == kFamilleIPv6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

// The numeric text of an address into a socket address; false when it is not one.
bool AdresseNumerique(const String& ATexte, uint16_t APort, sockaddr_storage& AAdresse) {
  std::memset(&AAdresse, 0, sizeof AAdresse);
  const std::string texte = UTF8Encode(ATexte);
  auto* v4 = reinterpret_cast<sockaddr_in*>(&AAdresse);
  if (texte.empty() || TexteVersOctetsIPv4(texte, v4->sin_addr)) {
    v4->sin_family = kFamilleIPv4;
    v4->sin_port = HoteVersReseau16(APort);
    return true;
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&AAdresse);
  if (TexteVersOctetsIPv6(texte, v6->sin6_addr)) {
    v6->sin6_family = kFamilleIPv6;
    v6->sin6_port = HoteVersReseau16(APort);
    return true;
  }
  return false;
}

// A family that is neither IPv4 nor IPv6, such as the zeroed address of a closed socket, leaves
// the buffer untouched and gives an empty text.
String TexteAdresse(const sockaddr_storage& AAdresse) {
  char texte[INET6_ADDRSTRLEN] = {};
  if (AAdresse.ss_family == kFamilleIPv4)
    inet_ntop(AF_INET, reinterpret_cast<const sockaddr_in*>(&AAdresse)->sin_addr, texte, sizeof texte);
  else if (AAdresse.ss_family == kFamilleIPv6)
    inet_ntop(AF_INET6, reinterpret_cast<const sockaddr_in6*>(&AAdresse)->sin6_addr, texte, sizeof texte);
  return UTF8ToString(texte);
}

uint16_t PortAdresse(const sockaddr_storage& AAdresse) {
  if (AAdresse.ss_family == kFamilleIPv4) return ReseauVersHote16(reinterpret_cast<const sockaddr_in*>(&AAdresse)->sin_port);
  if (AAdresse.ss_family == kFamilleIPv6)
    return ReseauVersHote16(reinterpret_cast<const sockaddr_in6*>(&AAdresse)->sin6_port);
  return 0;
}

// The errno standing for a resolver failure: an unknown host is an unreachable one; a resolver
// that could not answer now, EAGAIN; a failed system call, its own errno.
int ErrnoDeResolution(int ACode, int AErrno) {
  switch (ACode) {
    case EAI_AGAIN: return EAGAIN;
    case EAI_MEMORY: return ENOMEM;
    // A zero errno would read as no error at all, so EIO takes its place.
    case EAI_SYSTEM: return AErrno != 0 ? AErrno : EIO;
    default: return EHOSTUNREACH;
  }
}

// Reading SO_ERROR also clears it, so a pending error is obtained once and has to be used at that
// point. When the query itself fails, its errno is returned instead.
int CodeErreurEnAttente(int ADescripteur) {
  int code = 0;
  socklen_t taille = sizeof code;
  if (getsockopt(ADescripteur, SOL_SOCKET, SO_ERROR, &code, &taille) != 0) return errno;
  return code;
}

}  // namespace

// The message joins the number and the system's text for it: ECONNREFUSED, 111 on common Linux
// machines, gives "Erreur socket 111 (Connection refused)" in English.
ESocketErreur::ESocketErreur(int ACode, TypeErreurSocket AGenre)
    : Exception(Format(kErreurSocket, {ACode, UTF8ToString(std::strerror(ACode))})), FCode(ACode) {
  (void)AGenre;
}

// ---- Connection

TConnexionSocket::TConnexionSocket(TBoucleMessages& ABoucle, int ADescripteur, bool AConnecte,
                                   const Gestionnaires* AGestionnaires)
    : FBoucle(ABoucle), FDescripteur(ADescripteur), FConnecte(AConnecte), FGestionnaires(AGestionnaires) {}

TConnexionSocket::~TConnexionSocket() { Detacher(); }

// Lets go of the descriptor without telling anyone, and may be called twice. The watch is removed
// before the close, because the system may give the same number to the next socket opened.
void TConnexionSocket::Detacher() {
  if (FDescripteur >= 0) {
    FBoucle.CesserSurveillance(FDescripteur);
    ::close(FDescripteur);
    FDescripteur = -1;
  }
  FConnecte = false;
}

// Derives the watched events from the state. While connecting, the mask is write alone, since a
// finished connect shows as writability; once connected with nothing left to send, it is read
// alone. FSoi has to be set before this runs: the callback holds a weak reference, so that the
// loop does not keep the connection alive, and an unset one would drop the events.
void TConnexionSocket::MettreAJourSurveillance() {
  if (FDescripteur < 0) return;
  uint32_t evenements = 0;
  if (!FConnecte || FEcritureArmee) evenements |= EvtEcriture;
  if (FConnecte && FLectureArmee) evenements |= EvtLecture;
  std::weak_ptr<TConnexionSocket> soi = FSoi;
  FBoucle.Surveiller(FDescripteur, evenements, [soi](uint32_t AEvenements) {
    if (auto connexion = soi.lock()) connexion->Evenement(AEvenements);
  });
}

void TConnexionSocket::DemanderNotifications(uint32_t ANotifications) {
  FNotifications = ANotifications;
  // Reading is armed again even if the owner has not received since the last notification, so data
  // already waiting can be announced under the new mask.
  FLectureArmee = true;
  MettreAJourSurveillance();
}

// The handler gets the code by reference and may set it to 0 to declare the error dealt with.
// Without a handler the code stands and the result is true. Recevoir and Envoyer throw on true;
// the callers running from the loop ignore the result.
bool TConnexionSocket::Erreur(TypeErreurSocket AGenre, int ACode) {
  if (!FGestionnaires || !FGestionnaires->Erreur) return true;
  // The handler is copied before the call, here and in the other notifications, because it may
  // free the component that owns the table.
  auto gestionnaire = FGestionnaires->Erreur;
  int code = ACode;
  gestionnaire(*this, AGenre, code);
  return code != 0;
}

void TConnexionSocket::Evenement(uint32_t AEvenements) {
  auto soi = FSoi.lock();  // alive until the notification returns, whatever its handler frees
  // An earlier handler may have closed the connection while this event was on its way.
  if (FDescripteur < 0) return;
  if (!FConnecte) {
    if (!(AEvenements & (EvtEcriture | EvtErreur))) return;
    if (const int code = CodeErreurEnAttente(FDescripteur)) {
      Erreur(eeConnect, code);
      // Detacher and not Fermer: the connection was not established, so no disconnection is told.
      Detacher();
      if (FRetirer) FRetirer(*this);
      return;
    }
    FConnecte = true;
    // The write event served to detect the end of the connect. Left in the mask, it would keep
    // waking the loop on an idle socket that has room.
    FEcritureArmee = false;
    MettreAJourSurveillance();
    if (FGestionnaires && (FNotifications & kNotifConnexion) && FGestionnaires->Connexion) {
      auto gestionnaire = FGestionnaires->Connexion;
      gestionnaire(*this);
    }
    return;
  }
  // An error event without a pending code falls through to the read test below, which finds out
  // whether the stream has ended.
  if (AEvenements & EvtErreur) {
    if (const int code = CodeErreurEnAttente(FDescripteur)) {
      Erreur(eeDisconnect, code);
      TerminerConnexion();
      return;
    }
  }
  if (AEvenements & (EvtLecture | EvtErreur)) {
    uint8_t octet = 0;
    // Looks at one byte without consuming it: 0 means the peer closed its side, a positive result
    // means data that the owner will still find whole in Recevoir.
    const ssize_t n = ::recv(FDescripteur, &octet, 1, MSG_PEEK);
    if (n == 0) {
      TerminerConnexion();
      return;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      Erreur(eeReceive, errno);
      TerminerConnexion();
      return;
    }
    if (n > 0) {
      // Reading is disarmed before the handler runs, so that a Recevoir made inside it can arm it
      // again; done afterwards, this would cancel that.
      FLectureArmee = false;
      MettreAJourSurveillance();
      if (FGestionnaires && (FNotifications & kNotifLecture) && FGestionnaires->Lecture) {
        auto gestionnaire = FGestionnaires->Lecture;
        gestionnaire(*this);
      }
    }
  }
  // The read handler may just have closed the connection, so the descriptor is tested again. The
  // flag is cleared before the write handler, whose Envoyer may need to set it anew.
  if ((AEvenements & EvtEcriture) && FDescripteur >= 0 && FEcritureArmee) {
    FEcritureArmee = false;
    MettreAJourSurveillance();
    if (FGestionnaires && (FNotifications & kNotifEcriture) && FGestionnaires->Ecriture) {
      auto gestionnaire = FGestionnaires->Ecriture;
      gestionnaire(*this);
    }
  }
}

void TConnexionSocket::TerminerConnexion() { Fermer(); }

// A second call, even from the disconnection handler, returns at once because the descriptor is
// already -1. A connection still being established is closed without a disconnection notification.
void TConnexionSocket::Fermer() {
  if (FDescripteur < 0) return;
  auto soi = FSoi.lock();
  // Kept before Detacher, which resets FConnecte.
  const bool etaitConnecte = FConnecte;
  Detacher();
  if (etaitConnecte && FGestionnaires && (FNotifications & kNotifFermeture) && FGestionnaires->Deconnexion) {
    auto gestionnaire = FGestionnaires->Deconnexion;
    gestionnaire(*this);
  }
  if (FRetirer) {
    // Moved out first, so that the callback is called once and does not run from a member of the
    // object the owner is letting go.
    auto retirer = std::move(FRetirer);
    retirer(*this);
  }
}

int32_t TConnexionSocket::OctetsEnAttente() {
  if (FDescripteur < 0) return 0;
  int n = 0;
  if (::ioctl(FDescripteur, FIONREAD, &n) != 0) return 0;
  return n;
}

int32_t TConnexionSocket::Recevoir(void* ATampon, int32_t ATaille) {
  if (FDescripteur < 0 || ATaille <= 0) return -1;
  // Receiving is what allows the next read notification. With 100 bytes waiting and 40 taken, the
  // armed watch can announce the remaining 60, and later the end of the stream.
  if (!FLectureArmee) {
    FLectureArmee = true;
    MettreAJourSurveillance();
  }
  const ssize_t n = ::recv(FDescripteur, ATampon, static_cast<size_t>(ATaille), 0);
  if (n > 0) return static_cast<int32_t>(n);
  // A peer that has closed gives -1 like an empty queue; the closing itself is handled in
  // Evenement when its one-byte look returns 0.
  if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return -1;
  if (Erreur(eeReceive, errno)) throw ESocketErreur(errno, eeReceive);
  return -1;
}

int32_t TConnexionSocket::Envoyer(const void* ATampon, int32_t ATaille) {
  if (FDescripteur < 0 || !FConnecte) return -1;
  if (ATaille <= 0) return 0;
  // With MSG_NOSIGNAL, a peer that is gone gives EPIPE instead of a SIGPIPE, whose default action
  // ends the process.
  const ssize_t n = ::send(FDescripteur, ATampon, static_cast<size_t>(ATaille), MSG_NOSIGNAL);
  if (n >= 0) {
    // Nothing is queued here: if 600 bytes of 1000 are taken, 600 is returned and the caller has
    // to send the other 400, typically on the write notification armed now.
    if (n < ATaille && !FEcritureArmee) {
      FEcritureArmee = true;
      MettreAJourSurveillance();
    }
    return static_cast<int32_t>(n);
  }
  const int code = errno;
  if (code == EAGAIN || code == EWOULDBLOCK) {
    if (!FEcritureArmee) {
      FEcritureArmee = true;
      MettreAJourSurveillance();
    }
    return 0;
  }
  if (Erreur(eeSend, code)) throw ESocketErreur(code, eeSend);
  return -1;
}

// On failure or once closed, the result is all zeros, which the text and port functions turn into
// an empty text and 0.
sockaddr_storage TConnexionSocket::AdresseLocale() const {
  sockaddr_storage adresse{};
  socklen_t taille = sizeof adresse;
  if (FDescripteur < 0 || ::getsockname(FDescripteur, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0)
    std::memset(&adresse, 0, sizeof adresse);
  return adresse;
}

sockaddr_storage TConnexionSocket::AdresseDistante() const {
  sockaddr_storage adresse{};
  socklen_t taille = sizeof adresse;
  if (FDescripteur < 0 || ::getpeername(FDescripteur, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0)
    std::memset(&adresse, 0, sizeof adresse);
  return adresse;
}

String TConnexionSocket::TexteAdresseLocale() const { return TexteAdresse(AdresseLocale()); }
uint16_t TConnexionSocket::PortLocal() const { return PortAdresse(AdresseLocale()); }
String TConnexionSocket::TexteAdresseDistante() const { return TexteAdresse(AdresseDistante()); }
uint16_t TConnexionSocket::PortDistant() const { return PortAdresse(AdresseDistante()); }

int TConnexionSocket::LireTaillesTampons(int32_t& AReception, int32_t& AEnvoi) const {
  // Both sizes are zeroed first, so they are defined even when the descriptor is closed or the
  // first query fails.
  AReception = 0;
  AEnvoi = 0;
  if (FDescripteur < 0) return EBADF;
  if (const int code = LireTailleTamponReception(FDescripteur, AReception)) return code;
  return LireTailleTamponEmission(FDescripteur, AEnvoi);
}

int TConnexionSocket::DefinirTailleTamponReception(int32_t ATaille) {
  return FDescripteur < 0 ? EBADF : EcrireTailleTamponReception(FDescripteur, ATaille);
}

int TConnexionSocket::DefinirTailleTamponEnvoi(int32_t ATaille) {
  return FDescripteur < 0 ? EBADF : EcrireTailleTamponEmission(FDescripteur, ATaille);
}

// ---- Client

TSocketClient::TSocketClient(TBoucleMessages& ABoucle) : FBoucle(ABoucle) {
  // The table holds wrappers that look up the public handlers at the time of the call, so these
  // may be assigned or replaced after construction, even on an open connection.
  FGestionnaires.Lecture = [this](TConnexionSocket& AS) {
    if (SurLecture) SurLecture(AS);
  };
  FGestionnaires.Ecriture = [this](TConnexionSocket& AS) {
    if (SurEcriture) SurEcriture(AS);
  };
  FGestionnaires.Connexion = [this](TConnexionSocket& AS) {
    if (SurConnexion) SurConnexion(AS);
  };
  FGestionnaires.Deconnexion = [this](TConnexionSocket& AS) {
    if (SurDeconnexion) SurDeconnexion(AS);
  };
  FGestionnaires.Erreur = [this](TConnexionSocket& AS, TypeErreurSocket AG, int& AC) {
    if (SurErreur) SurErreur(AS, AG, AC);
  };
}

// What the resolving thread hands back: the loop watches the eventfd it signals. Shared, so
// that a component freed or closed meanwhile leaves the thread something to write to.
struct TSocketClient::Resolution {
  int Evenement = -1;
  std::mutex Verrou;
  int Code = 0;
  int Errno = 0;
  std::vector<sockaddr_storage> Adresses;
  // The eventfd is closed by the last holder, be it the thread, the client or the loop's callback,
  // so its number cannot be reused while the thread may still write to it.
  ~Resolution() {
    if (Evenement >= 0) ::close(Evenement);
  }
};

TSocketClient::~TSocketClient() {
  AbandonnerAttentes();
  if (FConnexion) {
    // Cutting the table first silences a connection object that outlives the client during a
    // notification; Detacher then closes without telling a disconnection.
    FConnexion->FGestionnaires = nullptr;
    FConnexion->Detacher();
  }
}

// Cancels an error waiting to be told and a resolution under way. The thread is not stopped: it
// finishes into its own share of the result, which nobody reads.
void TSocketClient::AbandonnerAttentes() {
  if (FMinuterie) FBoucle.SupprimerMinuterie(FMinuterie);
  FMinuterie = 0;
  if (FResolution) {
    FBoucle.CesserSurveillance(FResolution->Evenement);
    FResolution.reset();
  }
}

void TSocketClient::Ouvrir() {
  if (Actif()) return;
  AbandonnerAttentes();
  // The previous object may still be alive inside a notification whose handler is reopening;
  // without its table it tells nothing more.
  if (FConnexion) FConnexion->FGestionnaires = nullptr;
  // The object is made before there is a socket, so that lookup and connect errors have a
  // connection to be told on.
  FConnexion.reset(new TConnexionSocket(FBoucle, -1, false, &FGestionnaires));
  FConnexion->FSoi = FConnexion;
  sockaddr_storage adresse;
  if (Adresse.empty()) {
    SignalerDepuisBoucle(eeLookup, EINVAL);
  } else if (AdresseNumerique(Adresse, Port, adresse)) {
    if (const int code = Composer(adresse)) SignalerDepuisBoucle(eeConnect, code);
  } else {
    DemarrerResolution();
  }
}

// Starts the connect and returns without waiting. EINPROGRESS is the normal answer, and a connect
// that succeeds at once is also announced through the first write event. The descriptor passes to
// the connection object on success and is closed here on failure.
int TSocketClient::Composer(sockaddr_storage AAdresse) {
  const int descripteur = ::socket(AAdresse.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (descripteur < 0) return errno;
  // Before connecting, so that the window offered to the peer follows the receive size.
  if (TailleTamponReception > 0) EcrireTailleTamponReception(descripteur, TailleTamponReception);
  if (TailleTamponEnvoi > 0) EcrireTailleTamponEmission(descripteur, TailleTamponEnvoi);
  if (::connect(descripteur, reinterpret_cast<const sockaddr*>(&AAdresse), TailleAdresseSysteme(AAdresse)) != 0 &&
      errno != EINPROGRESS) {
    const int code = errno;
    ::close(descripteur);
    return code;
  }
  FConnexion->FDescripteur = descripteur;
  FConnexion->MettreAJourSurveillance();
  return 0;
}

void TSocketClient::SignalerDepuisBoucle(TypeErreurSocket AGenre, int ACode) {
  // Told from the loop, as a connection that fails later would be.
  std::weak_ptr<TConnexionSocket> connexion = FConnexion;
  FMinuterie = FBoucle.AjouterMinuterie(0, [this, connexion, AGenre, ACode] {
    // Forgotten before the handler runs: if the handler calls Ouvrir and that sets a new timer,
    // clearing afterwards would lose its identifier.
    FMinuterie = 0;
    if (auto c = connexion.lock()) c->Erreur(AGenre, ACode);
  });
}

void TSocketClient::DemarrerResolution() {
  auto resolution = std::make_shared<Resolution>();
  resolution->Evenement = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (resolution->Evenement < 0) {
    SignalerDepuisBoucle(eeLookup, errno);
    return;
  }
  try {
    // The thread captures the shared result and a copy of the name, not the client, which may be
    // gone before the resolver answers.
    std::thread([resolution, nom = UTF8Encode(Adresse)] {
      std::vector<sockaddr_storage> adresses;
      const int code = ResoudreNomSysteme(nom, std::string(), 0, kFamilleIPv4, kTypeSocketFlux, 0, adresses);
      // Read right after the call, because a resolver failure of the EAI_SYSTEM kind has its cause
      // in errno.
      const int erreur = errno;
      {
        const std::lock_guard verrou(resolution->Verrou);
        resolution->Code = code;
        resolution->Errno = erreur;
        resolution->Adresses = std::move(adresses);
      }
      // An eventfd is written as an 8-byte counter. It stays readable until read, so an answer
      // that comes before the loop starts watching is not lost.
      const uint64_t un = 1;
      [[maybe_unused]] const ssize_t n = ::write(resolution->Evenement, &un, sizeof un);
    }).detach();
  } catch (const std::system_error&) {
    SignalerDepuisBoucle(eeLookup, EAGAIN);
    return;
  }
  FResolution = resolution;
  FBoucle.Surveiller(resolution->Evenement, EvtLecture, [this, resolution](uint32_t) {
    // An event for a resolution that was since abandoned or replaced is ignored.
    if (resolution == FResolution) TerminerResolution();
  });
}

void TSocketClient::TerminerResolution() {
  // The move empties FResolution, so Actif no longer counts the resolution and an error handler
  // may call Ouvrir again.
  const std::shared_ptr<Resolution> resolution = std::move(FResolution);
  FBoucle.CesserSurveillance(resolution->Evenement);
  int code = 0;
  int erreur = 0;
  std::vector<sockaddr_storage> adresses;
  {
    const std::lock_guard verrou(resolution->Verrou);
    code = resolution->Code;
    erreur = resolution->Errno;
    adresses = std::move(resolution->Adresses);
  }
  // The handlers may free this component: the connection object outlives them.
  const std::shared_ptr<TConnexionSocket> connexion = FConnexion;
  if (code != 0 || adresses.empty()) {
    connexion->Erreur(eeLookup, code != 0 ? ErrnoDeResolution(code, erreur) : EHOSTUNREACH);
    return;
  }
  sockaddr_storage adresse = adresses.front();
  // The lookup was made for IPv4 without a port, hence the IPv4 view; the port is the one set on
  // the component at this moment.
  reinterpret_cast<sockaddr_in*>(&adresse)->sin_port = HoteVersReseau16(Port);
  if (const int codeConnexion = Composer(adresse)) connexion->Erreur(eeConnect, codeConnexion);
}

// Also drops an error not yet told. The connection object stays, closed, until the next Ouvrir.
void TSocketClient::Fermer() {
  AbandonnerAttentes();
  if (FConnexion) FConnexion->Fermer();
}

// ---- Server

TSocketServeur::TSocketServeur(TBoucleMessages& ABoucle) : FBoucle(ABoucle) {
  // No connection handler is needed: accepted sockets start out connected.
  FGestionnaires.Lecture = [this](TConnexionSocket& AS) {
    if (SurLectureClient) SurLectureClient(AS);
  };
  FGestionnaires.Ecriture = [this](TConnexionSocket& AS) {
    if (SurEcritureClient) SurEcritureClient(AS);
  };
  FGestionnaires.Deconnexion = [this](TConnexionSocket& AS) {
    if (SurDeconnexionClient) SurDeconnexionClient(AS);
  };
  FGestionnaires.Erreur = [this](TConnexionSocket& AS, TypeErreurSocket AG, int& AC) {
    if (SurErreurClient) SurErreurClient(AS, AG, AC);
  };
}

TSocketServeur::~TSocketServeur() {
  for (auto& connexion : FConnexions) {
    connexion->FGestionnaires = nullptr;
    // A connection may outlive the server while its notification is running, and both the table
    // and this callback lead back to the server.
    connexion->FRetirer = nullptr;
    connexion->Detacher();
  }
  FConnexions.clear();
  if (FEcoute >= 0) {
    FBoucle.CesserSurveillance(FEcoute);
    ::close(FEcoute);
  }
}

// Unlike the client, it fails by exception in the call itself, and a host name is refused with
// EINVAL because nothing is resolved here.
void TSocketServeur::Ouvrir() {
  if (FEcoute >= 0) return;
  sockaddr_storage adresse;
  if (!AdresseNumerique(Adresse, Port, adresse)) throw ESocketErreur(EINVAL, eeLookup);
  const int descripteur = ::socket(adresse.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (descripteur < 0) throw ESocketErreur(errno, eeGeneral);
  // Lets the port be bound again while connections of an earlier run are still in TIME_WAIT.
  const int oui = 1;
  ::setsockopt(descripteur, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
  if (::bind(descripteur, reinterpret_cast<const sockaddr*>(&adresse), TailleAdresseSysteme(adresse)) != 0 ||
      ::listen(descripteur, SOMAXCONN) != 0) {
    const int code = errno;
    ::close(descripteur);
    throw ESocketErreur(code, eeGeneral);
  }
  FEcoute = descripteur;
  FBoucle.Surveiller(FEcoute, EvtLecture, [this](uint32_t) { Accepter(); });
}

// Asked of the system rather than read from Port, which stays 0 when the system chose the port.
uint16_t TSocketServeur::PortEcoute() const {
  if (FEcoute < 0) return 0;
  sockaddr_storage adresse{};
  socklen_t taille = sizeof adresse;
  if (::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) return 0;
  return PortAdresse(adresse);
}

void TSocketServeur::Accepter() {
  // One event may stand for several waiting peers, so they are taken until accept gives none. The
  // test is repeated because SurAcceptation may close the server.
  while (FEcoute >= 0) {
    const int descripteur = ::accept4(FEcoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descripteur < 0) return;  // nothing more waiting, or a peer gone before it was taken
    std::shared_ptr<TConnexionSocket> connexion(new TConnexionSocket(FBoucle, descripteur, true, &FGestionnaires));
    connexion->FSoi = connexion;
    connexion->FRetirer = [this](TConnexionSocket& AC) {
      std::erase_if(FConnexions, [&](const auto& AP) { return AP.get() == &AC; });
    };
    // Registered before SurAcceptation, so that a handler closing the new connection finds it in
    // the list to be removed.
    FConnexions.push_back(connexion);
    connexion->MettreAJourSurveillance();
    if (SurAcceptation) SurAcceptation(*connexion);
  }
}

void TSocketServeur::Fermer() {
  // Iterates over a copy because each connection closed removes itself from FConnexions.
  const auto connexions = FConnexions;
  for (const auto& connexion : connexions) connexion->Fermer();
  FConnexions.clear();
  if (FEcoute >= 0) {
    FBoucle.CesserSurveillance(FEcoute);
    ::close(FEcoute);
    FEcoute = -1;
  }
}

}  // namespace orv
