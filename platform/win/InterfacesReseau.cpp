/*
 * Turns the system's linked list of interface addresses into plain values, one entry per IPv4 or
 * IPv6 address, so an interface with several addresses gives several entries. The list is walked
 * once, then freed; the entries hold copies of the address bytes and keep no pointer into it.
 */
#include "platform/win/InterfacesReseau.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/rtl/Exceptions.h"
#include "platform/win/Sockets.h"

namespace orv {

std::vector<TAdresseInterface> AdressesInterfaces() {
  std::vector<TAdresseInterface> adresses;
  ifaddrs* liste = nullptr;
  if (::getifaddrs(&liste) != 0) RaiseLastOSError(u"getifaddrs");
  for (const ifaddrs* i = liste; i; i = i->ifa_next) {
    // An interface can be listed without an address, and reading the family through the null
    // pointer would crash.
    if (!i->ifa_addr) continue;
    TAdresseInterface adresse;
    adresse.Active = (i->ifa_flags & IFF_UP) != 0;
    adresse.Bouclage = (i->ifa_flags & IFF_LOOPBACK) != 0;
    if (i->ifa_addr->sa_family == AF_INET) {
      const auto* a = reinterpret_cast<const ::sockaddr_in*>(i->ifa_addr);
      const auto* o = reinterpret_cast<const uint8_t*>(&a->sin_addr);
      adresse.Famille = kFamilleIPv4;
      adresse.Octets.assign(o, o + 4);
    } else if (i->ifa_addr->sa_family == AF_INET6) {
      const auto* a = reinterpret_cast<const ::sockaddr_in6*>(i->ifa_addr);
      const auto* o = reinterpret_cast<const uint8_t*>(&a->sin6_addr);
      adresse.Famille = kFamilleIPv6;
      adresse.Octets.assign(o, o + 16);
    } else {
      continue;
    }
    adresses.push_back(std::move(adresse));
  }
  ::freeifaddrs(liste);
  return adresses;
}

}  // namespace orv
