// What the communication layer asks of the system's sockets, in place of Winsock: socket address
// records in the system's own layout, the address families and hints that callers pass, the
// numeric text forms of IPv4 and IPv6 addresses, name resolution, service names, and the buffer
// sizes of a socket. No system header is needed to use them.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// Address families as the system numbers them in memory. Wherever a family number is written to a
// peer or a file, it is Windows' number (FamilleVersWindows).
inline constexpr uint16_t kFamilleNonPrecisee = 0;  // AF_UNSPEC
inline constexpr uint16_t kFamilleIPv4 = 2;         // AF_INET
inline constexpr uint16_t kFamilleIPv6 = 10;        // AF_INET6
inline constexpr uint16_t kFamilleWindowsIPv4 = 2;
inline constexpr uint16_t kFamilleWindowsIPv6 = 23;
// Windows' number of a family, and back; other numbers pass unchanged.
uint16_t FamilleVersWindows(uint16_t AFamille);
uint16_t FamilleDeWindows(uint16_t AFamilleWindows);

// Socket types and resolution flags (the same numbers on both systems).
inline constexpr int kTypeSocketFlux = 1;     // SOCK_STREAM
inline constexpr int kResolutionPassive = 1;  // AI_PASSIVE

// A socket address of any family: 128 bytes, the family first, as the system lays it out.
struct alignas(8) sockaddr_storage {
  uint16_t ss_family;
  uint8_t ss_donnees[126];
};
// An IPv4 socket address; the port and the address in network order.
struct sockaddr_in {
  uint16_t sin_family;
  uint16_t sin_port;
  uint8_t sin_addr[4];
  uint8_t sin_zero[8];
};
// An IPv6 socket address; the port and the address in network order, the scope (interface
// number of a link-local address) in host order.
struct sockaddr_in6 {
  uint16_t sin6_family;
  uint16_t sin6_port;
  uint32_t sin6_flowinfo;
  uint8_t sin6_addr[16];
  uint32_t sin6_scope_id;
};
static_assert(sizeof(sockaddr_storage) == 128 && sizeof(sockaddr_in) == 16 && sizeof(sockaddr_in6) == 28);

// A 16-bit value between host and network order.
constexpr uint16_t HoteVersReseau16(uint16_t AValeur) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<uint16_t>((AValeur >> 8) | (AValeur << 8));
  else
    return AValeur;
}
constexpr uint16_t ReseauVersHote16(uint16_t AValeur) { return HoteVersReseau16(AValeur); }

// The numeric forms: dotted decimal IPv4 (four decimal parts, as inet_pton reads them) and the
// IPv6 forms (embedded IPv4 included, no zone). False when the text is not such an address.
bool TexteVersOctetsIPv4(std::string_view ATexte, uint8_t (&AOctets)[4]);
bool TexteVersOctetsIPv6(std::string_view ATexte, uint8_t (&AOctets)[16]);
// The usual IPv6 text (lower case, the longest run of zero groups as "::", IPv4-mapped addresses
// with their dotted end).
std::string OctetsIPv6VersTexte(const uint8_t (&AOctets)[16]);

// Resolution of a host name and a service (either may be empty) with the given hints: 0 and the
// addresses in the order the resolver gives them, or the resolver's error code (EAI_*), whose text
// is TexteErreurResolution.
int ResoudreNomSysteme(const std::string& ANom, const std::string& AService, int AFlags, int AFamille,
                       int ATypeSocket, int AProtocole, std::vector<sockaddr_storage>& AAdresses);
String TexteErreurResolution(int ACode);

// The port (host order) of a service name for a protocol ("tcp"), from the system's services
// database; false when the name is unknown.
bool PortDuService(const std::string& ANom, const std::string& AProtocole, uint16_t& APort);

// Whether the system has the protocols of a family (kFamilleIPv4, kFamilleIPv6): a stream socket
// of that family opens (and is closed at once).
bool FamilleSocketDisponible(uint16_t AFamille);

// The receive and send buffer sizes of a socket, as set (the system reports twice the size it was
// given; the value here is the size given). 0, or the errno of the failed call.
int LireTailleTamponReception(int ASocket, int32_t& ATaille);
int LireTailleTamponEmission(int ASocket, int32_t& ATaille);
int EcrireTailleTamponReception(int ASocket, int32_t ATaille);
int EcrireTailleTamponEmission(int ASocket, int32_t ATaille);

}  // namespace orv
