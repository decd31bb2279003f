// Random strings (generated passwords, document passwords) and the checking
// of a password-like string against composition rules: character classes
// required or limited, minimum length, no repeated character, forbidden
// strings. The password policy of the users database rests on it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);

enum TypePwdChar : uint8_t { tcNum, tcLet, tcMin, tcMaj, tcSpe };

// A set of character classes (one byte, bit n for class n).
class TypesPwdChar {
public:
  constexpr TypesPwdChar() = default;
  constexpr TypesPwdChar(std::initializer_list<TypePwdChar> aClasses) {
    for (TypePwdChar c : aClasses) Inclure(c);
  }
  constexpr bool Contient(TypePwdChar c) const { return FBits >> c & 1; }
  constexpr void Inclure(TypePwdChar c) { FBits = static_cast<uint8_t>(FBits | 1 << c); }
  constexpr void Exclure(TypePwdChar c) { FBits = static_cast<uint8_t>(FBits & ~(1 << c)); }
  constexpr bool Vide() const { return FBits == 0; }
  constexpr int Nombre() const { return std::popcount(FBits); }
  friend constexpr TypesPwdChar operator+(TypesPwdChar a, TypesPwdChar b) {
    TypesPwdChar r;
    r.FBits = a.FBits | b.FBits;
    return r;
  }
  friend constexpr bool operator==(TypesPwdChar, TypesPwdChar) = default;

private:
  uint8_t FBits = 0;
};

// Maximum occurrences per class; -1 is no limit.
using TypeOccurences = std::array<int32_t, 5>;
inline constexpr TypeOccurences kOccurencesParDefaut{-1, -1, -1, -1, -1};

class TCustomCodage {
public:
  TCustomCodage() = delete;

  // Characters drawn from the system's secure generator among the alphabets
  // of aPossibles and aObligatoires (at least one of each required class).
  // Raises EArgumentOutOfRangeException when the request cannot be met.
  static String GetRandomString(int32_t aNombreCaracteres, bool aSansRepetition,
                                TypesPwdChar aPossibles, TypesPwdChar aObligatoires,
                                const TypeOccurences& aOccurencesMax = kOccurencesParDefaut);

  // True when no error flag is set.
  static bool VerifierString(StringView aString, int32_t aNbCaracteresMin, bool aSansRepetition,
                             TypesPwdChar aObligatoires,
                             const std::vector<String>& aChainesInterdites,
                             const TypeOccurences& aOccurencesMax, TypesPwdChar& aErrTypesManquants,
                             bool& aErrTropCourt, bool& aErrRepetitions, bool& aErrChaines);
};

}  // namespace orv
