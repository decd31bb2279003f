// Random strings (generated passwords, document passwords) and the checking
// of a password-like string against composition rules: character classes
// required or limited, minimum length, no repeated character, forbidden
// strings. The password policy of the users database rests on it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/object/KbSet.h"
#include "platform/rtl/Exceptions.h"
#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypePwdChar, uint8_t, tcNum, tcLet, tcMin, tcMaj, tcSpe);
using TypesPwdChar = KbSet<TypePwdChar, tcNum, tcSpe>;

// Maximum occurrences per class; -1 is no limit.
using TypeOccurences = std::array<int32_t, 5>;
inline constexpr TypeOccurences kOccurencesParDefaut{-1, -1, -1, -1, -1};

class TCustomCodage : public TClasseNonInstanciable {
public:
  // Characters drawn from the system's secure generator among the alphabets
  // of aPossibles and aObligatoires (at least one of each required class).
  // Raises EArgumentOutOfRangeException when the request cannot be met.
  static String GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition, TypesPwdChar APossibles,
                                TypesPwdChar AObligatoires,
                                const TypeOccurences& AOccurencesMax = kOccurencesParDefaut);

  // True when no error flag is set.
  static bool VerifierString(StringView AString, int32_t ANbCaracteresMin, bool ASansRepetition,
                             TypesPwdChar AObligatoires, const std::vector<String>& AChainesInterdites,
                             const TypeOccurences& AOccurencesMax, TypesPwdChar& AErrTypesManquants,
                             bool& AErrTropCourt, bool& AErrRepetitions, bool& AErrChaines);
};

}  // namespace orv
