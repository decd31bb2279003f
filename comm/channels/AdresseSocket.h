// Socket addresses (sockaddr_storage, in the system's layout) to and from text, and their checked
// accessors: what the address fields of the console, the parameter files and the connection
// points go through.
//
// TexteVersAdresseSocket reads what an administrator types or a file holds; it never raises. The
// accepted forms: for IPv4 "a.b.c.d" and "a.b.c.d:port" (every run of digits read as decimal, never
// octal: leading zeros are dropped first); for IPv6 the address alone or "[address]" and
// "[address]:port", the address with an optional numeric zone "%n".
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"
#include "platform/win/Sockets.h"

namespace orv {

// AFamille: kFamilleIPv4 or kFamilleIPv6 (any other family gives false). On failure the address
// is zeroed.
bool TexteVersAdresseSocket(int AFamille, StringView ATexte, sockaddr_storage& AAdresse);
// The same, raising "Adresse invalide (WSAStringToAddress, …)" on failure.
sockaddr_storage AdresseSocketDeTexte(int AFamille, StringView ATexte);
// "192.168.1.10:21200", "[fe80::1]:443", without the port when it is 0; raises
// "Adresse invalide (WSAAddressToString, …)" for a family that is neither IPv4 nor IPv6.
String AdresseSocketVersTexte(const sockaddr_storage& AAdresse);

// The IPv4 text of the normalisation: in every run of decimal digits the leading zeros are
// dropped, and a run of zeros, or an empty one before a separator or at the end, becomes "0"
// ("010.001.000.005" gives "10.1.0.5", "1..2" gives "1.0.2").
String NormaliserTexteIPv4(StringView ATexte);

// Checked accessors: each raises "L'adresse n'est pas une adresse valide pour ce protocole." when
// the address is not of its family. Ports in host order.
sockaddr_in AdresseSocketIPv4(const sockaddr_storage& AAdresse);
sockaddr_in6 AdresseSocketIPv6(const sockaddr_storage& AAdresse);
uint16_t PortIPv4(const sockaddr_storage& AAdresse);
void DefinirPortIPv4(sockaddr_storage& AAdresse, uint16_t APort);
uint16_t PortIPv6(const sockaddr_storage& AAdresse);
void DefinirPortIPv6(sockaddr_storage& AAdresse, uint16_t APort);
// The address bytes (4 or 16, network order) without a check of the family.
TBytes OctetsAdresseIPv4(const sockaddr_storage& AAdresse);
TBytes OctetsAdresseIPv6(const sockaddr_storage& AAdresse);

}  // namespace orv
