// The machine's IPv4 TCP connections and listeners, in place of the IP Helper's TCP table with
// owner modules: the rows the kernel lists, the process that holds a row's socket and the name of
// its program. Used to tell the administrator which program already uses a port.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

struct TLigneTableTcp {
  uint8_t AdresseLocale[4] = {};    // network order
  uint16_t PortLocal = 0;           // host order
  uint8_t AdresseDistante[4] = {};  // network order
  uint16_t PortDistant = 0;         // host order
  uint8_t Etat = 0;                 // the kernel's state number (10: listening)
  uint64_t Inode = 0;               // the socket's inode, 0 when no process holds it any more
};

// The rows of /proc/net/tcp, in the kernel's order. Raises EOSError when it cannot be read.
std::vector<TLigneTableTcp> TableTcpIPv4();

// The process that holds the socket of this inode among the processes whose descriptors can be
// seen (the user's own, or all for root); 0 when none.
int ProcessusDuSocket(uint64_t AInode);

// The program file name (without its folder) of a process; empty when it cannot be read.
String NomProgrammeProcessus(int APid);

}  // namespace orv
