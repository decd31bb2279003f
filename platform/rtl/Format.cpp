/*
 * Formats values through "%" patterns and parses integers and floats out of text, without
 * consulting the C locale. Format hands its pattern to a single-use Formateur, which walks it
 * once, copies literal text and converts one argument per specifier. The parsers rest on
 * LireEntier and LireFlottant, which return false on bad input and write their result only on
 * success. The public functions wrap them to throw EConvertError, return a default or report a
 * bool. Overloads without settings use TFormatSettings::Francais().
 */
#include "platform/rtl/Format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatFloat.h"

namespace orv {

namespace {

// The largest width or precision a pattern may ask for.
constexpr int kLargeurMaximale = 65535;

// 24 characters are enough: the largest 64-bit value has 20 decimal digits.
String Decimal(uint64_t AValeur) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, AValeur);
  return String(buf, r.ptr);
}

// Pads with zeros up to AChiffresMin and never truncates; a minimum of -1, meaning no precision,
// adds nothing. to_chars yields lowercase letters, so they are raised one by one: 255 with a
// minimum of 4 gives "00FF".
String Hexadecimal(uint64_t AValeur, int AChiffresMin) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, AValeur, 16);
  String s;
  const int n = static_cast<int>(r.ptr - buf);
  if (AChiffresMin > n) s.append(static_cast<size_t>(AChiffresMin - n), u'0');
  for (const char* p = buf; p < r.ptr; ++p)
    s += (*p >= 'a' && *p <= 'f') ? char16_t(*p - 'a' + 'A') : char16_t(*p);
  return s;
}

// ---------------------------------------------------------------------------
// Format

class Formateur {
public:
  // Keeps only references to the pattern, arguments and settings, so all three must outlive the
  // object. Format satisfies this by using a temporary within one expression.
  Formateur(StringView AMotif, std::initializer_list<FormatArg> AArgs, const TFormatSettings& AFs)
      : FMotif(AMotif), FArgs(AArgs.begin()), FNbArgs(static_cast<int>(AArgs.size())), FFs(AFs) {}

  // Good for one call only, since the output is moved out at the end.
  String Executer() {
    while (FPos < FMotif.size()) {
      const size_t pourcent = FMotif.find(u'%', FPos);
      if (pourcent == StringView::npos) {
        FSortie.append(FMotif.substr(FPos));
        break;
      }
      FSortie.append(FMotif.substr(FPos, pourcent - FPos));
      FPos = pourcent + 1;
      // A pattern that ends in a lone "%" goes on to LireSpecificateur, where the '\0' from
      // Courant matches no type and raises the error.
      if (Courant() == u'%') {
        FSortie += u'%';
        ++FPos;
      } else {
        LireSpecificateur();
      }
    }
    return std::move(FSortie);
  }

private:
  // "%" [index ":"] ["-"] [width] ["." prec] type; index, width and precision
  // may be "*", taken from the arguments. An explicit index also moves the
  // position of the conversions that follow.
  void LireSpecificateur() {
    // A leading number may be an index or a width, and only the ":" after it tells which. In
    // "%1:8d" the 1 becomes the index and 8 is read afterwards as the width; in "%8d" the 8 is
    // kept as the width.
    std::optional<int> nombre = Nombre();
    if (nombre && Courant() == u':') {
      // Argument checks only the upper bound, so a negative index, possible through "*", has to be
      // stopped here.
      if (*nombre < 0) ArgumentManquant();
      FIndex = *nombre;
      ++FPos;
      nombre.reset();
    }
    bool gauche = false;
    // "-" is accepted only before the width. In "%8-d" the "-" is taken for the type and refused.
    if (!nombre && Courant() == u'-') {
      gauche = true;
      ++FPos;
    }
    if (!nombre) nombre = Nombre();
    // A negative width given by "*" counts as 0; it does not mean left alignment.
    const int largeur = Borne(std::max(nombre.value_or(0), 0));
    int precision = -1;  // none
    if (Courant() == u'.') {
      ++FPos;
      // "%.d" means precision 0. A negative value from "*" passes through, and the conversions
      // treat it as no precision.
      precision = Borne(Nombre().value_or(0));
    }
    const char16_t type = Courant();
    ++FPos;
    // Arguments are consumed in pattern order, so any "*" values come before the converted one:
    // "%*.*f" takes the width, then the precision, then the number.
    String texte = Conversion(type, precision);
    const size_t manque = texte.size() < static_cast<size_t>(largeur) ? largeur - texte.size() : 0;
    if (!gauche) FSortie.append(manque, u' ');
    FSortie += texte;
    if (gauche) FSortie.append(manque, u' ');
  }

