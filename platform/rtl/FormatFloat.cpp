#include "platform/rtl/FormatFloat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr int kChiffresDouble = 15;  // significant digits a double shows
constexpr int kChiffresMax = 17;     // digits that still tell doubles apart
constexpr int kEntiersMaxFixe = 18;  // beyond, fixed forms fall back to general
constexpr char16_t kEspaceInsecable = u'\u00A0';

// A finite value as decimal digits: |value| = 0.C[0]C[1]...C[N-1] x 10^Exposant,
// no trailing zero; zero has N = 0.
struct Chiffres {
  char C[kChiffresMax + 2] = {};
  int N = 0;
  int Exposant = 0;
  bool Negatif = false;

  bool Zero() const { return N == 0; }
  // Digit at position i (0 = first significant); '0' outside.
  char16_t A(int i) const { return (i >= 0 && i < N) ? char16_t(C[i]) : u'0'; }
};

void SupprimerZerosFinaux(Chiffres& d) {
  while (d.N > 0 && d.C[d.N - 1] == '0') --d.N;
  if (d.N == 0) d.Exposant = 0;
}

Chiffres Decomposer(double v, int significatifs) {
  Chiffres d;
  d.Negatif = std::signbit(v);
  v = std::fabs(v);
  if (v == 0) return d;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific,
                         significatifs - 1);
  // buf holds "d[.ddd]e[+-]xx".
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') d.C[d.N++] = *p;
  int exposant = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exposant);
  d.Exposant = exposant + 1;
  SupprimerZerosFinaux(d);
  return d;
}

// Keeps the first `garder` digits, rounding half away from zero.
void Arrondir(Chiffres& d, int garder) {
  if (garder >= d.N) return;
  if (garder < 0) {
    d.N = 0;
    d.Exposant = 0;
    return;
  }
  const bool hausse = d.C[garder] >= '5';
  d.N = garder;
  if (hausse) {
    int i = d.N - 1;
    while (i >= 0 && d.C[i] == '9') d.C[i--] = '0';
    if (i >= 0) {
      ++d.C[i];
    } else {
      d.C[0] = '1';
      d.N = 1;
      ++d.Exposant;
    }
  }
  SupprimerZerosFinaux(d);
}

// The value reduced to 15 significant digits, then rounded to `significatifs`
// (asking for more than 15 gives up to 17 real digits).
Chiffres ChiffresSignificatifs(double v, int significatifs) {
  Chiffres d = Decomposer(v, std::clamp(significatifs, kChiffresDouble, kChiffresMax));
  if (significatifs < kChiffresDouble) Arrondir(d, std::max(significatifs, 1));
  return d;
}

Chiffres ChiffresDecimales(double v, int decimales) {
  Chiffres d = Decomposer(v, kChiffresDouble);
  Arrondir(d, d.Exposant + decimales);
  return d;
}

void AjouterEntier(String& s, int64_t valeur, int largeurMin) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, valeur < 0 ? -valeur : valeur);
  if (valeur < 0) s += u'-';
  for (int n = static_cast<int>(r.ptr - buf); n < largeurMin; ++n) s += u'0';
  s.append(buf, r.ptr);
}

void AjouterExposant(String& s, char16_t lettre, int exposant, bool signePlus, int chiffresMin) {
  s += lettre;
  if (exposant >= 0 && signePlus) s += u'+';
  if (exposant < 0) s += u'-';
  AjouterEntier(s, std::abs(exposant), chiffresMin);
}

// Integer part (with groups when `milliers` is not 0), then `decimales` digits.
void AjouterFixe(String& s, const Chiffres& d, int decimales, char16_t milliers,
                 char16_t separateur) {
  const int entiers = std::max(d.Exposant, 0);
  if (entiers == 0) s += u'0';
  for (int i = 0; i < entiers; ++i) {
    s += d.A(i);
    const int puissance = entiers - 1 - i;
    if (milliers && puissance > 0 && puissance % 3 == 0) s += milliers;
  }
  if (decimales > 0) {
    s += separateur;
    for (int j = 0; j < decimales; ++j) s += d.A(d.Exposant + j);
  }
}

void AjouterScientifique(String& s, const Chiffres& d, int chiffres, bool signePlus,
                         int chiffresExposant, char16_t separateur) {
  s += d.Zero() ? u'0' : d.A(0);
  if (chiffres > 1) {
    s += separateur;
    for (int i = 1; i < chiffres; ++i) s += d.A(i);
  }
  AjouterExposant(s, u'E', d.Zero() ? 0 : d.Exposant - 1, signePlus, chiffresExposant);
}

String Special(double v) {
  if (std::isnan(v)) return u"NAN";
  return v < 0 ? u"-INF" : u"INF";
}

