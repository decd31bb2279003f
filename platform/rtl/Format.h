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
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>)
  FormatArg(T v)
      : FValeur(static_cast<int64_t>(v)), FNonSigne(std::is_unsigned_v<T>), FOctets(sizeof(T)) {}
  FormatArg(bool v) : FValeur(static_cast<int64_t>(v)) {}
  FormatArg(double v) : FValeur(v) {}
  FormatArg(long double v) : FValeur(static_cast<double>(v)) {}
  FormatArg(float v) : FValeur(static_cast<double>(v)) {}
  FormatArg(StringView v) : FValeur(v) {}
  FormatArg(const String& v) : FValeur(StringView(v)) {}
  FormatArg(const char16_t* v) : FValeur(v ? StringView(v) : StringView()) {}
  FormatArg(char16_t v) : FValeur(StringView(&FCar, 1)), FCar(v) {}
  FormatArg(const void* v) : FValeur(v) {}

  using Valeur = std::variant<int64_t, double, StringView, const void*>;
  const Valeur& Lire() const { return FValeur; }
  bool NonSigne() const { return FNonSigne; }
  // Size in bytes of the integer given (8 for anything else).
  int Octets() const { return FOctets; }

  FormatArg(const FormatArg& o)
      : FValeur(o.FValeur), FNonSigne(o.FNonSigne), FOctets(o.FOctets), FCar(o.FCar) {
    if (std::holds_alternative<StringView>(o.FValeur) &&
        std::get<StringView>(o.FValeur).data() == &o.FCar)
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
String Format(StringView pattern, std::initializer_list<FormatArg> args);
String Format(StringView pattern, std::initializer_list<FormatArg> args,
              const TFormatSettings& settings);

String FormatFloat(StringView pattern, double value);
String FormatFloat(StringView pattern, double value, const TFormatSettings& settings);

String IntToStr(int64_t value);
String UIntToStr(uint64_t value);
// Upper-case hexadecimal, at least `digits` digits. A negative 32-bit value is
// written as its 32-bit pattern (IntToHex(-1, 8) is "FFFFFFFF").
String IntToHex(uint64_t value, int digits);
template <typename T>
  requires(std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) <= 4)
String IntToHex(T value, int digits) {
  return IntToHex(static_cast<uint64_t>(static_cast<uint32_t>(value)), digits);
}
String FloatToStr(double value);
String FloatToStr(double value, const TFormatSettings& settings);

// Strict integer parsers: the whole text must be the number: leading spaces,
// an optional sign, then decimal digits or hexadecimal ones after "$", "0x" or
// "x". Trailing spaces are refused (the classic run-time's Val does the same).
// A value out of range is refused; hexadecimal covers the whole bit pattern
// ("$FFFFFFFF" is -1 for StrToInt). StrToInt raises EConvertError.
// Float parsers: the settings' decimal separator only (no thousands
// separator), optional exponent, leading and trailing spaces allowed.
int32_t StrToInt(StringView s);
int64_t StrToInt64(StringView s);
bool TryStrToInt(StringView s, int32_t& value);
bool TryStrToInt64(StringView s, int64_t& value);
int32_t StrToIntDef(StringView s, int32_t defaut);
int64_t StrToInt64Def(StringView s, int64_t defaut);
double StrToFloat(StringView s);
double StrToFloat(StringView s, const TFormatSettings& settings);
bool TryStrToFloat(StringView s, double& value);
bool TryStrToFloat(StringView s, double& value, const TFormatSettings& settings);

}  // namespace orv
