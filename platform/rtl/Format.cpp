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

String Decimal(uint64_t valeur) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, valeur);
  return String(buf, r.ptr);
}

String Hexadecimal(uint64_t valeur, int chiffresMin) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, valeur, 16);
  String s;
  const int n = static_cast<int>(r.ptr - buf);
  if (chiffresMin > n) s.append(static_cast<size_t>(chiffresMin - n), u'0');
  for (const char* p = buf; p < r.ptr; ++p)
    s += (*p >= 'a' && *p <= 'f') ? char16_t(*p - 'a' + 'A') : char16_t(*p);
  return s;
}

// ---------------------------------------------------------------------------
// Format

class Formateur {
public:
  Formateur(StringView motif, std::initializer_list<FormatArg> args, const TFormatSettings& fs)
      : FMotif(motif), FArgs(args.begin()), FNbArgs(static_cast<int>(args.size())), FFs(fs) {}

  String Executer() {
    while (FPos < FMotif.size()) {
      const size_t pourcent = FMotif.find(u'%', FPos);
      if (pourcent == StringView::npos) {
        FSortie.append(FMotif.substr(FPos));
        break;
      }
      FSortie.append(FMotif.substr(FPos, pourcent - FPos));
      FPos = pourcent + 1;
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
    std::optional<int> nombre = Nombre();
    if (nombre && Courant() == u':') {
      if (*nombre < 0) ArgumentManquant();
      FIndex = *nombre;
      ++FPos;
      nombre.reset();
    }
    bool gauche = false;
    if (!nombre && Courant() == u'-') {
      gauche = true;
      ++FPos;
    }
    if (!nombre) nombre = Nombre();
    const int largeur = Borne(std::max(nombre.value_or(0), 0));
    int precision = -1;  // none
    if (Courant() == u'.') {
      ++FPos;
      precision = Borne(Nombre().value_or(0));
    }
    const char16_t type = Courant();
    ++FPos;
    String texte = Conversion(type, precision);
    const size_t manque = texte.size() < static_cast<size_t>(largeur) ? largeur - texte.size() : 0;
    if (!gauche) FSortie.append(manque, u' ');
    FSortie += texte;
    if (gauche) FSortie.append(manque, u' ');
  }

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
      if (n > INT_MAX) Incorrect();
      ++FPos;
    }
    return static_cast<int>(n);
  }

  const FormatArg& Argument() {
    if (FIndex >= FNbArgs) ArgumentManquant();
    return FArgs[FIndex++];
  }

  String Conversion(char16_t type, int precision) {
    switch (type) {
      case u'd': case u'D': return Entier(Argument(), precision, false);
      case u'u': case u'U': return Entier(Argument(), precision, true);
      case u'x': case u'X': return Hexadecimal(BitsEntier(Argument()), precision);
      case u'e': case u'E':
        return FloatToStrF(Flottant(), ffExponent, precision < 0 ? 15 : precision, 3, FFs);
      case u'f': case u'F':
        return FloatToStrF(Flottant(), ffFixed, 18, precision < 0 ? 2 : precision, FFs);
      case u'g': case u'G':
        return FloatToStrF(Flottant(), ffGeneral, precision < 0 ? 15 : precision, 3, FFs);
      case u'n': case u'N':
        return FloatToStrF(Flottant(), ffNumber, 18, precision < 0 ? 2 : precision, FFs);
      case u'm': case u'M':
        return FloatToStrF(Flottant(), ffCurrency, 18,
                           precision < 0 ? FFs.CurrencyDecimals : precision, FFs);
      case u'p': case u'P': {
        const auto* p = std::get_if<const void*>(&Argument().Lire());
        if (!p) Incorrect();
        return Hexadecimal(reinterpret_cast<uintptr_t>(*p), 2 * sizeof(void*));
      }
      case u's': case u'S': {
        const auto* s = std::get_if<StringView>(&Argument().Lire());
        if (!s) Incorrect();
        return String(precision >= 0 ? s->substr(0, static_cast<size_t>(precision)) : *s);
      }
      default:
        Incorrect();
    }
  }

  String Entier(const FormatArg& arg, int precision, bool nonSigne) {
    const int64_t* v = std::get_if<int64_t>(&arg.Lire());
    if (!v) Incorrect();
    String s;
    uint64_t absolu;
    if (arg.NonSigne() || (nonSigne && *v < 0)) {
      absolu = BitsEntier(arg);
    } else {
      if (*v < 0) s += u'-';
      absolu = *v < 0 ? 0 - static_cast<uint64_t>(*v) : static_cast<uint64_t>(*v);
    }
    String chiffres = Decimal(absolu);
    if (precision > static_cast<int>(chiffres.size()))
      s.append(static_cast<size_t>(precision) - chiffres.size(), u'0');
    return s + chiffres;
  }

  // The integer's bit pattern at the width it was given with.
  uint64_t BitsEntier(const FormatArg& arg) {
    const int64_t* v = std::get_if<int64_t>(&arg.Lire());
    if (!v) Incorrect();
    const uint64_t bits = static_cast<uint64_t>(*v);
    return arg.Octets() < 8 ? bits & ((uint64_t{1} << (8 * arg.Octets())) - 1) : bits;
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

bool LireEntier(StringView s, int bits, int64_t& resultat) {
  size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool negatif = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negatif = s[i++] == u'-';
  if (i >= s.size()) return false;

  const uint64_t maxNonSigne = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
  bool hexa = false;
  if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
    hexa = true;
    ++i;
  } else if (s[i] == u'0' && i + 1 < s.size() && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hexa = true;
    i += 2;
  }
  if (i >= s.size()) return false;

  uint64_t valeur = 0;
  if (hexa) {
    for (; i < s.size(); ++i) {
      const char16_t c = s[i];
      int chiffre;
      if (c >= u'0' && c <= u'9') chiffre = c - u'0';
      else if (c >= u'A' && c <= u'F') chiffre = c - u'A' + 10;
      else if (c >= u'a' && c <= u'f') chiffre = c - u'a' + 10;
      else return false;
      if (valeur > (maxNonSigne >> 4)) return false;
      valeur = valeur << 4 | static_cast<uint64_t>(chiffre);
    }
    // The digits give the bit pattern; a sign negates the value it stands for.
    if (bits < 64 && (valeur >> (bits - 1)) & 1) valeur |= ~maxNonSigne;
    if (negatif) valeur = 0 - valeur;
    resultat = static_cast<int64_t>(valeur);
    return true;
  }

  const uint64_t limite = (uint64_t{1} << (bits - 1)) - (negatif ? 0 : 1);
  for (; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c < u'0' || c > u'9') return false;
    const uint64_t chiffre = c - u'0';
    if (valeur > (limite - chiffre) / 10) return false;
    valeur = valeur * 10 + chiffre;
  }
  resultat = negatif ? static_cast<int64_t>(0 - valeur) : static_cast<int64_t>(valeur);
  return true;
}

