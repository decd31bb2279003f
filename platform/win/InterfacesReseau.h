// The machine's network interfaces and their addresses, in place of the IP Helper's adapter list:
// what tells whether an address belongs to this machine and which addresses it shows to others.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

struct TAdresseInterface {
  uint16_t Famille = 0;  // kFamilleIPv4 or kFamilleIPv6 (Sockets.h)
  TBytes Octets;         // 4 or 16 bytes, network order
  bool Active = false;   // the interface is up
  bool Bouclage = false; // the loopback interface
};

// The IPv4 and IPv6 addresses of every interface, in the system's order. Raises EOSError when
// the system cannot list them.
std::vector<TAdresseInterface> AdressesInterfaces();

}  // namespace orv
