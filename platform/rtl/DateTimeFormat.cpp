#include "platform/rtl/DateTimeFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// A two-digit year is placed within this many years before today.
constexpr int kFenetreSiecle = 50;

char16_t Majuscule(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Does s, from position p, start with mot (ASCII letters in any case)?
bool CommencePar(StringView s, size_t p, StringView mot) {
  if (s.size() - p < mot.size()) return false;
  for (size_t i = 0; i < mot.size(); ++i)
    if (Majuscule(s[p + i]) != Majuscule(mot[i])) return false;
  return true;
}

void AjouterNombre(String& sortie, int valeur, int chiffresMin) {
  char16_t tampon[16];
  int n = 0;
  auto v = static_cast<unsigned>(valeur < 0 ? -static_cast<int64_t>(valeur) : valeur);
  do {
    tampon[n++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (valeur < 0) sortie += u'-';
  for (int i = n; i < chiffresMin; ++i) sortie += u'0';
  while (n > 0) sortie += tampon[--n];
}

// Writes one pattern; the formats it refers to (ddddd, t, c...) are written by
// a nested call, at most one level deep so that a format naming itself stops.
class FormateurDate {
public:
  FormateurDate(TDateTime dt, const TFormatSettings& settings) : FValeur(dt), FReglages(settings) {}

  void Ecrire(StringView f, int niveau);
  String FSortie;

private:
  void Decoder() {
    if (FDecode) return;
    DecodeDateTime(FValeur, FAn, FMois, FJour, FHeure, FMinute, FSeconde, FMs);
    FJourSemaine = DayOfWeek(FValeur);
    FDecode = true;
  }
  void EcrireNomJour(bool longNom) {
    Decoder();
    FSortie += (longNom ? FReglages.LongDayNames : FReglages.ShortDayNames)[FJourSemaine - 1];
  }
  void EcrireNomMois(bool longNom) {
    Decoder();
    if (FMois >= 1) FSortie += (longNom ? FReglages.LongMonthNames : FReglages.ShortMonthNames)[FMois - 1];
  }

  TDateTime FValeur;
  const TFormatSettings& FReglages;
  bool FDecode = false;
  int FAn = 0, FMois = 0, FJour = 0, FHeure = 0, FMinute = 0, FSeconde = 0, FMs = 0, FJourSemaine = 1;
};

void FormateurDate::Ecrire(StringView f, int niveau) {
  if (niveau >= 2) return;
  char16_t dernierJeton = u' ';
  bool douzeHeures = false;
  size_t i = 0;
  while (i < f.size()) {
    const char16_t depart = f[i];
    if (depart >= 0xD800 && depart <= 0xDBFF && i + 1 < f.size()) {
      FSortie.append(f.substr(i, 2));
      i += 2;
      dernierJeton = u' ';
      continue;
    }
    ++i;
    char16_t jeton = Majuscule(depart);
    if (jeton >= u'A' && jeton <= u'Z') {
      if (jeton == u'M' && dernierJeton == u'H') jeton = u'N';
      dernierJeton = jeton;
    }
    // Length of the run of the same character that starts here.
    auto compter = [&] {
      const size_t debut = i - 1;
      while (i < f.size() && f[i] == depart) ++i;
      return static_cast<int>(i - debut);
    };
    switch (jeton) {
      case u'Y': {
        const int n = compter();
        Decoder();
        if (n <= 2)
          AjouterNombre(FSortie, FAn % 100, 2);
        else
          AjouterNombre(FSortie, FAn, 4);
        break;
      }
      case u'M': {
        const int n = compter();
        Decoder();
        if (n <= 2)
          AjouterNombre(FSortie, FMois, n);
        else
          EcrireNomMois(n > 3);
        break;
      }
      case u'D': {
        const int n = compter();
        if (n <= 2) {
          Decoder();
          AjouterNombre(FSortie, FJour, n);
        } else if (n <= 4) {
          EcrireNomJour(n == 4);
        } else {
          Ecrire(n == 5 ? FReglages.ShortDateFormat : FReglages.LongDateFormat, niveau + 1);
        }
        break;
      }
      case u'H': {
        const int n = compter();
        Decoder();
        // A 12-hour clock when an am/pm marker follows before the next hour.
        bool guillemets = false;
        for (size_t p = i; p < f.size(); ++p) {
          const char16_t c = f[p];
          if ((c == u'a' || c == u'A') && !guillemets) {
            if (CommencePar(f, p, u"AM/PM") || CommencePar(f, p, u"A/P") || CommencePar(f, p, u"AMPM"))
              douzeHeures = true;
            break;
          }
          if (c == u'h' || c == u'H') break;
          if (c == u'\'' || c == u'"') guillemets = !guillemets;
        }
        int h = FHeure;
        if (douzeHeures) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
        AjouterNombre(FSortie, h, std::min(n, 2));
        break;
      }
      case u'N':
      case u'S': {
        const int n = compter();
        Decoder();
        AjouterNombre(FSortie, jeton == u'N' ? FMinute : FSeconde, std::min(n, 2));
        break;
      }
      case u'Z': {
        const int n = compter();
        Decoder();
        AjouterNombre(FSortie, FMs, std::min(n, 3));
        break;
      }
      case u'T': {
        const int n = compter();
        Ecrire(n == 1 ? FReglages.ShortTimeFormat : FReglages.LongTimeFormat, niveau + 1);
        break;
      }
      case u'A': {
        const size_t p = i - 1;
        if (CommencePar(f, p, u"AM/PM")) {
          Decoder();
          FSortie.append(f.substr(FHeure >= 12 ? p + 3 : p, 2));
          i += 4;
          douzeHeures = true;
        } else if (CommencePar(f, p, u"A/P")) {
          Decoder();
          FSortie += f[FHeure >= 12 ? p + 2 : p];
          i += 2;
          douzeHeures = true;
        } else if (CommencePar(f, p, u"AMPM")) {
          Decoder();
          FSortie += FHeure < 12 ? FReglages.TimeAMString : FReglages.TimePMString;
          i += 3;
          douzeHeures = true;
        } else if (CommencePar(f, p, u"AAAA")) {
          EcrireNomJour(true);
          i += 3;
        } else if (CommencePar(f, p, u"AAA")) {
          EcrireNomJour(false);
          i += 2;
        } else {
          FSortie += depart;
        }
        break;
      }
      case u'C': {
        compter();
        Ecrire(FReglages.ShortDateFormat, niveau + 1);
        Decoder();
        if (FHeure != 0 || FMinute != 0 || FSeconde != 0 || FMs != 0) {
          FSortie += u' ';
          Ecrire(FReglages.LongTimeFormat, niveau + 1);
        }
        break;
      }
      case u'/':
        if (FReglages.DateSeparator != 0) FSortie += FReglages.DateSeparator;
        break;
      case u':':
        if (FReglages.TimeSeparator != 0) FSortie += FReglages.TimeSeparator;
        break;
      case u'\'':
      case u'"': {
        // A quote left open runs to the end of the pattern.
        const size_t fin = std::min(f.find(depart, i), f.size());
        FSortie.append(f.substr(i, fin - i));
        i = fin < f.size() ? fin + 1 : fin;
        break;
      }
      default:
        FSortie += depart;
    }
  }
}

// Reading typed text: a cursor over it, blanks (spaces) skipped before each item.
struct Lecteur {
  StringView s;
  size_t pos = 0;

  bool Fini() const { return pos >= s.size(); }
  void SauterBlancs() {
    while (pos < s.size() && s[pos] == u' ') ++pos;
  }
  // Up to four digits (reading stops once the number reaches 1000).
  bool Nombre(int& n, int& chiffres) {
    SauterBlancs();
    size_t p = pos;
    int v = 0;
    while (p < s.size() && s[p] >= u'0' && s[p] <= u'9' && v < 1000) v = v * 10 + (s[p++] - u'0');
    if (p == pos) return false;
    chiffres = static_cast<int>(p - pos);
    pos = p;
    n = v;
    return true;
  }
  bool Nombre(int& n) {
    int chiffres;
    return Nombre(n, chiffres);
  }
  bool Caractere(char16_t c) {
    SauterBlancs();
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  bool Mot(StringView mot) {
    if (mot.empty()) return false;
    SauterBlancs();
    if (!CommencePar(s, pos, mot)) return false;
    pos += mot.size();
    return true;
  }
};

enum class OrdreDate { MJA, JMA, AMJ };

// The first of d, m and y in the short date format gives the order.
OrdreDate Ordre(StringView format) {
  for (char16_t c : format) {
    switch (Majuscule(c)) {
      case u'Y':
        return OrdreDate::AMJ;
      case u'M':
        return OrdreDate::MJA;
      case u'D':
        return OrdreDate::JMA;
      default:
        break;
    }
  }
  return OrdreDate::MJA;
}

bool LireDate(Lecteur& l, TDateTime& date, const TFormatSettings& r) {
  const OrdreDate ordre = Ordre(r.ShortDateFormat);
  int n1, n2, n3, l1, l3, a, m, j;
  if (!(l.Nombre(n1, l1) && l.Caractere(r.DateSeparator) && l.Nombre(n2))) return false;
  if (l.Caractere(r.DateSeparator)) {
    if (!l.Nombre(n3, l3)) return false;
    int chiffresAn = l3;
    switch (ordre) {
      case OrdreDate::MJA:
        a = n3, m = n1, j = n2;
        break;
      case OrdreDate::JMA:
        a = n3, m = n2, j = n1;
        break;
      case OrdreDate::AMJ:
        a = n1, m = n2, j = n3, chiffresAn = l1;
        break;
    }
    if (chiffresAn <= 2) {
      int annee, mm, jj;
      DecodeDate(Now(), annee, mm, jj);
      const int base = annee - kFenetreSiecle;
      a += base / 100 * 100;
      if (a < base) a += 100;
    }
  } else {
    int mm, jj;
    DecodeDate(Now(), a, mm, jj);
    if (ordre == OrdreDate::JMA)
      j = n1, m = n2;
    else
      m = n1, j = n2;
  }
  l.Caractere(r.DateSeparator);
  l.SauterBlancs();
  return TryEncodeDate(a, m, j, date);
}

bool LireHeure(Lecteur& l, TDateTime& heure, const TFormatSettings& r) {
  auto marqueur = [&](int& base) {
    if (l.Mot(r.TimeAMString) || l.Mot(u"AM"))
      base = 0;
    else if (l.Mot(r.TimePMString) || l.Mot(u"PM"))
      base = 12;
  };
  int base = -1;
  marqueur(base);
  if (base >= 0) l.SauterBlancs();
  int h, n = 0, s = 0, ms = 0;
  if (!l.Nombre(h)) return false;
  if (l.Caractere(r.TimeSeparator)) {
    if (!l.Nombre(n)) return false;
    if (l.Caractere(r.TimeSeparator)) {
      if (!l.Nombre(s)) return false;
      if (l.Caractere(r.DecimalSeparator) && !l.Nombre(ms)) return false;
    }
  }
  if (base < 0) marqueur(base);
  if (base >= 0) {
    if (h == 0 || h > 12) return false;
    h = h % 12 + base;
  }
  l.SauterBlancs();
  return TryEncodeTime(h, n, s, ms, heure);
}

// Reads s with lire; failing, raises EConvertError "'<s>' <suite>".
TDateTime LireOuRefuser(bool (*lire)(StringView, TDateTime&, const TFormatSettings&), StringView s,
                        const TFormatSettings& r, StringView suite) {
  TDateTime d;
  if (lire(s, d, r)) return d;
  String texte(u"'");
  texte += s;
  texte += u"' ";
  texte += suite;
  throw EConvertError(std::move(texte));
}

}  // namespace

String FormatDateTime(StringView pattern, TDateTime dt) {
  return FormatDateTime(pattern, dt, TFormatSettings::Francais());
}

String FormatDateTime(StringView pattern, TDateTime dt, const TFormatSettings& settings) {
  FormateurDate f(dt, settings);
  f.Ecrire(pattern.empty() ? StringView(u"C") : pattern, 0);
  return std::move(f.FSortie);
}

String DateToStr(TDateTime dt) { return DateToStr(dt, TFormatSettings::Francais()); }
String DateToStr(TDateTime dt, const TFormatSettings& settings) {
  return FormatDateTime(settings.ShortDateFormat, dt, settings);
}

String TimeToStr(TDateTime dt) { return TimeToStr(dt, TFormatSettings::Francais()); }
String TimeToStr(TDateTime dt, const TFormatSettings& settings) {
  return FormatDateTime(settings.LongTimeFormat, dt, settings);
}

String DateTimeToStr(TDateTime dt) { return DateTimeToStr(dt, TFormatSettings::Francais()); }
String DateTimeToStr(TDateTime dt, const TFormatSettings& settings) {
  return FormatDateTime(u"", dt, settings);
}

String DateHeureIso8601(TDateTime dt, bool localOffset) {
  String texte = FormatDateTime(u"yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz", dt);
  // The same wall-clock time read as UTC is ahead of its instant by the offset.
  const int64_t minutes =
      localOffset ? std::llround(static_cast<double>(DateTimeToUnix(dt, true) - DateTimeToUnix(dt, false)) / 60.0)
                  : 0;
  if (minutes == 0) return texte + u"Z";
  return Format(u"%s%s%.2d:%.2d",
                {texte, minutes < 0 ? u"-" : u"+", std::llabs(minutes) / 60, std::llabs(minutes) % 60});
}

bool TryStrToDate(StringView s, TDateTime& value) {
  return TryStrToDate(s, value, TFormatSettings::Francais());
}

bool TryStrToDate(StringView s, TDateTime& value, const TFormatSettings& settings) {
  Lecteur l{s};
  TDateTime d;
  if (!LireDate(l, d, settings) || !l.Fini()) return false;
  value = d;
  return true;
}

TDateTime StrToDate(StringView s) { return StrToDate(s, TFormatSettings::Francais()); }

TDateTime StrToDate(StringView s, const TFormatSettings& settings) {
  return LireOuRefuser(TryStrToDate, s, settings, u"ne correspond pas à une date correcte");
}

bool TryStrToDateTime(StringView s, TDateTime& value) {
  return TryStrToDateTime(s, value, TFormatSettings::Francais());
}

bool TryStrToDateTime(StringView s, TDateTime& value, const TFormatSettings& settings) {
  Lecteur l{s};
  TDateTime date, heure = 0;
  if (LireDate(l, date, settings)) {
    if (!l.Fini() && !(LireHeure(l, heure, settings) && l.Fini())) return false;
    value = date >= 0 ? date + heure : date - heure;
    return true;
  }
  // A time alone is a time on day 0.
  l = Lecteur{s};
  if (!LireHeure(l, heure, settings) || !l.Fini()) return false;
  value = heure;
  return true;
}

TDateTime StrToDateTime(StringView s) { return StrToDateTime(s, TFormatSettings::Francais()); }

TDateTime StrToDateTime(StringView s, const TFormatSettings& settings) {
  return LireOuRefuser(TryStrToDateTime, s, settings, u"ne correspond pas à une date et une heure correctes");
}

}  // namespace orv
