/*
 * Carries short text messages with a 32-bit parameter between processes of one machine, over Unix
 * sockets in a per-user directory. A receiver binds a socket named after its process id; the
 * message loop calls it back to accept a connection, then to read the single record sent on it.
 * The sender keeps no list of receivers: it scans the directory for matching names and opens a
 * short connection to each socket it can reach. Both ends check the peer's user first. The loop
 * must outlive the receiver, which belongs to the loop's thread.
 */
#include "platform/loop/CanalLocal.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr size_t TailleMaxMessage = 4096;
constexpr size_t MaxConnexionsEnAttente = 16;
constexpr const char* PrefixeSocket = "messages-";
constexpr const char* SuffixeSocket = ".sock";

// A directory of the current user that nobody else can write into (nor, with
// APrive, read).
bool DossierSur(const std::string& AChemin, bool APrive) {
  struct stat st;
  if (lstat(AChemin.c_str(), &st) != 0) return false;
  // Mode 0755 passes without APrive (0755 & 022 is 0) but fails with it (0755 & 077 is 055). As
  // lstat does not follow links, a symbolic link to a good directory is refused too.
  mode_t interdit = APrive ? 077 : 022;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & interdit) == 0;
}

std::string Dossier(std::string ADossier) { return ADossier.empty() ? DossierCanalLocal() : ADossier; }

sockaddr_un Adresse(const std::string& AChemin) {
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  // The terminating zero must fit as well, hence >=. Setting errno lets the sender catch this as
  // an EOSError and skip the entry.
  if (AChemin.size() >= sizeof adresse.sun_path) {
    errno = ENAMETOOLONG;
    RaiseLastOSError(UTF8ToString(AChemin));
  }
  std::memcpy(adresse.sun_path, AChemin.c_str(), AChemin.size() + 1);
  return adresse;
}

bool PairDeConfiance(int ASocket) {
  ucred cred{};
  socklen_t taille = sizeof cred;
  return getsockopt(ASocket, SOL_SOCKET, SO_PEERCRED, &cred, &taille) == 0 && PairAutorise(cred.uid);
}

}  // namespace

bool PairAutorise(uid_t APair) { return APair == geteuid() || APair == 0; }

std::string DossierCanalLocal() {
  std::string base;
  const char* xdg = getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/' && DossierSur(xdg, false))
    base = std::string(xdg) + "/orvalis";
  else
    base = "/tmp/orvalis-" + std::to_string(geteuid());
  if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) RaiseLastOSError(UTF8ToString(base));
  // Someone else may have made it first (in /tmp): refuse it rather than use it.
  if (!DossierSur(base, true))
    throw Exception(Format(u"Le dossier %s n'est pas un dossier privé de l'utilisateur", {UTF8ToString(base)}));
  return base;
}

// --- Receiver ---

TRecepteurCanalLocal::TRecepteurCanalLocal(TBoucleMessages& ABoucle, Traitement ATraitement,
                                           std::string ADossier)
    : FBoucle(ABoucle), FTraitement(std::move(ATraitement)) {
  FChemin = Dossier(std::move(ADossier)) + "/" + PrefixeSocket + std::to_string(getpid()) + SuffixeSocket;
  sockaddr_un adresse = Adresse(FChemin);
  FEcoute = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (FEcoute < 0) RaiseLastOSError(u"socket");
  unlink(FChemin.c_str());  // left by an ended process that had our number
  if (bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
      chmod(FChemin.c_str(), 0600) != 0 || listen(FEcoute, 16) != 0) {
    // close and unlink may change errno, which the exception must report.
    int erreur = errno;
    close(FEcoute);
    unlink(FChemin.c_str());
    errno = erreur;
    RaiseLastOSError(UTF8ToString(FChemin));
  }
  FBoucle.Surveiller(FEcoute, EvtLecture, [this](uint32_t) { Accepter(); });
}

