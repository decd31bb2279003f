// The machine as the console shows and names it: its host and domain names, its addresses, whether
// an address is its own, and which program holds a TCP port.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// The host name and the DNS domain (empty when there is none); raises
// "Impossible d'accéder aux paramètres réseau (0x…) : …" when they cannot be read.
void LireParametresReseau(String& AHote, String& ADomaine);
// The host name, then "." and the domain when there is one: the identity of the console in the
// TCP exchanges, mails, sessions and error reports (the same name as NomDnsCompletPoste).
String NomCompletMachine();

// The IPv4 addresses of the machine's interfaces that are up, loopback left out, in the system's
// order: as dotted texts, or as 32-bit values holding the address bytes in network order. Empty
// when they cannot be read.
void AdressesMachine(std::vector<String>& ATextes);
void AdressesMachine(std::vector<uint32_t>& AValeurs);
// The texts joined with ", ".
String TexteAdressesMachine();

// Whether the text is an address of this machine: false when it is not an address; ASiBouclage
// for a loopback address; else whether an interface of its family holds it.
bool EstAdresseLocale(StringView ATexte, bool ASiBouclage);
// Every text is an address of this machine, loopback not counted (true for none).
bool SontAdressesLocales(std::span<const String> ATextes);

// The program that holds the IPv4 TCP port (the first row for that local port of the machine's
// TCP table, sorted), when it can be told; else empty.
String ApplicationUtilisantPortTcp(uint16_t APort);

}  // namespace orv
