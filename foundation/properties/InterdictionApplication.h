// Which kinds of applications may connect to which: a server's security
// settings forbid, per list of addresses, some kinds of connecting programs.
// The bits travel with the settings as one 32-bit mask.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"

namespace orv {

// The lists of IP blocks of a server's security settings; the last six also
// name the kinds of applications.
ORV_ENUMERATION(TypeParametreSecuriteClientServeur, uint8_t, ParametreSecurite_AdresseControlee,
                ParametreSecurite_AdressePrivilegiee, ParametreSecurite_AdresseInterdite,
                ParametreSecurite_AdresseServeur, ParametreSecurite_AdresseServeurHttp,
                ParametreSecurite_AdresseRelais, ParametreSecurite_AdresseServiceWeb,
                ParametreSecurite_AdresseClient, ParametreSecurite_AdresseClientEchangeData);

struct TypeParametreInterdictionApplication {
  uint32_t FValeur = 0;

  // Whether the connecting kind is forbidden at the serving kind; a pair
  // without a bit is never forbidden.
  bool EstInterdit(TypeParametreSecuriteClientServeur AServeur, TypeParametreSecuriteClientServeur AConnectant) const;
  // Sets or clears the pair's bit (nothing for a pair without a bit).
  void AffecterInterdiction(TypeParametreSecuriteClientServeur AServeur,
                            TypeParametreSecuriteClientServeur AConnectant, bool AInterdit);
};
ORV_ENREGISTREMENT(TypeParametreInterdictionApplication, FValeur);

}  // namespace orv
