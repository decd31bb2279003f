// The remote-administration service of a data server, as the console calls it: whether the server
// listens for remote consoles, on which address and port, and the IP blocks allowed to connect,
// with the message the server gives with them.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/channels/AdressesIp.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENREGISTREMENT(TypePlageIp, Debut, Fin);
ORV_ENREGISTREMENT(TypeBlocIp, Plage, NombreBits);
using TypeBlocsIp = std::vector<TypeBlocIp>;

struct TypeParametresAdministrationDistance {
  bool Activer = false;
  String AdresseEcoute;
  uint16_t PortTCP = 0;
};
ORV_ENREGISTREMENT(TypeParametresAdministrationDistance, Activer, AdresseEcoute, PortTCP);

// InitialiserParametres puts the server's default settings back; SetParametresAdministration
// switches the listening on or off (a refusal raises, with the server's reason); the blocks are
// sent whole.
ORV_INTERFACE_INVOCABLE(IServiceASAdministrationDistance, IInterface, "{8D3F6B21-5C94-4E7A-B0D8-2A61F9C4E573}",
                        (void, InitialiserParametres),
                        (void, GetParametresAdministration,
                         (out, TypeParametresAdministrationDistance, AAdministrationDistance),
                         (out, TypeBlocsIp, ABlocsIpAutorisees), (out, String, AMessage)),
                        (void, SetParametresAdministration, (valeur, bool, AActiver), (const, String, AAdresseEcoute),
                         (valeur, uint16_t, APortTCP)),
                        (void, AffecterBlocsIpAutorisees, (const, TypeBlocsIp, ABlocsIpAutorisees)));

// Declares the interface (the folder's start-up declarations).
inline void DeclarerInterfacesAdministrationDistance() {
  DeclarerInterfaceInvocable<IServiceASAdministrationDistance>();
}

}  // namespace orv
