// A modification command once serialised: the bytes of one "CMD" block and what to do with them
// (append them to the base file, send them to the clients). The command reader of a stored base
// makes them; the base's transactions collect them and its file appends them.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeActionCommandeSerialisee, uint8_t, ACS_EcritureDansFichier, ACS_DiffusionClient);
using TypeActionsCommandeSerialisee = KbSet<TypeActionCommandeSerialisee, ACS_EcritureDansFichier, ACS_DiffusionClient>;

struct TypeCommandeSerialisee {
  TBytes Flux;  // one "CMD" block
  TypeActionsCommandeSerialisee Actions;
};

}  // namespace orv