  // Returns '\0' past the end, so callers can look ahead without testing the length.
  char16_t Courant() const { return FPos < FMotif.size() ? FMotif[FPos] : u'\0'; }

  // Patterns come from translations and settings too: a width or precision
  // beyond any text shown is a malformed pattern, not a request for gigabytes.
  int Borne(int AValeur) const {
    if (AValeur > kLargeurMaximale) Incorrect();
    return AValeur;
  }

  // Digits or "*"; none gives nullopt. A value given by "*" may be negative.
  std::optional<int> Nombre() {
    if (Courant() == u'*') {
      ++FPos;
      const FormatArg& arg = Argument();
      const int64_t* v = std::get_if<int64_t>(&arg.Lire());
      if (!v || *v > INT_MAX || *v < INT_MIN) Incorrect();
      return static_cast<int>(*v);
    }
    if (Courant() < u'0' || Courant() > u'9') return std::nullopt;
    int64_t n = 0;
    while (Courant() >= u'0' && Courant() <= u'9') {
      n = n * 10 + (Courant() - u'0');
      // Checked after each digit, so n stays far below the int64_t limit however long the run of
      // digits is.
      if (n > INT_MAX) Incorrect();
      ++FPos;
    }
    return static_cast<int>(n);
  }

  // Hands out the current argument and advances. After an explicit index the sequence continues
  // from there: "%1:s %s" uses arguments 1 and 2.
  const FormatArg& Argument() {
    if (FIndex >= FNbArgs) ArgumentManquant();
    return FArgs[FIndex++];
  }

  // The argument's type must match the letter exactly: an integer given to "%f" or a float given
  // to "%d" raises EConvertError, with no implicit conversion.
  String Conversion(char16_t AType, int APrecision) {
    switch (AType) {
      case u'd':
      case u'D': return Entier(Argument(), APrecision, false);
      case u'u':
      case u'U': return Entier(Argument(), APrecision, true);
      case u'x':
      case u'X': return Hexadecimal(BitsEntier(Argument()), APrecision);
      case u'e':
      // "%e" and "%g" pass the pattern's precision as FloatToStrF's third argument, whereas "%f",
      // "%n" and "%m" pass it as the fourth and fix the third at 18.
      case u'E': return FloatToStrF(Flottant(), ffExponent, APrecision < 0 ? 15 : APrecision, 3, FFs);
      case u'f':
      case u'F': return FloatToStrF(Flottant(), ffFixed, 18, APrecision < 0 ? 2 : APrecision, FFs);
      case u'g':
      case u'G': return FloatToStrF(Flottant(), ffGeneral, APrecision < 0 ? 15 : APrecision, 3, FFs);
      case u'n':
      case u'N': return FloatToStrF(Flottant(), ffNumber, 18, APrecision < 0 ? 2 : APrecision, FFs);
      case u'm': case u'M':
        return FloatToStrF(Flottant(), ffCurrency, 18, APrecision < 0 ? FFs.CurrencyDecimals : APrecision, FFs);
      case u'p': case u'P': {
        const auto* p = std::get_if<const void*>(&Argument().Lire());
        if (!p) Incorrect();
        // Pads to the full pointer width, 16 digits on a 64-bit platform; the pattern's precision
        // is ignored.
        return Hexadecimal(reinterpret_cast<uintptr_t>(*p), 2 * sizeof(void*));
      }
      case u's': case u'S': {
        const auto* s = std::get_if<StringView>(&Argument().Lire());
        if (!s) Incorrect();
        // For strings the precision is a maximum length, so "%.3s" keeps the first three
        // characters and a shorter string is left whole.
        return String(APrecision >= 0 ? s->substr(0, static_cast<size_t>(APrecision)) : *s);
      }
      default:
        Incorrect();
    }
  }

