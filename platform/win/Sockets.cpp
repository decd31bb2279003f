/*
 * Wraps the system's address parsing, name resolution and socket options for code that uses the
 * project's own address records and constants. The assertions at the top check at compile time
 * that those records match the system's layout, which lets them be cast or copied without
 * conversion. Texts go through ChaineC before reaching a C function. Failures come back as return
 * values: an errno for the buffer sizes, a getaddrinfo code for resolution, and false or an empty
 * text elsewhere.
 */
#include "platform/win/Sockets.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace orv {

// Our records stand for the system's: same size, same places.
static_assert(sizeof(sockaddr_storage) == sizeof(::sockaddr_storage));
static_assert(alignof(sockaddr_storage) == alignof(::sockaddr_storage));
static_assert(offsetof(sockaddr_storage, ss_family) == offsetof(::sockaddr_storage, ss_family));
// Size and offsets are both checked, since two records of equal size could still place the port or
// address differently.
static_assert(sizeof(sockaddr_in) == sizeof(::sockaddr_in));
static_assert(offsetof(sockaddr_in, sin_port) == offsetof(::sockaddr_in, sin_port));
static_assert(offsetof(sockaddr_in, sin_addr) == offsetof(::sockaddr_in, sin_addr));
static_assert(sizeof(sockaddr_in6) == sizeof(::sockaddr_in6));
static_assert(offsetof(sockaddr_in6, sin6_port) == offsetof(::sockaddr_in6, sin6_port));
static_assert(offsetof(sockaddr_in6, sin6_flowinfo) == offsetof(::sockaddr_in6, sin6_flowinfo));
static_assert(offsetof(sockaddr_in6, sin6_addr) == offsetof(::sockaddr_in6, sin6_addr));
static_assert(offsetof(sockaddr_in6, sin6_scope_id) == offsetof(::sockaddr_in6, sin6_scope_id));
// These constants go to the system calls as they are, so a differing value must stop the build.
static_assert(kFamilleNonPrecisee == AF_UNSPEC && kFamilleIPv4 == AF_INET && kFamilleIPv6 == AF_INET6);
static_assert(kTypeSocketFlux == SOCK_STREAM && kResolutionPassive == AI_PASSIVE);

// Only the IPv6 family is renumbered, from the system's AF_INET6 to the Windows value; other
// families pass through unchanged.
uint16_t FamilleVersWindows(uint16_t AFamille) {
  return AFamille == kFamilleIPv6 ? kFamilleWindowsIPv6 : AFamille;
}

uint16_t FamilleDeWindows(uint16_t AFamilleWindows) {
  return AFamilleWindows == kFamilleWindowsIPv6 ? kFamilleIPv6 : AFamilleWindows;
}

namespace {

// The text as a C string; false when it holds a NUL (the system would read only its start).
bool ChaineC(std::string_view ATexte, std::string& AChaine) {
  if (ATexte.find('\0') != std::string_view::npos) return false;
  AChaine.assign(ATexte);
  return true;
}

int LireTaille(int ASocket, int AOption, int32_t& ATaille) {
  ATaille = 0;
  int valeur = 0;
  socklen_t longueur = sizeof valeur;
  if (::getsockopt(ASocket, SOL_SOCKET, AOption, &valeur, &longueur) != 0) return errno;
  // The system keeps twice the size it was given (room for its own bookkeeping) and reports that.
  ATaille = valeur / 2;
  return 0;
}

// Linux silently caps a size above its limit and still reports success, so 0 does not prove the
// full size was granted; LireTaille shows what was kept. A size of 65536 is held as 131072 and
// read back as 65536.
int EcrireTaille(int ASocket, int AOption, int32_t ATaille) {
  const int valeur = ATaille;
  return ::setsockopt(ASocket, SOL_SOCKET, AOption, &valeur, sizeof valeur) == 0 ? 0 : errno;
}

}  // namespace

bool TexteVersOctetsIPv4(std::string_view ATexte, uint8_t (&AOctets)[4]) {
  std::string texte;
  return ChaineC(ATexte, texte) && ::inet_pton(AF_INET, texte.c_str(), AOctets) == 1;
}

