// The names under which the users import files a family cell's value: "<family>sub-family", a
// value without family going to "A renommer " followed by the name of the column's sub-field
// (empty for the families field itself), both names cut to 30 characters.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_FamilleARenommer = u"A renommer";
inline constexpr int32_t kLongueurMaxNomFamilleUTI = 30;

// False for a value without sub-family (it is skipped).
bool NomsFamilleEtRubriqueUTI(StringView AValeur, StringView ANomSousChamp, String& AFamille, String& ARubrique);

}  // namespace orv
