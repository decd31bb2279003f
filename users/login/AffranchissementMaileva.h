// The postage kinds of the postal mail service Maileva and the sheet rule the print preview
// applies to a letter sent through it.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeAffranchissementMailevaKerbel, uint8_t, AMKB_LETTRE_GRAND_COMPTE, AMKB_ECOPLI_GRAND_COMPTE,
                AMKB_LETTRE_VERTE, AMKB_ECOPLI_ECONOMIQUE, AMKB_STD_LETTRE_PRIORITAIRE);

String StrAffranchissementMaileva(TypeAffranchissementMailevaKerbel AAffranchissement);

// Whether a letter of ANombrePages pages has more sheets than the service takes (5). With
// ACibleMaileva the pages are printed on both sides (an odd last page takes a whole sheet); a
// landscape letter, or one already above the limit, takes one sheet more.
bool TropDeFeuillesMaileva(int32_t ANombrePages, bool ACibleMaileva, bool APaysage);

}  // namespace orv
