/*
 * Turns the socket operations of the channels into a few system calls each, giving back 0 or an
 * errno and passing results through reference parameters. A listening side creates, binds, listens
 * and accepts; a connecting side creates and connects; both then receive and send on non-blocking
 * descriptors. Nothing is remembered between calls, so the caller owns the descriptors it obtains
 * here and must close them. The later functions ask the kernel's socket table, /proc and the
 * account database who listens on a socket file and whether a peer may use a channel.
 */
#include "platform/win/SocketsCanaux.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace orv {

// The header spells these numbers out so that callers need no system header; the build stops if
// they differ from the system's.
static_assert(kTypeSocketPaquets == SOCK_SEQPACKET && kTypeSocketFlux == SOCK_STREAM);
static_assert(sizeof(sockaddr_un::sun_path) == kLongueurMaxCheminSocket + 1);

namespace {

// Must receive the system call's result directly: errno is read here, and another call in between
// could overwrite it.
int Resultat(int AR) { return AR < 0 ? errno : 0; }

// Fills a local address from a path of 1 to 107 bytes; 108 gives EINVAL because no room would
// remain for the final NUL. A NUL inside the path is refused too: the name would end there, or, in
// first place, select Linux's abstract namespace instead of a file.
int AdresseLocale(const std::string& AChemin, sockaddr_un& AAdresse) {
  if (AChemin.empty() || AChemin.size() > kLongueurMaxCheminSocket || AChemin.find('\0') != std::string::npos)
    return EINVAL;
  // The zeros also supply the path's terminator, since the copy below brings none.
  AAdresse = {};
  AAdresse.sun_family = AF_UNIX;
  std::memcpy(AAdresse.sun_path, AChemin.data(), AChemin.size());
  return 0;
}

// The length passed must match the family: 28 bytes for IPv6, 16 for anything else, not the 128 of
// the storage record.
socklen_t TailleAdresse(const orv::sockaddr_storage& AA) {
  return AA.ss_family == AF_INET6 ? sizeof(::sockaddr_in6) : sizeof(::sockaddr_in);
}

}  // namespace