TRecepteurCanalLocal::~TRecepteurCanalLocal() {
  // Watches go before their descriptors are closed: their callbacks hold this object, and epoll
  // can only remove an open descriptor.
  for (int c : FConnexions) {
    FBoucle.CesserSurveillance(c);
    close(c);
  }
  FBoucle.CesserSurveillance(FEcoute);
  close(FEcoute);
  unlink(FChemin.c_str());
}

void TRecepteurCanalLocal::Accepter() {
  // Takes the whole backlog in one callback, until accept4 has nothing more to give.
  for (;;) {
    int c = accept4(FEcoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) return;  // EAGAIN, or a connection that went away
    // A process of another user is closed before anything of it is read.
    if (!PairDeConfiance(c) || FConnexions.size() >= MaxConnexionsEnAttente) {
      close(c);
      continue;
    }
    FConnexions.push_back(c);
    FBoucle.Surveiller(c, EvtLecture, [this, c](uint32_t) { Lire(c); });
  }
}

void TRecepteurCanalLocal::Fermer(int AConnexion) {
  FBoucle.CesserSurveillance(AConnexion);
  close(AConnexion);
  std::erase(FConnexions, AConnexion);
}

void TRecepteurCanalLocal::Lire(int AConnexion) {
  uint8_t tampon[TailleMaxMessage];
  // One record per connection; MSG_TRUNC gives its real length.
  ssize_t n = recv(AConnexion, tampon, sizeof tampon, MSG_DONTWAIT | MSG_TRUNC);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  // Removes the watch whose callback is running; the loop holds its own reference to that callback
  // until it returns.
  Fermer(AConnexion);
  // A closed peer gives 0 and is dropped here. A 5000-byte record reports 5000, above 4096, so it
  // is dropped rather than decoded cut short; exactly 4 bytes make an empty message.
  if (n < 4 || static_cast<size_t>(n) > sizeof tampon) return;
  uint32_t parametre = uint32_t(tampon[0]) | uint32_t(tampon[1]) << 8 | uint32_t(tampon[2]) << 16 |
                       uint32_t(tampon[3]) << 24;
  String message = UTF8ToString(std::string_view(reinterpret_cast<char*>(tampon) + 4, n - 4));
  // Last: the handler may destroy this receiver.
  Traitement traitement = FTraitement;
  // Called through the local copy, since FTraitement would go with the receiver.
  traitement(message, parametre);
}

// --- Sender ---

int DiffuserCanalLocal(StringView AMessage, uint32_t AParametre, std::string ADossier) {
  std::string dossier = Dossier(std::move(ADossier));
  std::string nom = UTF8Encode(AMessage);
  std::string enregistrement(4 + nom.size(), '\0');
  // Lowest byte first, as Lire reads it back: 0x01020304 is sent as 04 03 02 01.
  for (int i = 0; i < 4; ++i) enregistrement[i] = static_cast<char>(AParametre >> (8 * i));
  std::copy(nom.begin(), nom.end(), enregistrement.begin() + 4);
  // The limit includes the parameter, which leaves 4092 bytes of UTF-8 text.
  if (enregistrement.size() > TailleMaxMessage) throw EArgumentException(u"Message trop long");

  const std::string moi = PrefixeSocket + std::to_string(getpid()) + SuffixeSocket;
  DIR* d = opendir(dossier.c_str());
  if (!d) RaiseLastOSError(UTF8ToString(dossier));
  int recus = 0;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (!n.starts_with(PrefixeSocket) || !n.ends_with(SuffixeSocket) || n == moi) continue;
    std::string chemin = dossier + "/" + std::string(n);
    sockaddr_un adresse;
    try {
      adresse = Adresse(chemin);
    } catch (const EOSError&) {
      continue;
    }
    int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) break;
    if (connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0) {
      // Counts records handed whole to the kernel, not messages handled: the receiver may still
      // turn the connection away.
      if (PairDeConfiance(s) &&
          send(s, enregistrement.data(), enregistrement.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
              static_cast<ssize_t>(enregistrement.size()))
        ++recus;
    } else if (errno == ECONNREFUSED) {
      unlink(chemin.c_str());  // nobody listens any more
    }
    close(s);
  }
  closedir(d);
  return recus;
}

}  // namespace orv