String Generale(double v, int precision, int chiffresExposant, const TFormatSettings& fs) {
  const Chiffres d = ChiffresSignificatifs(v, precision);
  String s;
  if (d.Zero()) return u"0";
  if (d.Negatif) s += u'-';
  if (d.Exposant > precision || d.Exposant < -4) {
    AjouterScientifique(s, d, d.N, false, chiffresExposant, fs.DecimalSeparator);
  } else if (d.Exposant <= 0) {
    s += u'0';
    s += fs.DecimalSeparator;
    s.append(static_cast<size_t>(-d.Exposant), u'0');
    s.append(d.C, d.C + d.N);
  } else {
    for (int i = 0; i < d.Exposant; ++i) s += d.A(i);
    if (d.N > d.Exposant) {
      s += fs.DecimalSeparator;
      s.append(d.C + d.Exposant, d.C + d.N);
    }
  }
  return s;
}

}  // namespace

String FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& fs) {
  if (!std::isfinite(value)) return Special(value);
  precision = std::clamp(precision, 1, kEntiersMaxFixe);
  switch (format) {
    case ffGeneral:
      return Generale(value, precision, std::clamp(digits, 0, 4), fs);
    case ffExponent: {
      const Chiffres d = ChiffresSignificatifs(value, precision);
      String s;
      if (d.Negatif && !d.Zero()) s += u'-';
      AjouterScientifique(s, d, precision, true, std::clamp(digits, 0, 4), fs.DecimalSeparator);
      return s;
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency:
      break;
  }
  digits = std::clamp(digits, 0, 18);
  const Chiffres d = ChiffresDecimales(value, digits);
  if (d.Exposant > precision) return Generale(value, std::min(precision, kChiffresDouble), 0, fs);
  String s;
  const bool negatif = d.Negatif && !d.Zero();
  if (negatif) s += u'-';
  AjouterFixe(s, d, digits, format == ffFixed ? u'\0' : fs.ThousandSeparator, fs.DecimalSeparator);
  if (format == ffCurrency) {
    // The symbol follows the amount, held to it by a non-breaking space.
    s += kEspaceInsecable;
    s += fs.CurrencyString;
  }
  return s;
}

String FloatToStr(double value) { return FloatToStr(value, TFormatSettings::Francais()); }

String FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, ffGeneral, kChiffresDouble, 0, settings);
}

// ---------------------------------------------------------------------------
// FormatFloat: "0" forces a digit, "#" shows it when significant, "." places
// the decimal separator, "," asks for thousands groups, "E+00"/"E-00" switch to
// scientific form, 'text' and "text" are literals, ";" separates the sections
// for positive, negative and zero values. A value whose section is empty (or
// missing, with an empty first section) is shown as FloatToStr shows it.

namespace {

// What a section asks for, found by a first pass over it.
struct Section {
  StringView Texte;
  int Entiers = 0;           // digit placeholders before the point
  int PremierZero = -1;      // first "0" among them, -1 when none
  int Decimales = 0;         // digit placeholders after the point
  int DecimalesForcees = 0;  // up to the last "0" after the point
  bool Milliers = false;
  bool Scientifique = false;
};

bool EstGuillemet(char16_t c) { return c == u'\'' || c == u'"'; }

bool EstExposant(StringView t, size_t i) {
  return (t[i] == u'E' || t[i] == u'e') && i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-');
}

// Zeros after "E+" (at most four): the minimum number of exponent digits.
int ZerosExposant(StringView t, size_t debut) {
  int n = 0;
  while (debut + n < t.size() && t[debut + n] == u'0' && n < 4) ++n;
  return n;
}

std::vector<StringView> Sections(StringView motif) {
  std::vector<StringView> sections;
  size_t debut = 0;
  char16_t guillemet = 0;
  for (size_t i = 0; i < motif.size(); ++i) {
    const char16_t c = motif[i];
    if (guillemet) {
      if (c == guillemet) guillemet = 0;
    } else if (EstGuillemet(c)) {
      guillemet = c;
    } else if (c == u';') {
      sections.push_back(motif.substr(debut, i - debut));
      debut = i + 1;
    }
  }
  sections.push_back(motif.substr(debut));
  return sections;
}

Section AnalyserSection(StringView texte) {
  Section a;
  a.Texte = texte;
  bool point = false;
  for (size_t i = 0; i < texte.size(); ++i) {
    const char16_t c = texte[i];
    if (EstGuillemet(c)) {
      const size_t fin = texte.find(c, i + 1);
      i = fin == StringView::npos ? texte.size() : fin;
    } else if (c == u'0' || c == u'#') {
      if (!point) {
        ++a.Entiers;
        if (c == u'0' && a.PremierZero < 0) a.PremierZero = a.Entiers - 1;
      } else {
        ++a.Decimales;
        if (c == u'0') a.DecimalesForcees = a.Decimales;
      }
    } else if (c == u'.') {
      point = true;
    } else if (c == u',') {
      a.Milliers = true;
    } else if (EstExposant(texte, i)) {
      a.Scientifique = true;
      break;  // what follows the exponent is literal text
    }
  }
  return a;
}

class RenduSection {
public:
  RenduSection(const Section& a, const Chiffres& d, bool signe, const TFormatSettings& fs)
      : FA(a), FD(d), FFs(fs) {
    if (signe) FSortie += u'-';
    if (a.Scientifique) {
      FExposant = d.Zero() ? 0 : d.Exposant - a.Entiers;
      if (!d.Zero()) FD.Exposant = a.Entiers;
    }
    for (int i = 0; i < FD.Exposant; ++i) FEntier += FD.A(i);
    FDecimales = a.Decimales;
    while (FDecimales > a.DecimalesForcees && FD.A(FD.Exposant + FDecimales - 1) == u'0')
      --FDecimales;
  }

