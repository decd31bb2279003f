// The fake data server's client/server security service: level 2, applications filtered, the
// forbidden list holding 10.9.0.0/16 and the server list 192.168.1.0/24, one workstation seen
// ("PC-SALLE-12" at 10.9.1.2, blacklisted) and one saturation date. The settings the console sends
// are kept and read back; clearing the blacklist takes the workstation off it. Each call is written
// to the standard output as "securite <method> <arguments>" before it answers. The options change
// the interdiction value it starts with, whether it says the settings let a client in, and a level it
// refuses (the call is written, then refused with "Niveau de sécurité refusé").
#pragma once

#include <cstdint>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

struct TOptionsSecuriteFaux {
  uint32_t Interdiction = 0x8;
  bool Consistant = true;
  int32_t NiveauRefuse = 0;  // 0: every level is taken
};

// Registers the service in AListe.
void PublierServiceSecuriteServeurTCPFaux(TListeProxiesServicesInvocables& AListe,
                                          const TOptionsSecuriteFaux& AOptions = {});

}  // namespace orv