int CreerSocketLocal(int AType, int& ASocket) {
  // The flags are given at creation, so no other thread can start a program that inherits the
  // descriptor before they are set. On failure ASocket is -1.
  ASocket = socket(AF_UNIX, AType | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  return Resultat(ASocket);
}

int CreerSocketTcp(uint16_t AFamille, int& ASocket) {
  // AFamille is the system's own number (10 for IPv6), not Windows' 23.
  ASocket = socket(AFamille, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  return Resultat(ASocket);
}

int CreerPaireSockets(int AType, int& ASocket1, int& ASocket2) {
  int s[2];
  if (socketpair(AF_UNIX, AType | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, s) < 0) return errno;
  ASocket1 = s[0];
  ASocket2 = s[1];
  return 0;
}

int FermerSocket(int ASocket) { return Resultat(close(ASocket)); }

int LierSocketLocal(int ASocket, const std::string& AChemin) {
  sockaddr_un adresse;
  if (int code = AdresseLocale(AChemin, adresse)) return code;
  return Resultat(bind(ASocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse));
}

int EcouterSocket(int ASocket, int ALongueurFile) { return Resultat(listen(ASocket, ALongueurFile)); }

int ConnecterSocketLocal(int ASocket, const std::string& AChemin) {
  sockaddr_un adresse;
  if (int code = AdresseLocale(AChemin, adresse)) return code;
  return Resultat(connect(ASocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse));
}

int ConnecterSocket(int ASocket, const sockaddr_storage& AAdresse) {
  return Resultat(connect(ASocket, reinterpret_cast<const sockaddr*>(&AAdresse), TailleAdresse(AAdresse)));
}

int LierSocket(int ASocket, const sockaddr_storage& AAdresse) {
  return Resultat(bind(ASocket, reinterpret_cast<const sockaddr*>(&AAdresse), TailleAdresse(AAdresse)));
}

int ErreurSocketEnAttente(int ASocket, int& ACode) {
  socklen_t taille = sizeof ACode;
  // Two outcomes are kept apart: the return value says whether the question could be asked, ACode
  // how the connection ended. Reading SO_ERROR also clears it, so a second call no longer shows
  // the same failure.
  return Resultat(getsockopt(ASocket, SOL_SOCKET, SO_ERROR, &ACode, &taille));
}

int AccepterSocket(int AEcoute, int& ASocket) {
  // On Linux an accepted socket does not inherit the listener's non-blocking flag, so it is asked
  // for again here.
  ASocket = accept4(AEcoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  return Resultat(ASocket);
}

int RecevoirSocket(int ASocket, void* ATampon, size_t ATaille, size_t& ALus) {
  // Success with ALus at 0 means the peer has ended the stream, if ATaille was not 0. On a message
  // socket, what does not fit in ATaille is lost, hence TailleMessageSuivant to size the buffer
  // first.
  ssize_t n = recv(ASocket, ATampon, ATaille, 0);
  if (n < 0) return errno == EWOULDBLOCK ? EAGAIN : errno;
  ALus = static_cast<size_t>(n);
  return 0;
}

int EnvoyerSocket(int ASocket, const void* ATampon, size_t ATaille, size_t& AEcrits) {
  // A stream socket may take only part of the data; AEcrits tells how much, and the caller must
  // send the rest.
  ssize_t n = send(ASocket, ATampon, ATaille, MSG_NOSIGNAL);
  if (n < 0) return errno == EWOULDBLOCK ? EAGAIN : errno;
  AEcrits = static_cast<size_t>(n);
  return 0;
}

int OctetsEnAttenteSocket(int ASocket, int32_t& ANombre) {
  int n = 0;
  if (ioctl(ASocket, FIONREAD, &n) != 0) return errno;
  ANombre = n;
  return 0;
}

int TailleMessageSuivant(int ASocket, size_t& ATaille) {
  char octet;
  // MSG_TRUNC makes recv return the real length of the message instead of the one byte copied, and
  // MSG_PEEK leaves it in the queue: a waiting message of 500 bytes gives 500.
  ssize_t n = recv(ASocket, &octet, 1, MSG_PEEK | MSG_TRUNC);
  if (n < 0) return errno == EWOULDBLOCK ? EAGAIN : errno;
  ATaille = static_cast<size_t>(n);
  return 0;
}

int NomLocalSocket(int ASocket, sockaddr_storage& AAdresse) {
  AAdresse = {};
  socklen_t taille = sizeof AAdresse;
  return Resultat(getsockname(ASocket, reinterpret_cast<sockaddr*>(&AAdresse), &taille));
}

int NomPairSocket(int ASocket, sockaddr_storage& AAdresse) {
  AAdresse = {};
  socklen_t taille = sizeof AAdresse;
  return Resultat(getpeername(ASocket, reinterpret_cast<sockaddr*>(&AAdresse), &taille));
}

int IdentitePairSocket(int ASocket, uint32_t& AUid, uint32_t& AGid) {
  ucred cred{};
  socklen_t taille = sizeof cred;
  if (getsockopt(ASocket, SOL_SOCKET, SO_PEERCRED, &cred, &taille) < 0) return errno;
  AUid = cred.uid;
  AGid = cred.gid;
  return 0;
}

int PairSocketEstCeProcessus(int ASocket, bool& ACeProcessus) {
  ucred cred{};
  socklen_t taille = sizeof cred;
  if (getsockopt(ASocket, SOL_SOCKET, SO_PEERCRED, &cred, &taille) < 0) return errno;
  // Compares process ids, so a forked child counts as another process.
  ACeProcessus = cred.pid == getpid();
  return 0;
}

namespace {

constexpr int kEtatEcoute = 10;  // TCP_LISTEN, the state the kernel gives listening local sockets

// The socket inodes of the listening local sockets whose file is AFichier.
int InodesEcouteFichier(const struct stat& AFichier, std::vector<uint64_t>& AInodes) {
  // Unlike the channel sockets this one blocks, so the reads below simply wait for the kernel's
  // answer. Each way out of the function must close it.
  const int nl = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (nl < 0) return errno;
  struct {
    nlmsghdr En;
    unix_diag_req Demande;
  } requete{};
  requete.En.nlmsg_len = sizeof requete;
  requete.En.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  // A dump returns all the sockets that pass the filter, spread over as many datagrams as needed
  // and ended by NLMSG_DONE.
  requete.En.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  requete.Demande.sdiag_family = AF_UNIX;
  // The filter is a mask with one bit per state: 1 << 10 keeps the listening sockets only.
  requete.Demande.udiag_states = 1u << kEtatEcoute;
  // Asks for the device and inode of the socket's file; without them nothing could be matched with
  // AFichier.
  requete.Demande.udiag_show = UDIAG_SHOW_VFS;
  if (send(nl, &requete, sizeof requete, MSG_NOSIGNAL) < 0) {
    const int code = errno;
    close(nl);
    return code;
  }
  alignas(nlmsghdr) char tampon[16384];
  for (;;) {
    const ssize_t lus = recv(nl, tampon, sizeof tampon, 0);
    if (lus < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      close(nl);
      return code;
    }
    size_t reste = static_cast<size_t>(lus);
    // One datagram can hold several messages; NLMSG_NEXT moves to the next and lowers reste by the
    // aligned length.
    for (auto* en = reinterpret_cast<nlmsghdr*>(tampon); NLMSG_OK(en, reste); en = NLMSG_NEXT(en, reste)) {
      if (en->nlmsg_type == NLMSG_DONE) {
        close(nl);
        return 0;
      }
      if (en->nlmsg_type == NLMSG_ERROR) {
        const auto* erreur = static_cast<const nlmsgerr*>(NLMSG_DATA(en));
        close(nl);
        // The kernel sends a negative errno, so -13 becomes 13 (EACCES). A zero would be an
        // acknowledgement, which was not requested, and is reported as EPROTO.
        return erreur->error < 0 ? -erreur->error : EPROTO;
      }
      // The length test also keeps the subtraction below from going under zero.
      if (en->nlmsg_type != SOCK_DIAG_BY_FAMILY || en->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg))) continue;
      const auto* msg = static_cast<const unix_diag_msg*>(NLMSG_DATA(en));
      size_t longueur = en->nlmsg_len - NLMSG_LENGTH(sizeof *msg);
      for (auto* attr = reinterpret_cast<const rtattr*>(msg + 1); RTA_OK(attr, longueur);
           attr = RTA_NEXT(attr, longueur)) {
        if (attr->rta_type != UNIX_DIAG_VFS || RTA_PAYLOAD(attr) < sizeof(unix_diag_vfs)) continue;
        unix_diag_vfs vfs;
        // Two inodes are in play: the file's, compared here, and the socket's own, which is
        // collected because /proc shows that one. Devices are compared by major and minor, as
        // st_dev is packed differently: 0x800002 is major 8, minor 2.
        std::memcpy(&vfs, RTA_DATA(attr), sizeof vfs);
        // The kernel gives its own device number: major in the high 12 bits, minor in the low 20.
        if (vfs.udiag_vfs_ino == AFichier.st_ino && (vfs.udiag_vfs_dev >> 20) == major(AFichier.st_dev) &&
            (vfs.udiag_vfs_dev & 0xFFFFF) == minor(AFichier.st_dev))
          AInodes.push_back(msg->udiag_ino);
      }
    }
  }
}

// Whether one of this process's descriptors is the socket of inode AInode.
bool SocketDeCeProcessus(uint64_t AInode) {
  DIR* dossier = opendir("/proc/self/fd");
  // An unreadable folder counts as "not ours", so the listener is then taken for another process.
  if (!dossier) return false;
  const std::string cible = "socket:[" + std::to_string(AInode) + "]";
  bool trouve = false;
  while (dirent* e = readdir(dossier)) {
    char lien[64];
    // readlinkat writes no final NUL, so the length it returns bounds the text. The longest
    // possible target has 29 characters; a link cut at 64 therefore cannot match by accident.
    const ssize_t n = readlinkat(dirfd(dossier), e->d_name, lien, sizeof lien);
    if (n > 0 && std::string_view(lien, static_cast<size_t>(n)) == cible) {
      trouve = true;
      break;
    }
  }
  closedir(dossier);
  return trouve;
}

}  // namespace

// Goes from the path to the file's identity, then to the inodes of the sockets listening on it,
// then to this process's descriptors. On an error AEcoute still reads Aucune, so the return code
// must be looked at first.
int EcouteSocketLocal(const std::string& AChemin, TypeEcouteSocketLocal& AEcoute) {
  AEcoute = TypeEcouteSocketLocal::Aucune;
  struct stat st;
  if (lstat(AChemin.c_str(), &st) < 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISSOCK(st.st_mode)) return 0;
  std::vector<uint64_t> inodes;
  if (int code = InodesEcouteFichier(st, inodes)) return code;
  for (uint64_t inode : inodes)
    if (SocketDeCeProcessus(inode)) {
      AEcoute = TypeEcouteSocketLocal::CeProcessus;
      return 0;
    }
  if (!inodes.empty()) AEcoute = TypeEcouteSocketLocal::AutreProcessus;
  return 0;
}

int InterrompreSocket(int ASocket) {
  linger l{1, 0};
  // Lingering for zero seconds makes the close of a TCP connection drop unsent data and send a
  // reset. The descriptor is closed even when the option is refused.
  setsockopt(ASocket, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  return Resultat(close(ASocket));
}

int ProprietaireSocketLocal(const std::string& AChemin, uint32_t& AUid, bool& AEstSocket) {
  struct stat st;
  if (lstat(AChemin.c_str(), &st) < 0) return errno;
  AUid = st.st_uid;
  AEstSocket = S_ISSOCK(st.st_mode);
  return 0;
}

int SupprimerFichier(const std::string& AChemin) { return Resultat(unlink(AChemin.c_str())); }

int DonnerModeEtGroupe(const std::string& AChemin, uint32_t AGid, uint32_t AMode) {
  // An owner of -1 leaves the owner unchanged. The mode comes second because a change of group may
  // clear the set-user and set-group bits.
  if (lchown(AChemin.c_str(), static_cast<uid_t>(-1), AGid) < 0) return errno;
  return Resultat(chmod(AChemin.c_str(), AMode));
}

int PreparerDossierSockets(const std::string& AChemin, uint32_t AGid, uint32_t AMode) {
  struct stat st;
  if (lstat(AChemin.c_str(), &st) < 0) {
    if (errno != ENOENT) return errno;
    // Created closed to others until DonnerModeEtGroupe opens it, which also makes the final mode
    // independent of the umask. EEXIST is accepted since another process may have just created it;
    // the checks below then apply to whatever is there.
    if (mkdir(AChemin.c_str(), 0700) < 0 && errno != EEXIST) return errno;
    if (lstat(AChemin.c_str(), &st) < 0) return errno;
  }
  if (!S_ISDIR(st.st_mode) || (st.st_uid != geteuid() && st.st_uid != 0)) return EACCES;
  if (st.st_uid != geteuid()) return 0;  // root's folder: taken as it is
  return DonnerModeEtGroupe(AChemin, AGid, AMode);
}

// The tests go from cheapest to dearest: user id, primary group, then the account database for the
// supplementary groups. AAutorise holds a valid refusal from the first line on, so a plain return
// of 0 means "asked, and not allowed".
int UtilisateurAutoriseCanal(uint32_t AUid, uint32_t AGidPair, int64_t AGroupe, bool& AAutorise) {
  AAutorise = AUid == geteuid() || AUid == 0;
  if (AAutorise || AGroupe < 0) return 0;
  if (AGidPair == AGroupe) {
    AAutorise = true;
    return 0;
  }
  // The strings of pw point into this buffer, so it must outlive the getgrouplist calls.
  std::vector<char> tampon(16384);
  passwd pw;
  passwd* trouve = nullptr;
  if (int code = getpwuid_r(AUid, &pw, tampon.data(), tampon.size(), &trouve)) return code;
  if (!trouve) return 0;
  int nombre = 64;
  std::vector<gid_t> groupes(static_cast<size_t>(nombre));
  // When the table is too small, getgrouplist fails and sets nombre to the count needed: a user in
  // 100 groups fails with 64 entries and passes with 100. A second failure, possible if groups
  // were added meanwhile, gives ERANGE.
  if (getgrouplist(pw.pw_name, AGidPair, groupes.data(), &nombre) < 0) {
    groupes.resize(static_cast<size_t>(nombre));
    if (getgrouplist(pw.pw_name, AGidPair, groupes.data(), &nombre) < 0) return ERANGE;
  }
  for (int i = 0; i < nombre; ++i)
    if (groupes[static_cast<size_t>(i)] == static_cast<gid_t>(AGroupe)) AAutorise = true;
  return 0;
}

}  // namespace orv