  String Entier(const FormatArg& AArg, int APrecision, bool ANonSigne) {
    const int64_t* v = std::get_if<int64_t>(&AArg.Lire());
    if (!v) Incorrect();
    String s;
    uint64_t absolu;
    // Unsigned arguments, and negative ones under "%u", print their bit pattern: -1 held in 4
    // bytes gives 4294967295.
    if (AArg.NonSigne() || (ANonSigne && *v < 0)) {
      absolu = BitsEntier(AArg);
    } else {
      if (*v < 0) s += u'-';
      // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has
      // no signed counterpart.
      absolu = *v < 0 ? 0 - static_cast<uint64_t>(*v) : static_cast<uint64_t>(*v);
    }
    String chiffres = Decimal(absolu);
    // The sign is already in s, so the zeros fall between it and the digits and do not count it:
    // "%.5d" with -42 gives "-00042".
    if (APrecision > static_cast<int>(chiffres.size()))
      s.append(static_cast<size_t>(APrecision) - chiffres.size(), u'0');
    return s + chiffres;
  }

  // The integer's bit pattern at the width it was given with.
  uint64_t BitsEntier(const FormatArg& AArg) {
    const int64_t* v = std::get_if<int64_t>(&AArg.Lire());
    if (!v) Incorrect();
    const uint64_t bits = static_cast<uint64_t>(*v);
    // The mask drops the sign extension of narrower integers. Eight bytes are kept apart because
    // shifting a 64-bit value by 64 is undefined.
    return AArg.Octets() < 8 ? bits & ((uint64_t{1} << (8 * AArg.Octets())) - 1) : bits;
  }

  double Flottant() {
    const double* v = std::get_if<double>(&Argument().Lire());
    if (!v) Incorrect();
    return *v;
  }

  [[noreturn]] void Incorrect() const {
    throw EConvertError(u"Format '" + String(FMotif) + u"' incorrect ou incompatible avec l'argument");
  }
  [[noreturn]] void ArgumentManquant() const {
    throw EConvertError(u"Aucun argument pour le format '" + String(FMotif) + u"'");
  }

  StringView FMotif;
  const FormatArg* FArgs;
  int FNbArgs;
  const TFormatSettings& FFs;
  String FSortie;
  size_t FPos = 0;
  int FIndex = 0;
};

// ---------------------------------------------------------------------------
// Integer parsing, as the classic run-time's Val: leading spaces, a sign,
// then decimal digits, or hexadecimal ones after "$", "x" or "0x".

