// The section "PARAMETRESADMINISTRATIONADISTANCE" of a data server's parameter file: the server's
// name and description and how it is administered over TCP (listening address and port, allowed
// address blocks). The data-servers screen builds it when it prepares a new server's file; the
// caller writes the file.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/channels/AdressesIp.h"
#include "foundation/object/ClasseFinalisable.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"

namespace orv {

inline constexpr StringView kSectionParametresAdministrationADistance = u"PARAMETRESADMINISTRATIONADISTANCE";

class TStockageInfosAdministrationADistance : public TClasseNonInstanciable {
public:
  // Replaces the section in APersistance's document; with TCP off, no TCP element is written.
  static void Ecrire(const Ref<IPersistanceParametresApplicatif>& APersistance, StringView ANom,
                     StringView ADescription, bool ATcpActif, StringView AAdresseEcoute, uint16_t APortTcp,
                     const std::vector<TypeBlocIp>& ABlocsIpAutorisees);
};

}  // namespace orv
