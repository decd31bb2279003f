// The format language of the console's texts: Format("%s", {...}) with indexes,
// widths and precisions ("%2:s", "%0:.8x", "%-10s", "%5.2f", "%n", "%*d"),
// number formatting by pattern (FormatFloat) and the strict and lenient number
// parsers. Translations ship these patterns, so the language is the one they
// were written for, not printf's.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <variant>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/String.h"

namespace orv {

// One argument of Format: an integer, a floating value, a text or a pointer.
// An integer remembers its width so that "%x" and "%u" show a negative 32-bit
// value on 8 hexadecimal digits (an error code 0x80004005), a 64-bit one on 16.
class FormatArg {
public:
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>) FormatArg(T AV)
      : FValeur(static_cast<int64_t>(AV)), FNonSigne(std::is_unsigned_v<T>), FOctets(sizeof(T)) {}
  FormatArg(bool AV) : FValeur(static_cast<int64_t>(AV)) {}
  FormatArg(double AV) : FValeur(AV) {}
  FormatArg(long double AV) : FValeur(static_cast<double>(AV)) {}
  FormatArg(float AV) : FValeur(static_cast<double>(AV)) {}
  FormatArg(StringView AV) : FValeur(AV) {}
  FormatArg(const String& AV) : FValeur(StringView(AV)) {}
  FormatArg(const char16_t* AV) : FValeur(AV ? StringView(AV) : StringView()) {}
  FormatArg(char16_t AV) : FValeur(StringView(&FCar, 1)), FCar(AV) {}
  FormatArg(const void* AV) : FValeur(AV) {}

  using Valeur = std::variant<int64_t, double, StringView, const void*>;
  const Valeur& Lire() const { return FValeur; }
  bool NonSigne() const { return FNonSigne; }
  // Size in bytes of the integer given (8 for anything else).
  int Octets() const { return FOctets; }

  FormatArg(const FormatArg& AO) : FValeur(AO.FValeur), FNonSigne(AO.FNonSigne), FOctets(AO.FOctets), FCar(AO.FCar) {
    if (std::holds_alternative<StringView>(AO.FValeur) && std::get<StringView>(AO.FValeur).data() == &AO.FCar)
      FValeur = StringView(&FCar, 1);
  }
  FormatArg& operator=(const FormatArg&) = delete;

private:
  Valeur FValeur;
  bool FNonSigne = false;
  uint8_t FOctets = 8;
  char16_t FCar = 0;
};

// Raises EConvertError (French text) on a bad pattern (a width or precision
// above 65535 included), a missing argument or an argument of the wrong kind.
String Format(StringView APattern, std::initializer_list<FormatArg> AArgs);
String Format(StringView APattern, std::initializer_list<FormatArg> AArgs, const TFormatSettings& ASettings);

String FormatFloat(StringView APattern, double AValue);
String FormatFloat(StringView APattern, double AValue, const TFormatSettings& ASettings);

String IntToStr(int64_t AValue);
String UIntToStr(uint64_t AValue);
// Upper-case hexadecimal, at least `digits` digits. A negative 32-bit value is
// written as its 32-bit pattern (IntToHex(-1, 8) is "FFFFFFFF").
String IntToHex(uint64_t AValue, int ADigits);
template <typename T>
requires(std::is_integral_v<T>&& std::is_signed_v<T> && sizeof(T) <= 4) String IntToHex(T AValue, int ADigits) {
  return IntToHex(static_cast<uint64_t>(static_cast<uint32_t>(AValue)), ADigits);
}
String FloatToStr(double AValue);
String FloatToStr(double AValue, const TFormatSettings& ASettings);

// Strict integer parsers: the whole text must be the number: leading spaces,
// an optional sign, then decimal digits or hexadecimal ones after "$", "0x" or
// "x". Trailing spaces are refused (the classic run-time's Val does the same).
// A value out of range is refused; hexadecimal covers the whole bit pattern
// ("$FFFFFFFF" is -1 for StrToInt). StrToInt raises EConvertError.
// Float parsers: the settings' decimal separator only (no thousands
// separator), optional exponent, leading and trailing spaces allowed.
int32_t StrToInt(StringView AS);
int64_t StrToInt64(StringView AS);
// A cardinal, 0 to 4294967295 (what UIntToStr writes of one); raises EConvertError otherwise.
uint32_t StrToUInt32(StringView AS);
bool TryStrToInt(StringView AS, int32_t& AValue);
bool TryStrToInt64(StringView AS, int64_t& AValue);
int32_t StrToIntDef(StringView AS, int32_t ADefaut);
int64_t StrToInt64Def(StringView AS, int64_t ADefaut);
double StrToFloat(StringView AS);
double StrToFloat(StringView AS, const TFormatSettings& ASettings);
bool TryStrToFloat(StringView AS, double& AValue);
bool TryStrToFloat(StringView AS, double& AValue, const TFormatSettings& ASettings);

}  // namespace orv
