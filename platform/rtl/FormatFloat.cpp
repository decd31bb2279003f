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
  char16_t A(int AI) const { return (AI >= 0 && AI < N) ? char16_t(C[AI]) : u'0'; }
};

void SupprimerZerosFinaux(Chiffres& AD) {
  while (AD.N > 0 && AD.C[AD.N - 1] == '0') --AD.N;
  if (AD.N == 0) AD.Exposant = 0;
}

Chiffres Decomposer(double AV, int ASignificatifs) {
  Chiffres d;
  d.Negatif = std::signbit(AV);
  AV = std::fabs(AV);
  if (AV == 0) return d;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, AV, std::chars_format::scientific, ASignificatifs - 1);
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
void Arrondir(Chiffres& AD, int AGarder) {
  if (AGarder >= AD.N) return;
  if (AGarder < 0) {
    AD.N = 0;
    AD.Exposant = 0;
    return;
  }
  const bool hausse = AD.C[AGarder] >= '5';
  AD.N = AGarder;
  if (hausse) {
    int i = AD.N - 1;
    while (i >= 0 && AD.C[i] == '9') AD.C[i--] = '0';
    if (i >= 0) {
      ++AD.C[i];
    } else {
      AD.C[0] = '1';
      AD.N = 1;
      ++AD.Exposant;
    }
  }
  SupprimerZerosFinaux(AD);
}

// The value reduced to 15 significant digits, then rounded to `significatifs`
// (asking for more than 15 gives up to 17 real digits).
Chiffres ChiffresSignificatifs(double AV, int ASignificatifs) {
  Chiffres d = Decomposer(AV, std::clamp(ASignificatifs, kChiffresDouble, kChiffresMax));
  if (ASignificatifs < kChiffresDouble) Arrondir(d, std::max(ASignificatifs, 1));
  return d;
}

Chiffres ChiffresDecimales(double AV, int ADecimales) {
  Chiffres d = Decomposer(AV, kChiffresDouble);
  Arrondir(d, d.Exposant + ADecimales);
  return d;
}

void AjouterEntier(String& AS, int64_t AValeur, int ALargeurMin) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, AValeur < 0 ? -AValeur : AValeur);
  if (AValeur < 0) AS += u'-';
  for (int n = static_cast<int>(r.ptr - buf); n < ALargeurMin; ++n) AS += u'0';
  AS.append(buf, r.ptr);
}

void AjouterExposant(String& AS, char16_t ALettre, int AExposant, bool ASignePlus, int AChiffresMin) {
  AS += ALettre;
  if (AExposant >= 0 && ASignePlus) AS += u'+';
  if (AExposant < 0) AS += u'-';
  AjouterEntier(AS, std::abs(AExposant), AChiffresMin);
}

// Integer part (with groups when `milliers` is not 0), then `decimales` digits.
void AjouterFixe(String& AS, const Chiffres& AD, int ADecimales, char16_t AMilliers, char16_t ASeparateur) {
  const int entiers = std::max(AD.Exposant, 0);
  if (entiers == 0) AS += u'0';
  for (int i = 0; i < entiers; ++i) {
    AS += AD.A(i);
    const int puissance = entiers - 1 - i;
    if (AMilliers && puissance > 0 && puissance % 3 == 0) AS += AMilliers;
  }
  if (ADecimales > 0) {
    AS += ASeparateur;
    for (int j = 0; j < ADecimales; ++j) AS += AD.A(AD.Exposant + j);
  }
}

void AjouterScientifique(String& AS, const Chiffres& AD, int AChiffres, bool ASignePlus, int AChiffresExposant,
                         char16_t ASeparateur) {
  AS += AD.Zero() ? u'0' : AD.A(0);
  if (AChiffres > 1) {
    AS += ASeparateur;
    for (int i = 1; i < AChiffres; ++i) AS += AD.A(i);
  }
  AjouterExposant(AS, u'E', AD.Zero() ? 0 : AD.Exposant - 1, ASignePlus, AChiffresExposant);
}

String Special(double AV) {
  if (std::isnan(AV)) return u"NAN";
  return AV < 0 ? u"-INF" : u"INF";
}

String Generale(double AV, int APrecision, int AChiffresExposant, const TFormatSettings& AFs) {
  const Chiffres d = ChiffresSignificatifs(AV, APrecision);
  String s;
  if (d.Zero()) return u"0";
  if (d.Negatif) s += u'-';
  if (d.Exposant > APrecision || d.Exposant < -4) {
    AjouterScientifique(s, d, d.N, false, AChiffresExposant, AFs.DecimalSeparator);
  } else if (d.Exposant <= 0) {
    s += u'0';
    s += AFs.DecimalSeparator;
    s.append(static_cast<size_t>(-d.Exposant), u'0');
    s.append(d.C, d.C + d.N);
  } else {
    for (int i = 0; i < d.Exposant; ++i) s += d.A(i);
    if (d.N > d.Exposant) {
      s += AFs.DecimalSeparator;
      s.append(d.C + d.Exposant, d.C + d.N);
    }
  }
  return s;
}

}  // namespace

String FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits, const TFormatSettings& AFs) {
  if (!std::isfinite(AValue)) return Special(AValue);
  APrecision = std::clamp(APrecision, 1, kEntiersMaxFixe);
  switch (AFormat) {
    case ffGeneral: return Generale(AValue, APrecision, std::clamp(ADigits, 0, 4), AFs);
    case ffExponent: {
      const Chiffres d = ChiffresSignificatifs(AValue, APrecision);
      String s;
      if (d.Negatif && !d.Zero()) s += u'-';
      AjouterScientifique(s, d, APrecision, true, std::clamp(ADigits, 0, 4), AFs.DecimalSeparator);
      return s;
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency:
      break;
  }
  ADigits = std::clamp(ADigits, 0, 18);
  const Chiffres d = ChiffresDecimales(AValue, ADigits);
  if (d.Exposant > APrecision) return Generale(AValue, std::min(APrecision, kChiffresDouble), 0, AFs);
  String s;
  const bool negatif = d.Negatif && !d.Zero();
  if (negatif) s += u'-';
  AjouterFixe(s, d, ADigits, AFormat == ffFixed ? u'\0' : AFs.ThousandSeparator, AFs.DecimalSeparator);
  if (AFormat == ffCurrency) {
    // The symbol follows the amount, held to it by a non-breaking space.
    s += kEspaceInsecable;
    s += AFs.CurrencyString;
  }
  return s;
}

String FloatToStr(double AValue) { return FloatToStr(AValue, TFormatSettings::Francais()); }

String FloatToStr(double AValue, const TFormatSettings& ASettings) {
  return FloatToStrF(AValue, ffGeneral, kChiffresDouble, 0, ASettings);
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

bool EstGuillemet(char16_t AC) { return AC == u'\'' || AC == u'"'; }

bool EstExposant(StringView AT, size_t AI) {
  return (AT[AI] == u'E' || AT[AI] == u'e') && AI + 1 < AT.size() && (AT[AI + 1] == u'+' || AT[AI + 1] == u'-');
}

// Zeros after "E+" (at most four): the minimum number of exponent digits.
int ZerosExposant(StringView AT, size_t ADebut) {
  int n = 0;
  while (ADebut + n < AT.size() && AT[ADebut + n] == u'0' && n < 4) ++n;
  return n;
}

std::vector<StringView> Sections(StringView AMotif) {
  std::vector<StringView> sections;
  size_t debut = 0;
  char16_t guillemet = 0;
  for (size_t i = 0; i < AMotif.size(); ++i) {
    const char16_t c = AMotif[i];
    if (guillemet) {
      if (c == guillemet) guillemet = 0;
    } else if (EstGuillemet(c)) {
      guillemet = c;
    } else if (c == u';') {
      sections.push_back(AMotif.substr(debut, i - debut));
      debut = i + 1;
    }
  }
  sections.push_back(AMotif.substr(debut));
  return sections;
}

Section AnalyserSection(StringView ATexte) {
  Section a;
  a.Texte = ATexte;
  bool point = false;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (EstGuillemet(c)) {
      const size_t fin = ATexte.find(c, i + 1);
      i = fin == StringView::npos ? ATexte.size() : fin;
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
    } else if (EstExposant(ATexte, i)) {
      a.Scientifique = true;
      break;  // what follows the exponent is literal text
    }
  }
  return a;
}

class RenduSection {
public:
  RenduSection(const Section& AA, const Chiffres& AD, bool ASigne, const TFormatSettings& AFs)
      : FA(AA), FD(AD), FFs(AFs) {
    if (ASigne) FSortie += u'-';
    if (AA.Scientifique) {
      FExposant = AD.Zero() ? 0 : AD.Exposant - AA.Entiers;
      if (!AD.Zero()) FD.Exposant = AA.Entiers;
    }
    for (int i = 0; i < FD.Exposant; ++i) FEntier += FD.A(i);
    FDecimales = AA.Decimales;
    while (FDecimales > AA.DecimalesForcees && FD.A(FD.Exposant + FDecimales - 1) == u'0') --FDecimales;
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
  void ChiffreEntier(char16_t AChiffre, int APuissance) {
    FSortie += AChiffre;
    if (FA.Milliers && !FA.Scientifique && FFs.ThousandSeparator && APuissance > 0 && APuissance % 3 == 0)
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

Chiffres ChiffresPourSection(double AV, const Section& AA) {
  if (AA.Scientifique) return ChiffresSignificatifs(AV, std::max(AA.Entiers + AA.Decimales, 1));
  return ChiffresDecimales(AV, AA.Decimales);
}

}  // namespace

String FormatFloat(StringView APattern, double AValue) {
  return FormatFloat(APattern, AValue, TFormatSettings::Francais());
}

String FormatFloat(StringView APattern, double AValue, const TFormatSettings& AFs) {
  if (!std::isfinite(AValue)) return Special(AValue);
  if (APattern.empty()) return FloatToStr(AValue, AFs);
  const std::vector<StringView> sections = Sections(APattern);
  auto presente = [&](size_t AN) { return sections.size() > AN && !sections[AN].empty(); };

  size_t choisie = 0;
  if (AValue < 0 && presente(1))
    choisie = 1;
  else if (AValue == 0 && presente(2))
    choisie = 2;
  // No section of its own and an empty first one (";(0)" for a positive value).
  if (sections[choisie].empty()) return FloatToStr(AValue, AFs);
  Section a = AnalyserSection(sections[choisie]);
  if (!a.Scientifique && Decomposer(AValue, kChiffresDouble).Exposant > kEntiersMaxFixe) return FloatToStr(AValue, AFs);
  Chiffres d = ChiffresPourSection(AValue, a);
  if (d.Zero() && choisie != 2 && presente(2)) {
    choisie = 2;
    a = AnalyserSection(sections[2]);
  }
  // Only the first section gets a sign of its own; the others write theirs.
  const bool signe = choisie == 0 && d.Negatif && !d.Zero();
  return RenduSection(a, d, signe, AFs).Rendre();
}

}  // namespace orv
