#include "platform/win/SocketsCanaux.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace orv {

static_assert(kTypeSocketPaquets == SOCK_SEQPACKET && kTypeSocketFlux == SOCK_STREAM);
static_assert(sizeof(sockaddr_un::sun_path) == kLongueurMaxCheminSocket + 1);

namespace {

int Resultat(int AR) { return AR < 0 ? errno : 0; }

int AdresseLocale(const std::string& AChemin, sockaddr_un& AAdresse) {
  if (AChemin.empty() || AChemin.size() > kLongueurMaxCheminSocket || AChemin.find('\0') != std::string::npos)
    return EINVAL;
  AAdresse = {};
  AAdresse.sun_family = AF_UNIX;
  std::memcpy(AAdresse.sun_path, AChemin.data(), AChemin.size());
  return 0;
}

socklen_t TailleAdresse(const orv::sockaddr_storage& AA) {
  return AA.ss_family == AF_INET6 ? sizeof(::sockaddr_in6) : sizeof(::sockaddr_in);
}

}  // namespace

int CreerSocketLocal(int AType, int& ASocket) {
  ASocket = socket(AF_UNIX, AType | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  return Resultat(ASocket);
}

int CreerSocketTcp(uint16_t AFamille, int& ASocket) {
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
  return Resultat(getsockopt(ASocket, SOL_SOCKET, SO_ERROR, &ACode, &taille));
}

int AccepterSocket(int AEcoute, int& ASocket) {
  ASocket = accept4(AEcoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  return Resultat(ASocket);
}

int RecevoirSocket(int ASocket, void* ATampon, size_t ATaille, size_t& ALus) {
  ssize_t n = recv(ASocket, ATampon, ATaille, 0);
  if (n < 0) return errno == EWOULDBLOCK ? EAGAIN : errno;
  ALus = static_cast<size_t>(n);
  return 0;
}

int EnvoyerSocket(int ASocket, const void* ATampon, size_t ATaille, size_t& AEcrits) {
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
  ACeProcessus = cred.pid == getpid();
  return 0;
}

int InterrompreSocket(int ASocket) {
  linger l{1, 0};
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
  if (lchown(AChemin.c_str(), static_cast<uid_t>(-1), AGid) < 0) return errno;
  return Resultat(chmod(AChemin.c_str(), AMode));
}

int PreparerDossierSockets(const std::string& AChemin, uint32_t AGid, uint32_t AMode) {
  struct stat st;
  if (lstat(AChemin.c_str(), &st) < 0) {
    if (errno != ENOENT) return errno;
    if (mkdir(AChemin.c_str(), 0700) < 0 && errno != EEXIST) return errno;
    if (lstat(AChemin.c_str(), &st) < 0) return errno;
  }
  if (!S_ISDIR(st.st_mode) || (st.st_uid != geteuid() && st.st_uid != 0)) return EACCES;
  if (st.st_uid != geteuid()) return 0;  // root's folder: taken as it is
  return DonnerModeEtGroupe(AChemin, AGid, AMode);
}

int UtilisateurAutoriseCanal(uint32_t AUid, uint32_t AGidPair, int64_t AGroupe, bool& AAutorise) {
  AAutorise = AUid == geteuid() || AUid == 0;
  if (AAutorise || AGroupe < 0) return 0;
  if (AGidPair == AGroupe) {
    AAutorise = true;
    return 0;
  }
  std::vector<char> tampon(16384);
  passwd pw;
  passwd* trouve = nullptr;
  if (int code = getpwuid_r(AUid, &pw, tampon.data(), tampon.size(), &trouve)) return code;
  if (!trouve) return 0;
  int nombre = 64;
  std::vector<gid_t> groupes(static_cast<size_t>(nombre));
  if (getgrouplist(pw.pw_name, AGidPair, groupes.data(), &nombre) < 0) {
    groupes.resize(static_cast<size_t>(nombre));
    if (getgrouplist(pw.pw_name, AGidPair, groupes.data(), &nombre) < 0) return ERANGE;
  }
  for (int i = 0; i < nombre; ++i)
    if (groupes[static_cast<size_t>(i)] == static_cast<gid_t>(AGroupe)) AAutorise = true;
  return 0;
}

}  // namespace orv
