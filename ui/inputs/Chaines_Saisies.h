// The texts of the skinned inputs: the notices shown beside a field when a
// key is refused.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ReadOnly = u"Ce champ ne peut pas être modifié";
inline constexpr StringView RS_MaxLengthClip =
    u"Le nombre de caractères étant limité, seuls les %d premiers ont été pris en compte";
// The numeric edit's refusals.
inline constexpr StringView RS_IntegerCharMinus = u"Seuls les chiffres et le signe - sont autorisés";
inline constexpr StringView RS_IntegerChar = u"Seuls les chiffres sont autorisés";
inline constexpr StringView RS_NumbersAndChars = u"Seuls les chiffres et les caractères \"%s\" sont autorisés";
inline constexpr StringView RS_HoursValue = u"Les valeurs saisies ne doivent pas dépasser %d%s%d";
inline constexpr StringView RS_BadRangeValue = u"Les valeurs saisies doivent être comprises entre %s et %s";
inline constexpr StringView RS_TimePrecision = u"Le nombre de minutes est limité à 59";
inline constexpr StringView RS_ValuePrecision = u"La partie fractionnaire est limitée à %d chiffres";

}  // namespace orv
