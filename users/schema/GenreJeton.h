// The connection tokens of a data server: one count per kind of connection, and their short form
// on a formatter (one byte per count).
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "foundation/serialisation/Formateur.h"

namespace orv {

ORV_ENUMERATION(TypeGenreJeton, uint8_t, GJ_Serveur, GJ_ServeurHttp, GJ_ServiceWeb, GJ_Relais, GJ_Modif, GJ_Consult,
                GJ_ModifRestreinte, GJ_Admin, GJ_Invite, GJ_Inutilise);
using TypeNbJetons = TTableauEnum<TypeGenreJeton, int32_t, GJ_Inutilise>;

// The ten counts in TypeGenreJeton order, one byte each. A count outside 0..255 is written as 0
// or 255 (the nearest) and a line goes to the debug output: its low eight bits would give an
// unrelated count.
void EcrireNbJetons(IFormatter& AFormateur, const TypeNbJetons& ANbJetons);
// Ten bytes read back into the ten counts.
void LireNbJetons(IFormatter& AFormateur, TypeNbJetons& ANbJetons);
// The same for the first seven kinds; the other counts are left as they are.
void EcrireNbJetons7(IFormatter& AFormateur, const TypeNbJetons& ANbJetons);
void LireNbJetons7(IFormatter& AFormateur, TypeNbJetons& ANbJetons);

}  // namespace orv