[[noreturn]] void EntierIncorrect(StringView s) {
  throw EConvertError(u"'" + String(s) + u"' n'est pas une valeur entière correcte");
}

// ---------------------------------------------------------------------------
// Float parsing: spaces, sign, digits with the settings' decimal separator,
// an optional exponent, spaces. The digits are handed to from_chars, which
// reads them exactly and never looks at the C locale.

bool LireFlottant(StringView s, const TFormatSettings& fs, double& resultat) {
  size_t i = 0;
  const size_t n = s.size();
  auto chiffre = [&](size_t k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
  while (i < n && s[i] == u' ') ++i;
  std::string ascii;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) ascii += static_cast<char>(s[i++]);
  int nbChiffres = 0;
  int premierSignificatif = -1;  // position of the first non-zero digit relative to the point
  int avantPoint = 0;
  for (; chiffre(i); ++i, ++nbChiffres, ++avantPoint) {
    if (premierSignificatif < 0 && s[i] != u'0') premierSignificatif = avantPoint;
    ascii += static_cast<char>(s[i]);
  }
  if (i < n && s[i] == fs.DecimalSeparator) {
    ascii += '.';
    ++i;
    for (int apres = 0; chiffre(i); ++i, ++nbChiffres, ++apres) {
      if (premierSignificatif < 0 && s[i] != u'0') premierSignificatif = avantPoint - 1 - apres;
      ascii += static_cast<char>(s[i]);
    }
  }
  if (nbChiffres == 0) return false;
  int64_t exposant = 0;
  if (i < n && (s[i] == u'E' || s[i] == u'e')) {
    ascii += 'e';
    ++i;
    bool negatif = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
      negatif = s[i] == u'-';
      ascii += static_cast<char>(s[i++]);
    }
    if (!chiffre(i)) return false;
    for (; chiffre(i); ++i) {
      ascii += static_cast<char>(s[i]);
      exposant = std::min<int64_t>(exposant * 10 + (s[i] - u'0'), 1'000'000'000);
    }
    if (negatif) exposant = -exposant;
  }
  while (i < n && s[i] == u' ') ++i;
  if (i != n) return false;

  const char* debut = ascii.data() + (ascii[0] == '+');
  double v = 0;
  auto r = std::from_chars(debut, ascii.data() + ascii.size(), v);
  if (r.ptr != ascii.data() + ascii.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to be told from zero is zero; too large is refused.
    if (premierSignificatif + exposant >= 0) return false;
    v = ascii[0] == '-' ? -0.0 : 0.0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  resultat = v;
  return true;
}

}  // namespace

String Format(StringView pattern, std::initializer_list<FormatArg> args) {
  return Format(pattern, args, TFormatSettings::Francais());
}

String Format(StringView pattern, std::initializer_list<FormatArg> args,
              const TFormatSettings& settings) {
  return Formateur(pattern, args, settings).Executer();
}

String IntToStr(int64_t value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return String(buf, r.ptr);
}

String UIntToStr(uint64_t value) { return Decimal(value); }

String IntToHex(uint64_t value, int digits) { return Hexadecimal(value, digits); }

bool TryStrToInt64(StringView s, int64_t& value) { return LireEntier(s, 64, value); }

bool TryStrToInt(StringView s, int32_t& value) {
  int64_t v;
  if (!LireEntier(s, 32, v)) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(StringView s) {
  int32_t v;
  if (!TryStrToInt(s, v)) EntierIncorrect(s);
  return v;
}

int64_t StrToInt64(StringView s) {
  int64_t v;
  if (!TryStrToInt64(s, v)) EntierIncorrect(s);
  return v;
}

int32_t StrToIntDef(StringView s, int32_t defaut) {
  int32_t v;
  return TryStrToInt(s, v) ? v : defaut;
}

int64_t StrToInt64Def(StringView s, int64_t defaut) {
  int64_t v;
  return TryStrToInt64(s, v) ? v : defaut;
}

bool TryStrToFloat(StringView s, double& value) {
  return TryStrToFloat(s, value, TFormatSettings::Francais());
}

bool TryStrToFloat(StringView s, double& value, const TFormatSettings& settings) {
  return LireFlottant(s, settings, value);
}

double StrToFloat(StringView s) { return StrToFloat(s, TFormatSettings::Francais()); }

double StrToFloat(StringView s, const TFormatSettings& settings) {
  double v;
  if (!LireFlottant(s, settings, v))
    throw EConvertError(u"'" + String(s) + u"' n'est pas une valeur en virgule flottante correcte");
  return v;
}

}  // namespace orv