  String Rendre() {
    const StringView t = FA.Texte;
    for (size_t i = 0; i < t.size(); ++i) {
      const char16_t c = t[i];
      if (EstGuillemet(c)) {
        const size_t fin = std::min(t.find(c, i + 1), t.size());
        FSortie.append(t.substr(i + 1, fin - i - 1));
        i = fin;
      } else if ((c == u'0' || c == u'#') && !FApresExposant) {
        if (!FPoint) PositionEntiere();
        else PositionDecimale();
      } else if (c == u'.' && !FApresExposant) {
        if (!FPoint) {
          FPoint = true;
          if (FA.Entiers == 0) ChiffresEnExces();
          if (FDecimales > 0) FSortie += FFs.DecimalSeparator;
        }
      } else if (c == u',' && !FApresExposant) {
        // groups are placed by digit position
      } else if (EstExposant(t, i) && !FApresExposant) {
        FApresExposant = true;
        const int zeros = ZerosExposant(t, i + 2);
        AjouterExposant(FSortie, c, FExposant, t[i + 1] == u'+', zeros);
        i += 1 + static_cast<size_t>(zeros);
      } else {
        FSortie += c;
      }
    }
    return std::move(FSortie);
  }

private:
  void ChiffreEntier(char16_t chiffre, int puissance) {
    FSortie += chiffre;
    if (FA.Milliers && !FA.Scientifique && FFs.ThousandSeparator && puissance > 0 &&
        puissance % 3 == 0)
      FSortie += FFs.ThousandSeparator;
  }

  // Digits that have no placeholder of their own go before the first one.
  void ChiffresEnExces() {
    const int l = static_cast<int>(FEntier.size());
    for (int k = 0; k < l - FA.Entiers; ++k) ChiffreEntier(FEntier[k], l - 1 - k);
  }

  void PositionEntiere() {
    if (FIndex == 0) ChiffresEnExces();
    const int l = static_cast<int>(FEntier.size());
    const int puissance = FA.Entiers - 1 - FIndex;
    if (puissance < l) ChiffreEntier(FEntier[l - 1 - puissance], puissance);
    else if (FA.PremierZero >= 0 && FIndex >= FA.PremierZero) ChiffreEntier(u'0', puissance);
    ++FIndex;
  }

  void PositionDecimale() {
    if (FIndexDecimal < FDecimales) FSortie += FD.A(FD.Exposant + FIndexDecimal);
    ++FIndexDecimal;
  }

  const Section& FA;
  Chiffres FD;
  const TFormatSettings& FFs;
  String FSortie;
  String FEntier;
  int FDecimales = 0;
  int FExposant = 0;
  int FIndex = 0;
  int FIndexDecimal = 0;
  bool FPoint = false;
  bool FApresExposant = false;
};

Chiffres ChiffresPourSection(double v, const Section& a) {
  if (a.Scientifique) return ChiffresSignificatifs(v, std::max(a.Entiers + a.Decimales, 1));
  return ChiffresDecimales(v, a.Decimales);
}

}  // namespace

String FormatFloat(StringView pattern, double value) {
  return FormatFloat(pattern, value, TFormatSettings::Francais());
}

String FormatFloat(StringView pattern, double value, const TFormatSettings& fs) {
  if (!std::isfinite(value)) return Special(value);
  if (pattern.empty()) return FloatToStr(value, fs);
  const std::vector<StringView> sections = Sections(pattern);
  auto presente = [&](size_t n) { return sections.size() > n && !sections[n].empty(); };

  size_t choisie = 0;
  if (value < 0 && presente(1)) choisie = 1;
  else if (value == 0 && presente(2)) choisie = 2;
  // No section of its own and an empty first one (";(0)" for a positive value).
  if (sections[choisie].empty()) return FloatToStr(value, fs);
  Section a = AnalyserSection(sections[choisie]);
  if (!a.Scientifique && Decomposer(value, kChiffresDouble).Exposant > kEntiersMaxFixe)
    return FloatToStr(value, fs);
  Chiffres d = ChiffresPourSection(value, a);
  if (d.Zero() && choisie != 2 && presente(2)) {
    choisie = 2;
    a = AnalyserSection(sections[2]);
  }
  // Only the first section gets a sign of its own; the others write theirs.
  const bool signe = choisie == 0 && d.Negatif && !d.Zero();
  return RenduSection(a, d, signe, fs).Rendre();
}

}  // namespace orv
