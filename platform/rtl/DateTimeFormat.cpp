/*
 * Turns dates into text and typed text back into dates under a given set of format settings, the
 * French ones by default. Formatting scans a pattern from left to right, writes to one output
 * string shared with nested formats, and decodes the value once, at the first token that needs it.
 * Reading moves a cursor over the text, date first and then time, and succeeds only if the whole
 * text is used. The Try forms set their result on success only; the raising forms call them and
 * turn false into an EConvertError quoting the text.
 */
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

char16_t Majuscule(char16_t AC) { return AC >= u'a' && AC <= u'z' ? static_cast<char16_t>(AC - 32) : AC; }

// Does s, from position p, start with mot (ASCII letters in any case)?
bool CommencePar(StringView AS, size_t AP, StringView AMot) {
  // AP must not exceed AS.size(), or the unsigned difference would wrap.
  if (AS.size() - AP < AMot.size()) return false;
  for (size_t i = 0; i < AMot.size(); ++i)
    if (Majuscule(AS[AP + i]) != Majuscule(AMot[i])) return false;
  return true;
}

void AjouterNombre(String& ASortie, int AValeur, int AChiffresMin) {
  char16_t tampon[16];
  int n = 0;
  // Widened to 64 bits before negating, as the smallest int has no positive counterpart. Digits
  // are produced last first and written in reverse; the minus sign does not count in the minimum
  // width.
  auto v = static_cast<unsigned>(AValeur < 0 ? -static_cast<int64_t>(AValeur) : AValeur);
  do {
    tampon[n++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (AValeur < 0) ASortie += u'-';
  for (int i = n; i < AChiffresMin; ++i) ASortie += u'0';
  while (n > 0) ASortie += tampon[--n];
}

// Writes one pattern; the formats it refers to (ddddd, t, c...) are written by
// a nested call, at most one level deep so that a format naming itself stops.
class FormateurDate {
public:
  // The settings are held by reference and must outlive the object.
  FormateurDate(TDateTime ADt, const TFormatSettings& ASettings) : FValeur(ADt), FReglages(ASettings) {}

  void Ecrire(StringView AF, int ANiveau);
  String FSortie;

private:
  // Decodes on first use, so a pattern of literal text alone accepts even a value that decoding
  // would refuse. FDecode is set last, so a decode that raises is not taken for done.
  void Decoder() {
    if (FDecode) return;
    DecodeDateTime(FValeur, FAn, FMois, FJour, FHeure, FMinute, FSeconde, FMs);
    FJourSemaine = DayOfWeek(FValeur);
    FDecode = true;
  }
  void EcrireNomJour(bool ALongNom) {
    Decoder();
    FSortie += (ALongNom ? FReglages.LongDayNames : FReglages.ShortDayNames)[FJourSemaine - 1];
  }
  void EcrireNomMois(bool ALongNom) {
    Decoder();
    // The month is 0 for a date before 0001-01-01; no name is written then.
    if (FMois >= 1) FSortie += (ALongNom ? FReglages.LongMonthNames : FReglages.ShortMonthNames)[FMois - 1];
  }

  TDateTime FValeur;
  const TFormatSettings& FReglages;
  bool FDecode = false;
  int FAn = 0, FMois = 0, FJour = 0, FHeure = 0, FMinute = 0, FSeconde = 0, FMs = 0, FJourSemaine = 1;
};

void FormateurDate::Ecrire(StringView AF, int ANiveau) {
  // Level 0 is the caller's pattern, level 1 a format it refers to; a reference inside that one
  // writes nothing.
  if (ANiveau >= 2) return;
  // Last letter token seen, which tells minutes from months: in "hh:mm" the m follows an h and is
  // treated as n. Punctuation and quoted text leave it unchanged, so "hh'h'mm" gives minutes too,
  // while in "hh:mm dd/mm" the last mm follows d and is the month.
  char16_t dernierJeton = u' ';
  bool douzeHeures = false;
  size_t i = 0;
  while (i < AF.size()) {
    const char16_t depart = AF[i];
    // A surrogate pair is copied whole, and it ends the link between an h and a later m.
    if (depart >= 0xD800 && depart <= 0xDBFF && i + 1 < AF.size()) {
      FSortie.append(AF.substr(i, 2));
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
      // i already stands after the first character. The comparison is case-sensitive, so "dD"
      // makes two runs of one.
      const size_t debut = i - 1;
      while (i < AF.size() && AF[i] == depart) ++i;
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
        // d and dd write the number, ddd and dddd the short and long day names, ddddd the short
        // date format, and longer runs the long one.
        const int n = compter();
        if (n <= 2) {
          Decoder();
          AjouterNombre(FSortie, FJour, n);
        } else if (n <= 4) {
          EcrireNomJour(n == 4);
        } else {
          Ecrire(n == 5 ? FReglages.ShortDateFormat : FReglages.LongDateFormat, ANiveau + 1);
        }
        break;
      }
      case u'H': {
        const int n = compter();
        Decoder();
        // A 12-hour clock when an am/pm marker follows before the next hour.
        bool guillemets = false;
        // Quoted text is skipped, so an a inside a literal is not taken for a marker. The search
        // ends at the first unquoted a, marker or not.
        for (size_t p = i; p < AF.size(); ++p) {
          const char16_t c = AF[p];
          if ((c == u'a' || c == u'A') && !guillemets) {
            if (CommencePar(AF, p, u"AM/PM") || CommencePar(AF, p, u"A/P") || CommencePar(AF, p, u"AMPM"))
              douzeHeures = true;
            break;
          }
          if (c == u'h' || c == u'H') break;
          if (c == u'\'' || c == u'"') guillemets = !guillemets;
        }
        int h = FHeure;
        // Midnight becomes 12, noon stays 12 and 13 becomes 1.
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
        // The run length sets the padding and never cuts: 7 ms is "7" with z and "007" with zzz,
        // while 123 ms is "123" with either.
        AjouterNombre(FSortie, FMs, std::min(n, 3));
        break;
      }
      case u'T': {
        const int n = compter();
        Ecrire(n == 1 ? FReglages.ShortTimeFormat : FReglages.LongTimeFormat, ANiveau + 1);
        break;
      }
      case u'A': {
        const size_t p = i - 1;
        // The am or pm text is copied from the pattern, keeping its case. i is already one past p,
        // so adding 4 skips all five characters. douzeHeures also puts hours written after the
        // marker on the 12-hour clock.
        if (CommencePar(AF, p, u"AM/PM")) {
          Decoder();
          FSortie.append(AF.substr(FHeure >= 12 ? p + 3 : p, 2));
          i += 4;
          douzeHeures = true;
        } else if (CommencePar(AF, p, u"A/P")) {
          Decoder();
          FSortie += AF[FHeure >= 12 ? p + 2 : p];
          i += 2;
          douzeHeures = true;
        } else if (CommencePar(AF, p, u"AMPM")) {
          Decoder();
          FSortie += FHeure < 12 ? FReglages.TimeAMString : FReglages.TimePMString;
          i += 3;
          douzeHeures = true;
        } else if (CommencePar(AF, p, u"AAAA")) {
          // AAAA is tested before AAA, which would match its first three letters and leave one a
          // over.
          EcrireNomJour(true);
          i += 3;
        } else if (CommencePar(AF, p, u"AAA")) {
          EcrireNomJour(false);
          i += 2;
        } else {
          FSortie += depart;
        }
        break;
      }
      case u'C': {
        compter();
        Ecrire(FReglages.ShortDateFormat, ANiveau + 1);
        Decoder();
        // At exactly midnight, to the millisecond, the date stands alone.
        if (FHeure != 0 || FMinute != 0 || FSeconde != 0 || FMs != 0) {
          FSortie += u' ';
          Ecrire(FReglages.LongTimeFormat, ANiveau + 1);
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
        const size_t fin = std::min(AF.find(depart, i), AF.size());
        // The text goes out as it is, a quote of the other kind included.
        FSortie.append(AF.substr(i, fin - i));
        i = fin < AF.size() ? fin + 1 : fin;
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
  bool Nombre(int& AN, int& AChiffres) {
    SauterBlancs();
    size_t p = pos;
    // The bound keeps v at 9999 or less: 999 still takes another digit, 2024 does not. Leading
    // zeros do not bring v nearer to it but are counted in AChiffres, so "0024" is a four-digit
    // year 24.
    int v = 0;
    while (p < s.size() && s[p] >= u'0' && s[p] <= u'9' && v < 1000) v = v * 10 + (s[p++] - u'0');
    if (p == pos) return false;
    AChiffres = static_cast<int>(p - pos);
    pos = p;
    AN = v;
    return true;
  }
  bool Nombre(int& AN) {
    int chiffres;
    return Nombre(AN, chiffres);
  }
  bool Caractere(char16_t AC) {
    SauterBlancs();
    if (pos < s.size() && s[pos] == AC) {
      ++pos;
      return true;
    }
    return false;
  }
  bool Mot(StringView AMot) {
    // An empty marker string in the settings would match at any position, so it counts as not
    // found.
    if (AMot.empty()) return false;
    SauterBlancs();
    if (!CommencePar(s, pos, AMot)) return false;
    pos += AMot.size();
    return true;
  }
};

enum class OrdreDate { MJA, JMA, AMJ };

// The first of d, m and y in the short date format gives the order.
OrdreDate Ordre(StringView AFormat) {
  // "dd/mm/yyyy" gives JMA; a format with no d, m or y falls back to MJA.
  for (char16_t c : AFormat) {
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

bool LireDate(Lecteur& AL, TDateTime& ADate, const TFormatSettings& AR) {
  const OrdreDate ordre = Ordre(AR.ShortDateFormat);
  int n1, n2, n3, l1, l3, a, m, j;
  if (!(AL.Nombre(n1, l1) && AL.Caractere(AR.DateSeparator) && AL.Nombre(n2))) return false;
  if (AL.Caractere(AR.DateSeparator)) {
    if (!AL.Nombre(n3, l3)) return false;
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
    // A year typed with one or two digits is placed in the hundred years that start kFenetreSiecle
    // years back. In 2024 the base is 1974: 80 becomes 1980, while 30 first gives 1930, below the
    // base, hence 2030.
    if (chiffresAn <= 2) {
      int annee, mm, jj;
      DecodeDate(Now(), annee, mm, jj);
      const int base = annee - kFenetreSiecle;
      a += base / 100 * 100;
      if (a < base) a += 100;
    }
  } else {
    // Two numbers alone are a day and month of the current year, day first only in the JMA order.
    int mm, jj;
    DecodeDate(Now(), a, mm, jj);
    if (ordre == OrdreDate::JMA)
      j = n1, m = n2;
    else
      m = n1, j = n2;
  }
  // A separator after a complete date is accepted. Trailing blanks are passed so that Fini can
  // tell whether other text remains.
  AL.Caractere(AR.DateSeparator);
  AL.SauterBlancs();
  return TryEncodeDate(a, m, j, ADate);
}

bool LireHeure(Lecteur& AL, TDateTime& AHeure, const TFormatSettings& AReglages) {
  // The marker may stand before or after the time. base remains -1 without one, otherwise it is
  // the number of hours to add.
  auto marqueur = [&](int& ABase) {
    if (AL.Mot(AReglages.TimeAMString) || AL.Mot(u"AM"))
      ABase = 0;
    else if (AL.Mot(AReglages.TimePMString) || AL.Mot(u"PM"))
      ABase = 12;
  };
  int base = -1;
  marqueur(base);
  if (base >= 0) AL.SauterBlancs();
  int h, n = 0, s = 0, ms = 0;
  if (!AL.Nombre(h)) return false;
  if (AL.Caractere(AReglages.TimeSeparator)) {
    if (!AL.Nombre(n)) return false;
    if (AL.Caractere(AReglages.TimeSeparator)) {
      if (!AL.Nombre(s)) return false;
      if (AL.Caractere(AReglages.DecimalSeparator) && !AL.Nombre(ms)) return false;
    }
  }
  if (base < 0) marqueur(base);
  if (base >= 0) {
    // With a marker the hour must be 1..12; the modulo turns 12 AM into 0, 12 PM into 12 and 3 PM
    // into 15.
    if (h == 0 || h > 12) return false;
    h = h % 12 + base;
  }
  AL.SauterBlancs();
  // TryEncodeTime checks the ranges, so 25:00 is read but refused here. Minutes, seconds and
  // milliseconds not typed count as 0.
  return TryEncodeTime(h, n, s, ms, AHeure);
}

// Reads s with lire; failing, raises EConvertError "'<s>' <suite>".
TDateTime LireOuRefuser(bool (*ALire)(StringView, TDateTime&, const TFormatSettings&), StringView AS,
                        const TFormatSettings& AR, StringView ASuite) {
  TDateTime d;
  if (ALire(AS, d, AR)) return d;
  String texte(u"'");
  texte += AS;
  texte += u"' ";
  texte += ASuite;
  throw EConvertError(std::move(texte));
}

}  // namespace

String FormatDateTime(StringView APattern, TDateTime ADt) {
  return FormatDateTime(APattern, ADt, TFormatSettings::Francais());
}

String FormatDateTime(StringView APattern, TDateTime ADt, const TFormatSettings& ASettings) {
  FormateurDate f(ADt, ASettings);
  // An empty pattern stands for "C", the short date followed by the time unless that is midnight.
  f.Ecrire(APattern.empty() ? StringView(u"C") : APattern, 0);
  return std::move(f.FSortie);
}

String DateToStr(TDateTime ADt) { return DateToStr(ADt, TFormatSettings::Francais()); }
String DateToStr(TDateTime ADt, const TFormatSettings& ASettings) {
  return FormatDateTime(ASettings.ShortDateFormat, ADt, ASettings);
}

String TimeToStr(TDateTime ADt) { return TimeToStr(ADt, TFormatSettings::Francais()); }
String TimeToStr(TDateTime ADt, const TFormatSettings& ASettings) {
  return FormatDateTime(ASettings.LongTimeFormat, ADt, ASettings);
}

String DateTimeToStr(TDateTime ADt) { return DateTimeToStr(ADt, TFormatSettings::Francais()); }
String DateTimeToStr(TDateTime ADt, const TFormatSettings& ASettings) { return FormatDateTime(u"", ADt, ASettings); }

String DateHeureIso8601(TDateTime ADt, bool ALocalOffset) {
  // The quotes make the separators independent of the settings; an unquoted T would insert a time
  // format.
  String texte = FormatDateTime(u"yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz", ADt);
  // The same wall-clock time read as UTC is ahead of its instant by the offset.
  const int64_t minutes =
      ALocalOffset ? std::llround(static_cast<double>(DateTimeToUnix(ADt, true) - DateTimeToUnix(ADt, false)) / 60.0)
                   : 0;
  // In Paris in winter, 12:00 read as UTC is 3600 s after its true instant, 11:00 UTC: 60 minutes,
  // written +01:00. Without ALocalOffset the value is written unconverted and marked Z, so it must
  // already be UTC.
  if (minutes == 0) return texte + u"Z";
  return Format(u"%s%s%.2d:%.2d",
                {texte, minutes < 0 ? u"-" : u"+", std::llabs(minutes) / 60, std::llabs(minutes) % 60});
}

bool TryStrToDate(StringView AS, TDateTime& AValue) { return TryStrToDate(AS, AValue, TFormatSettings::Francais()); }

bool TryStrToDate(StringView AS, TDateTime& AValue, const TFormatSettings& ASettings) {
  Lecteur l{AS};
  TDateTime d;
  if (!LireDate(l, d, ASettings) || !l.Fini()) return false;
  AValue = d;
  return true;
}

TDateTime StrToDate(StringView AS) { return StrToDate(AS, TFormatSettings::Francais()); }

TDateTime StrToDate(StringView AS, const TFormatSettings& ASettings) {
  return LireOuRefuser(TryStrToDate, AS, ASettings, u"ne correspond pas à une date correcte");
}

bool TryStrToDateTime(StringView AS, TDateTime& AValue) {
  return TryStrToDateTime(AS, AValue, TFormatSettings::Francais());
}

bool TryStrToDateTime(StringView AS, TDateTime& AValue, const TFormatSettings& ASettings) {
  Lecteur l{AS};
  TDateTime date, heure = 0;
  if (LireDate(l, date, ASettings)) {
    // Once a date has been read, the rest must be a time or nothing; the text is not tried again
    // as a time alone.
    if (!l.Fini() && !(LireHeure(l, heure, ASettings) && l.Fini())) return false;
    // Before day 0 the time is subtracted: 1899-12-29 at 06:00 is -1 - 0.25 = -1.25.
    AValue = date >= 0 ? date + heure : date - heure;
    return true;
  }
  // A time alone is a time on day 0.
  l = Lecteur{AS};
  // Read with a fresh cursor, since the failed date attempt may have moved the first one.
  if (!LireHeure(l, heure, ASettings) || !l.Fini()) return false;
  AValue = heure;
  return true;
}

TDateTime StrToDateTime(StringView AS) { return StrToDateTime(AS, TFormatSettings::Francais()); }

TDateTime StrToDateTime(StringView AS, const TFormatSettings& ASettings) {
  return LireOuRefuser(TryStrToDateTime, AS, ASettings, u"ne correspond pas à une date et une heure correctes");
}

}  // namespace orv
