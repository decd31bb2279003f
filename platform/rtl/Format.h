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
class FormatArg {
public:
  template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>)
  FormatArg(T v) : FValeur(static_cast<int64_t>(v)), FNonSigne(std::is_unsigned_v<T>) {}
  FormatArg(bool v) : FValeur(static_cast<int64_t>(v)) {}
  FormatArg(double v) : FValeur(v) {}
  FormatArg(long double v) : FValeur(static_cast<double>(v)) {}
  FormatArg(float v) : FValeur(static_cast<double>(v)) {}
  FormatArg(StringView v) : FValeur(v) {}
  FormatArg(const String& v) : FValeur(StringView(v)) {}
  FormatArg(const char16_t* v) : FValeur(StringView(v)) {}
  FormatArg(char16_t v) : FValeur(StringView(&FCar, 1)), FCar(v) {}
  FormatArg(const void* v) : FValeur(v) {}

  using Valeur = std::variant<int64_t, double, StringView, const void*>;
  const Valeur& Lire() const { return FValeur; }
  bool NonSigne() const { return FNonSigne; }

  FormatArg(const FormatArg& o) : FValeur(o.FValeur), FNonSigne(o.FNonSigne), FCar(o.FCar) {
    if (std::holds_alternative<StringView>(o.FValeur) &&
        std::get<StringView>(o.FValeur).data() == &o.FCar)
      FValeur = StringView(&FCar, 1);
  }
  FormatArg& operator=(const FormatArg&) = delete;

private:
  Valeur FValeur;
  bool FNonSigne = false;
  char16_t FCar = 0;
};

// Raises EConvertError (French text) on a bad pattern, a missing argument or
// an argument of the wrong kind.
String Format(StringView pattern, std::initializer_list<FormatArg> args);
String Format(StringView pattern, std::initializer_list<FormatArg> args,
              const TFormatSettings& settings);

String FormatFloat(StringView pattern, double value);
String FormatFloat(StringView pattern, double value, const TFormatSettings& settings);

String IntToStr(int64_t value);
String UIntToStr(uint64_t value);
String IntToHex(uint64_t value, int digits);
String FloatToStr(double value);
String FloatToStr(double value, const TFormatSettings& settings);

// Strict parsers: the whole text must be a number (leading/trailing blanks
// allowed, "$" hexadecimal accepted); StrToInt raises EConvertError.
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