bool LireEntier(StringView AS, int ABits, int64_t& AResultat) {
  // ABits, 32 or 64 for the callers here, sets the accepted range. Trailing spaces are refused,
  // unlike in LireFlottant.
  size_t i = 0;
  while (i < AS.size() && AS[i] == u' ') ++i;
  bool negatif = false;
  if (i < AS.size() && (AS[i] == u'-' || AS[i] == u'+')) negatif = AS[i++] == u'-';
  if (i >= AS.size()) return false;

  // The 64-bit case is separate because a shift by 64 is undefined.
  const uint64_t maxNonSigne = ABits == 64 ? UINT64_MAX : (uint64_t{1} << ABits) - 1;
  bool hexa = false;
  if (AS[i] == u'$' || AS[i] == u'x' || AS[i] == u'X') {
    hexa = true;
    ++i;
  } else if (AS[i] == u'0' && i + 1 < AS.size() && (AS[i + 1] == u'x' || AS[i + 1] == u'X')) {
    hexa = true;
    i += 2;
  }
  if (i >= AS.size()) return false;

  uint64_t valeur = 0;
  if (hexa) {
    for (; i < AS.size(); ++i) {
      const char16_t c = AS[i];
      int chiffre;
      if (c >= u'0' && c <= u'9') chiffre = c - u'0';
      else if (c >= u'A' && c <= u'F') chiffre = c - u'A' + 10;
      else if (c >= u'a' && c <= u'f') chiffre = c - u'a' + 10;
      else return false;
      // Tests before shifting that the top four bits are still free, so leading zeros are
      // harmless. With 32 bits, "$1FFFFFFFF" is refused at its ninth digit, when valeur is
      // 0x1FFFFFFF.
      if (valeur > (maxNonSigne >> 4)) return false;
      valeur = valeur << 4 | static_cast<uint64_t>(chiffre);
    }
    // The digits give the bit pattern; a sign negates the value it stands for.
    if (ABits < 64 && (valeur >> (ABits - 1)) & 1) valeur |= ~maxNonSigne;
    // Applied after the sign extension: with 32 bits "$FFFFFFFF" is -1, so "-$FFFFFFFF" gives 1.
    if (negatif) valeur = 0 - valeur;
    AResultat = static_cast<int64_t>(valeur);
    return true;
  }

  // The negative side reaches one further: with 32 bits the limit is 2147483648 after "-" and
  // 2147483647 otherwise.
  const uint64_t limite = (uint64_t{1} << (ABits - 1)) - (negatif ? 0 : 1);
  for (; i < AS.size(); ++i) {
    const char16_t c = AS[i];
    if (c < u'0' || c > u'9') return false;
    const uint64_t chiffre = c - u'0';
    // Rearranged so that nothing overflows. With limit 2147483647 and valeur 214748364, a next
    // digit 7 passes, while 8 compares against 214748363 and is refused.
    if (valeur > (limite - chiffre) / 10) return false;
    valeur = valeur * 10 + chiffre;
  }
  AResultat = negatif ? static_cast<int64_t>(0 - valeur) : static_cast<int64_t>(valeur);
  return true;
}

[[noreturn]] void EntierIncorrect(StringView AS) {
  throw EConvertError(u"'" + String(AS) + u"' n'est pas une valeur entière correcte");
}

// ---------------------------------------------------------------------------
// Float parsing: spaces, sign, digits with the settings' decimal separator,
// an optional exponent, spaces. The digits are handed to from_chars, which
// reads them exactly and never looks at the C locale.

bool LireFlottant(StringView AS, const TFormatSettings& AFs, double& AResultat) {
  // Rebuilds the number in plain ASCII with "." as its separator, so a "." in the input is refused
  // unless it is the settings' own separator. Thousands separators are not accepted.
  size_t i = 0;
  const size_t n = AS.size();
  auto chiffre = [&](size_t AK) { return AK < n && AS[AK] >= u'0' && AS[AK] <= u'9'; };
  while (i < n && AS[i] == u' ') ++i;
  std::string ascii;
  if (i < n && (AS[i] == u'-' || AS[i] == u'+')) ascii += static_cast<char>(AS[i++]);
  int nbChiffres = 0;
  int premierSignificatif = -1;  // position of the first non-zero digit relative to the point
  int avantPoint = 0;
  for (; chiffre(i); ++i, ++nbChiffres, ++avantPoint) {
    if (premierSignificatif < 0 && AS[i] != u'0') premierSignificatif = avantPoint;
    ascii += static_cast<char>(AS[i]);
  }
  if (i < n && AS[i] == AFs.DecimalSeparator) {
    ascii += '.';
    ++i;
    for (int apres = 0; chiffre(i); ++i, ++nbChiffres, ++apres) {
      if (premierSignificatif < 0 && AS[i] != u'0') premierSignificatif = avantPoint - 1 - apres;
      ascii += static_cast<char>(AS[i]);
    }
  }
  // Digits on one side of the separator are enough, but a lone sign or separator is not a number.
  if (nbChiffres == 0) return false;
  int64_t exposant = 0;
  if (i < n && (AS[i] == u'E' || AS[i] == u'e')) {
    ascii += 'e';
    ++i;
    bool negatif = false;
    if (i < n && (AS[i] == u'-' || AS[i] == u'+')) {
      negatif = AS[i] == u'-';
      ascii += static_cast<char>(AS[i++]);
    }
    // Once an "E" is present it needs at least one digit, so "1E" is refused rather than read as
    // 1.
    if (!chiffre(i)) return false;
    for (; chiffre(i); ++i) {
      ascii += static_cast<char>(AS[i]);
      // The cap keeps a very long exponent from overflowing; from_chars still receives all its
      // digits.
      exposant = std::min<int64_t>(exposant * 10 + (AS[i] - u'0'), 1'000'000'000);
    }
    if (negatif) exposant = -exposant;
  }
  while (i < n && AS[i] == u' ') ++i;
  if (i != n) return false;

  // from_chars accepts a leading "-" but not a "+", so the latter is skipped.
  const char* debut = ascii.data() + (ascii[0] == '+');
  double v = 0;
  auto r = std::from_chars(debut, ascii.data() + ascii.size(), v);
  if (r.ptr != ascii.data() + ascii.size()) return false;
  // from_chars gives this same error for both extremes, and the exponent tells them apart: "1E400"
  // is refused, while "1E-400" becomes zero and keeps its sign.
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to be told from zero is zero; too large is refused.
    if (premierSignificatif + exposant >= 0) return false;
    v = ascii[0] == '-' ? -0.0 : 0.0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  AResultat = v;
  return true;
}

}  // namespace

