// The client/server security service of a data server, as the console calls it: the security
// level, the filtering of the connecting applications, the nine lists of IP blocks, the
// workstations the server's TCP security has seen and the dates it was saturated, read by the
// entity's security cache; the security panels change the settings through the same service.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "administration/extensions/ServiceASAdministrationDistance.h"
#include "foundation/properties/InterdictionApplication.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/DateTime.h"
#include "users/sessions/IPPostesConnectes.h"

namespace orv {

// The nine lists of IP blocks, indexed by TypeParametreSecuriteClientServeur; sent and received
// whole.
inline constexpr size_t kNombreListesBlocsIpSecurite =
    static_cast<size_t>(ParametreSecurite_AdresseClientEchangeData) + 1;
using TypeBlocsIpBlacklistage = std::array<TypeBlocsIp, kNombreListesBlocsIpSecurite>;
static_assert(kNombreListesBlocsIpSecurite == 9);

using TArrayIPsPosteConnecte = std::vector<TypeIPPosteConnecte>;
using TArrayDatesSaturation = std::vector<TDateTime>;

ORV_INTERFACE_INVOCABLE(
    IServiceSecuriteServeurTCP, IInterface, "{E2A94C17-5B83-4D6F-9A30-C81F7B2D6E45}",
    (void, GetParametres, (out, int32_t, ANiveauSecurite), (out, bool, AFiltrageDesApplications),
     (out, bool, AGererParInterdiction), (out, TypeParametreInterdictionApplication, AInterdictionApplication),
     (out, TypeBlocsIpBlacklistage, ABlocsIpBlacklistage), (out, bool, AConsistant)),
    (TArrayIPsPosteConnecte, GetListePostesConnectes), (TArrayDatesSaturation, GetDatesSaturation),
    (void, SetNiveauSecurite, (valeur, int32_t, ANiveauSecurite)),
    (void, SetOptionsSecurite, (valeur, bool, AFiltrageDesApplications), (valeur, bool, AGererParInterdiction)),
    (void, SetInterdictionApplication, (const, TypeParametreInterdictionApplication, AInterdictionApplication)),
    (void, SetBlocsIpBlacklistage, (const, TypeBlocsIpBlacklistage, ABlocsIpBlacklistage)), (void, EffacerBlackList));

// Declares the interface (the folder's start-up declarations).
inline void DeclarerInterfacesSecuriteServeurTCP() { DeclarerInterfaceInvocable<IServiceSecuriteServeurTCP>(); }

}  // namespace orv