bool TexteVersOctetsIPv6(std::string_view ATexte, uint8_t (&AOctets)[16]) {
  std::string texte;
  // The result is 16 bytes in network order: "::1" gives fifteen zeros and a 1. The array has no
  // room for a scope, and a text with a "%" suffix is refused.
  return ChaineC(ATexte, texte) && ::inet_pton(AF_INET6, texte.c_str(), AOctets) == 1;
}

std::string OctetsIPv6VersTexte(const uint8_t (&AOctets)[16]) {
  // INET6_ADDRSTRLEN covers the longest IPv6 text and its terminating NUL.
  char tampon[INET6_ADDRSTRLEN] = {};
  if (!::inet_ntop(AF_INET6, AOctets, tampon, sizeof tampon)) return {};
  return tampon;
}

int ResoudreNomSysteme(const std::string& ANom, const std::string& AService, int AFlags, int AFamille,
                       int ATypeSocket, int AProtocole, std::vector<sockaddr_storage>& AAdresses) {
  // Emptied first, so that a failure does not leave the addresses of an earlier call.
  AAdresses.clear();
  addrinfo indications{};
  indications.ai_flags = AFlags;
  indications.ai_family = AFamille;
  indications.ai_socktype = ATypeSocket;
  indications.ai_protocol = AProtocole;
  std::string nom, service;
  // A name or service holding a NUL gets the code of an unknown name, so callers handle a single
  // family of codes.
  if (!ChaineC(ANom, nom) || !ChaineC(AService, service)) return EAI_NONAME;
  addrinfo* resultats = nullptr;
  // An empty text becomes a null pointer, which getaddrinfo takes as not given. With a null name,
  // AI_PASSIVE selects the wildcard address for listening, and its absence the loopback address;
  // leaving out both name and service is an error.
  const int code = ::getaddrinfo(nom.empty() ? nullptr : nom.c_str(),
                                 service.empty() ? nullptr : service.c_str(), &indications, &resultats);
  if (code != 0) return code;
  // The system's order of preference is kept. When ATypeSocket is 0, one address can appear
  // several times, once per socket type, as the type is not copied.
  for (const addrinfo* r = resultats; r; r = r->ai_next) {
    sockaddr_storage adresse{};
    if (r->ai_addr)
      std::memcpy(&adresse, r->ai_addr, std::min<std::size_t>(r->ai_addrlen, sizeof adresse));
    AAdresses.push_back(adresse);
  }
  ::freeaddrinfo(resultats);
  return 0;
}

// ACode is a getaddrinfo code, numbered apart from errno.
String TexteErreurResolution(int ACode) { return UTF8ToString(::gai_strerror(ACode)); }

bool PortDuService(const std::string& ANom, const std::string& AProtocole, uint16_t& APort) {
  APort = 0;
  std::string nom, protocole;
  if (ANom.empty() || !ChaineC(ANom, nom) || !ChaineC(AProtocole, protocole)) return false;
  servent entree{};
  servent* trouve = nullptr;
  char tampon[4096];
  // A service that is not found can also return 0 with a null result, hence both tests. The
  // entry's strings live in tampon, but only the port leaves the function.
  if (::getservbyname_r(nom.c_str(), protocole.c_str(), &entree, tampon, sizeof tampon, &trouve) != 0 || !trouve)
    return false;
  // s_port is an int holding a 16-bit number in network order: it is narrowed first, then swapped
  // to host order.
  APort = ntohs(static_cast<uint16_t>(trouve->s_port));
  return true;
}

bool FamilleSocketDisponible(uint16_t AFamille) {
  // Support is probed by really creating a stream socket, closed at once. AFamille is the system's
  // number, so a Windows one goes through FamilleDeWindows first.
  const int s = ::socket(AFamille, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  ::close(s);
  return true;
}

int LireTailleTamponReception(int ASocket, int32_t& ATaille) { return LireTaille(ASocket, SO_RCVBUF, ATaille); }
int LireTailleTamponEmission(int ASocket, int32_t& ATaille) { return LireTaille(ASocket, SO_SNDBUF, ATaille); }
int EcrireTailleTamponReception(int ASocket, int32_t ATaille) { return EcrireTaille(ASocket, SO_RCVBUF, ATaille); }
int EcrireTailleTamponEmission(int ASocket, int32_t ATaille) { return EcrireTaille(ASocket, SO_SNDBUF, ATaille); }

}  // namespace orv