String Format(StringView APattern, std::initializer_list<FormatArg> AArgs) {
  return Format(APattern, AArgs, TFormatSettings::Francais());
}

String Format(StringView APattern, std::initializer_list<FormatArg> AArgs, const TFormatSettings& ASettings) {
  return Formateur(APattern, AArgs, ASettings).Executer();
}

String IntToStr(int64_t AValue) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, AValue);
  return String(buf, r.ptr);
}

String UIntToStr(uint64_t AValue) { return Decimal(AValue); }

String IntToHex(uint64_t AValue, int ADigits) { return Hexadecimal(AValue, ADigits); }

bool TryStrToInt64(StringView AS, int64_t& AValue) { return LireEntier(AS, 64, AValue); }

bool TryStrToInt(StringView AS, int32_t& AValue) {
  int64_t v;
  // Parsing at 32 bits, rather than narrowing a 64-bit result, is what makes "$FFFFFFFF" read as
  // -1 and "2147483648" fail.
  if (!LireEntier(AS, 32, v)) return false;
  AValue = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(StringView AS) {
  int32_t v;
  // v is left unset on failure, but EntierIncorrect never returns, so it is not read.
  if (!TryStrToInt(AS, v)) EntierIncorrect(AS);
  return v;
}

int64_t StrToInt64(StringView AS) {
  int64_t v;
  if (!TryStrToInt64(AS, v)) EntierIncorrect(AS);
  return v;
}

uint32_t StrToUInt32(StringView AS) {
  int64_t v;
  // Going through 64 bits lets both "4294967295" and "$FFFFFFFF" give the full unsigned range;
  // negative values are refused rather than wrapped.
  if (!TryStrToInt64(AS, v) || v < 0 || v > int64_t{UINT32_MAX}) EntierIncorrect(AS);
  return static_cast<uint32_t>(v);
}

int32_t StrToIntDef(StringView AS, int32_t ADefaut) {
  int32_t v;
  // The default covers out-of-range numbers as well as malformed or empty text.
  return TryStrToInt(AS, v) ? v : ADefaut;
}

int64_t StrToInt64Def(StringView AS, int64_t ADefaut) {
  int64_t v;
  return TryStrToInt64(AS, v) ? v : ADefaut;
}

bool TryStrToFloat(StringView AS, double& AValue) { return TryStrToFloat(AS, AValue, TFormatSettings::Francais()); }

bool TryStrToFloat(StringView AS, double& AValue, const TFormatSettings& ASettings) {
  return LireFlottant(AS, ASettings, AValue);
}

double StrToFloat(StringView AS) { return StrToFloat(AS, TFormatSettings::Francais()); }

double StrToFloat(StringView AS, const TFormatSettings& ASettings) {
  double v;
  if (!LireFlottant(AS, ASettings, v))
    throw EConvertError(u"'" + String(AS) + u"' n'est pas une valeur en virgule flottante correcte");
  return v;
}

}  // namespace orv
