// The draw states of a grid cell, as the grid passes them to every renderer
// and to the colour choice of a cell (one byte, bit n for member n).
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"

namespace orv {

ORV_ENUMERATION(TZiZDrawState, uint8_t, gdSelected, gdFixed, gdAlternate1, gdAlternate2, gdNotEditable,
                gdDeactivate);
using TListZiZDrawState = KbSet<TZiZDrawState, gdSelected, gdDeactivate>;

}  // namespace orv
