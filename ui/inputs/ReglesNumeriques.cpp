/*
 * Turns the text of a numeric field into a value and back, under rules passed in by the caller:
 * kind of number, bounds, decimals and separator. NormaliserTexte repairs a text and its caret and
 * reports errors as flags, which TexteErreurs words for the user; CalculerValeurAppliquee brings a
 * value within the rules and gives its text, and LireValeur reads a stored one. Nothing is kept
 * between calls, but the process's format settings supply the local separators. A not-a-number
 * stands for the empty value, and durations carry minutes as hundredths: 8.30 is half past eight.
 */
#include "ui/inputs/ReglesNumeriques.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "ui/inputs/Chaines_Saisies.h"

namespace orv {

namespace {

// Nine digits, matching the integer digits CalculerNbChiffresEntiers grants when there are no
// bounds.
constexpr double kLimiteNum = 999999999;

bool EstChiffreNum(char16_t AC) { return AC >= u'0' && AC <= u'9'; }

char16_t SeparateurDecimalLocal() { return TFormatSettings::Processus().DecimalSeparator; }
char16_t SeparateurHeureLocal() { return TFormatSettings::Processus().TimeSeparator; }

char16_t MajusculeNum(char16_t AC) { return (AC >= u'a' && AC <= u'z') ? static_cast<char16_t>(AC - 32) : AC; }

// The sign and the fraction do not count: -120.5 gives 3, and 0.5 gives 1. The value must be a
// number that fits 64 bits.
int NbChiffresNum(double AValeur) {
  return static_cast<int>(std::to_string(static_cast<int64_t>(std::trunc(std::fabs(AValeur)))).size());
}

double FracNum(double AValeur) { return AValeur - std::trunc(AValeur); }

}  // namespace

// A not-a-number differs even from itself, so the empty value is recognised with EstValeurVide and
// not with ==.
double ValeurVide() { return std::numeric_limits<double>::quiet_NaN(); }
bool EstValeurVide(double AValeur) { return std::isnan(AValeur); }

// A custom separator wins whatever the type. An integer without one gets 0, meaning no separator,
// which the conversions test before replacing anything.
char16_t ReglesNumeriques::Separateur() const {
  if (CustomSeparator != 0) return CustomSeparator;
  switch (ValueType) {
    case vtFloat: return SeparateurDecimalLocal();
    case vtHours:
    case vtTime: return SeparateurHeureLocal();
    case vtInteger: break;
  }
  return 0;
}

// Comma, point and semicolon are accepted whatever the locale, and letters in either case: with
// 'H' as the separator, 'h' passes too. NormaliserTexte then writes the one from Separateur.
bool ReglesNumeriques::EstSeparateur(char16_t AC) const {
  if (AC == u',' || AC == u'.' || AC == u';') return true;
  const char16_t c = MajusculeNum(AC);
  if (Separateur() != 0 && c == MajusculeNum(Separateur())) return true;
  if (c == MajusculeNum(SeparateurDecimalLocal())) return true;
  return TypeDuree() && c == MajusculeNum(SeparateurHeureLocal());
}

// The larger count of the two bounds, a zero bound counting for nothing: -50 to 1000 gives 4.
// NormaliserTexte takes a count of 0 as no limit.
int ReglesNumeriques::CalculerNbChiffresEntiers() const {
  if (ValueType == vtTime) return 2;
  if (SansBornes()) return 9;
  int n = 0;
  if (MinValue != 0) n = NbChiffresNum(MinValue);
  if (MaxValue != 0) n = std::max(n, NbChiffresNum(MaxValue));
  return n;
}

String FormaterValeur(const ReglesNumeriques& ARegles, double AValeur) {
  if (EstValeurVide(AValeur)) AValeur = 0;
  if (ARegles.ValueType == vtTime) {
    const int heures = static_cast<int>(std::trunc(AValeur));
    // Rounded, because the fraction is inexact: 8.29 leaves slightly less than 0.29, and
    // truncating would show 28 minutes.
    const int minutes = static_cast<int>(std::lround(FracNum(AValeur) * 100));
    return Format(u"%.2d%s%.2d", {heures, String(1, ARegles.Separateur()), minutes});
  }
  if (ARegles.ValueType == vtInteger || !(ARegles.ShowDigits || FracNum(AValeur) != 0))
    return Format(u"%d", {static_cast<int64_t>(std::trunc(AValeur))});
  // The doubled percent sign comes out as one: two decimals give the pattern "%.2f".
  const String motif = Format(u"%%.%df", {ARegles.Decimal});
  String texte = Format(motif, {AValeur});
  std::replace(texte.begin(), texte.end(), SeparateurDecimalLocal(), ARegles.Separateur());
  if (!ARegles.ShowDigits)
    while (!texte.empty() && texte.back() == u'0') texte.pop_back();
  // A fraction rounded away leaves its separator alone.
  if (!texte.empty() && texte.back() == ARegles.Separateur()) texte.pop_back();
  return texte;
}

// The reverse of FormaterValeur: with 'h' as the separator and a decimal comma, "8h30" becomes
// "8,30", then 8.30. The separator is matched exactly, so a text holding another accepted one must
// go through NormaliserTexte first.
bool EssayerTexteVersValeur(const ReglesNumeriques& ARegles, StringView ATexte, double& AValeur) {
  String texte(ATexte);
  if (ARegles.Separateur() != 0)
    std::replace(texte.begin(), texte.end(), ARegles.Separateur(), SeparateurDecimalLocal());
  return TryStrToFloat(texte, AValeur, TFormatSettings::Processus());
}

double TexteVersValeur(const ReglesNumeriques& ARegles, StringView ATexte) {
  double valeur = 0;
  if (!EssayerTexteVersValeur(ARegles, ATexte, valeur))
    throw EConvertError(Format(u"« %s » n'est pas un nombre valide", {ATexte}));
  return valeur;
}

ValeurAppliquee CalculerValeurAppliquee(const ReglesNumeriques& ARegles, double AValeur) {
  ValeurAppliquee r;
  const String sep(1, ARegles.Separateur());
  // The value stays empty while a time or a duration shows zeros; the other types get no text
  // here.
  if (EstValeurVide(AValeur)) {
    r.Valeur = ValeurVide();
    if (ARegles.ValueType == vtTime)
      r.Texte = Format(u"00%s00", {sep});
    else if (ARegles.ValueType == vtHours)
      r.Texte = Format(ARegles.ShowDigits ? u"0%s00" : u"0%s0", {sep});
    return r;
  }
  double v = AValeur;
  if (ARegles.TypeDuree()) {
    const int f = std::min(ARegles.Decimal, 2);
    // Minutes past 59 come back to 59 with an error: 8.75 becomes 8.59. The small tolerance keeps
    // an inexact 0.59 from being taken for more.
    if (FracNum(v) * std::pow(10.0, f) > 59 + 1e-9) {
      v = std::trunc(v) + 0.59;
      r.Erreurs |= ieBadRange;
    }
    // The hours are capped and the minutes kept: with a maximum of 23.59, 24.15 becomes 23.15.
    if (ARegles.MaxValue != 0 && std::trunc(v) >= ARegles.MaxValue) v = std::trunc(ARegles.MaxValue) + FracNum(v);
  } else if (ARegles.SansBornes()) {
    v = std::clamp(v, -kLimiteNum, kLimiteNum);
  } else {
    // A zero bound counts as not set, except that a maximum alone still refuses negatives: from 0
    // to 100, -5 becomes 0 and 150 becomes 100. These corrections raise no error flag.
    if (ARegles.MinValue != 0 && v < ARegles.MinValue) v = ARegles.MinValue;
    if (ARegles.MaxValue != 0) {
      if (v < 0 && ARegles.MinValue == 0) v = 0;
      if (v > ARegles.MaxValue) v = ARegles.MaxValue;
    }
  }
  r.Valeur = v;
  r.Texte = FormaterValeur(ARegles, v);
  return r;
}

// An empty value reads as 0 for a duration and as the minimum otherwise. A zero maximum means no
// upper bound, whereas the minimum applies even at 0.
double LireValeur(const ReglesNumeriques& ARegles, double AStockee) {
  if (EstValeurVide(AStockee)) return ARegles.TypeDuree() ? 0 : ARegles.MinValue;
  if (ARegles.SansBornes()) return AStockee;
  if (AStockee < ARegles.MinValue) return ARegles.MinValue;
  if (ARegles.MaxValue != 0 && AStockee > ARegles.MaxValue) return ARegles.MaxValue;
  return AStockee;
}

// Works in a fixed order: leading zeros, minus signs, foreign characters and separators, fraction,
// integer digits, then range. The caret follows, moving back by one for each character removed
// before it.
TexteNormalise NormaliserTexte(const ReglesNumeriques& ARegles, StringView ATexte, int ACurseur) {
  TexteNormalise r;
  String t(ATexte);
  int c = std::clamp(ACurseur, 0, static_cast<int>(t.size()));
  int sel = 0;
  TInputErrors err = 0;
  const char16_t sep = ARegles.Separateur();

  // Leading zeros.
  if (ARegles.ValueType != vtTime) {
    // "007" with the caret at its end becomes "7" with the caret at 1. "0.5" loses its zero here
    // and gets it back below, when the separator is found first. A time keeps its zeros, as in
    // "08:30".
    size_t n = 0;
    while (n < t.size() && t[n] == u'0') ++n;
    if (n > 0) {
      t.erase(0, n);
      if (t.empty()) {
        t = u"0";
        c = 1;
      } else {
        c = std::max(0, c - static_cast<int>(n));
      }
    }
  }
  // Minus signs: only a first one, when negatives are allowed and it is not alone.
  for (size_t i = t.size(); i-- > 0;) {
    if (t[i] != u'-') continue;
    if (i != 0 || !ARegles.NegatifAutorise() || t.size() == 1) {
      t.erase(i, 1);
      if (static_cast<int>(i) < c) --c;
      err |= ieBadRange;
    }
  }
  const int n = ARegles.NbChiffresEntiers;
  const bool negatif = !t.empty() && t[0] == u'-';
  if (ARegles.ValueType == vtInteger) {
    for (size_t i = t.size(); i-- > 0;) {
      if (t[i] == u'-' || EstChiffreNum(t[i])) continue;
      t.erase(i, 1);
      if (static_cast<int>(i) < c) --c;
      err |= ieBadChar;
    }
    if (n > 0) {
      // The minus sign takes one place more than the digits.
      const size_t limite = static_cast<size_t>(negatif ? n + 1 : n);
      if (t.size() > limite) {
        t.resize(limite);
        err |= ieBadRange;
      }
    }
  } else {
    String resultat;
    bool separateurGarde = false;
    // Going from the end, the last separator is the one kept: "1.2.3" becomes "12.3". The extra
    // ones go without an error, unlike foreign characters.
    for (size_t i = t.size(); i-- > 0;) {
      const char16_t ch = t[i];
      if (EstChiffreNum(ch) || ch == u'-') {
        resultat.insert(resultat.begin(), ch);
        continue;
      }
      if (ARegles.EstSeparateur(ch) && !separateurGarde) {
        resultat.insert(resultat.begin(), sep);
        separateurGarde = true;
        continue;
      }
      if (!ARegles.EstSeparateur(ch)) err |= ieBadChar;
      if (static_cast<int>(i) < c) --c;
    }
    t = resultat;
    // Being 1-based, this is also the index of the first fraction digit; 0 means no separator.
    size_t s = separateurGarde ? t.find(sep) + 1 : 0;  // 1-based
    if (s > 0) {
      if (s == 1) {
        t.insert(t.begin(), u'0');
        s = 2;
        c = 2;
      }
      // A text ending on its separator gets a selected zero, which the next digit typed replaces:
      // "12." becomes "12.0" with the caret at 3.
      if (s == t.size()) {
        t += u'0';
        c = static_cast<int>(s);
        sel = 1;
      }
      const size_t fraction = t.size() - s;
      if (ARegles.TypeDuree() && fraction >= 2) {
        if (fraction > 2) t.resize(s + 2);
        const String minutes = t.substr(s, 2);
        // Minutes over 59 are flagged and left in the text; CalculerValeurAppliquee is what
        // corrects the value. The digit tests come first because std::stoi throws on a text it
        // cannot read.
        if (!EstChiffreNum(minutes[0]) || !EstChiffreNum(minutes[1]) ||
            std::stoi(std::string(minutes.begin(), minutes.end())) > 59)
          err |= ieDoublePrecision;
      }
      if (ARegles.ValueType == vtFloat && fraction > static_cast<size_t>(ARegles.Decimal)) {
        t.resize(s + static_cast<size_t>(ARegles.Decimal));
        c = static_cast<int>(t.size());
        err |= ieDoublePrecision;
      }
      if (n > 0) {
        const size_t entiers = s - 1;
        if (negatif && entiers > static_cast<size_t>(n + 1)) {
          t.erase(static_cast<size_t>(n + 1), entiers - static_cast<size_t>(n + 1));
          err |= ieBadRange;
          c = std::min(c, n + 1);
        } else if (!negatif && entiers > static_cast<size_t>(n)) {
          const String fractionTexte = t.substr(s);
          // With two integer digits, typing 3 after the 12 of "12.45" gives "123.45" with the
          // caret at 3, then "12.35" with the caret at 4: the digit replaces the first of the
          // fraction.
          if (c == n + 1) {
            // The digit typed past the integer part goes on into the fraction.
            String suite = fractionTexte.empty() ? String() : fractionTexte.substr(1);
            t = t.substr(0, static_cast<size_t>(n)) + sep + t[static_cast<size_t>(n)] + suite;
            c = n + 2;
            sel = 0;
          } else {
            t = t.substr(0, static_cast<size_t>(n)) + sep + fractionTexte;
            if (ARegles.ValueType == vtFloat) {
              err |= ieBadRange;
              c = std::min(c, n);
            }
          }
        }
      }
    } else if (n > 0) {
      if (negatif && t.size() > static_cast<size_t>(n + 1)) {
        t.resize(static_cast<size_t>(n + 1));
        err |= ieBadRange;
      } else if (!negatif && t.size() > static_cast<size_t>(n)) {
        // The separator is supplied when the integer part is full: with two digits, "123" becomes
        // "12", the separator and "3"; what follows is dropped.
        t = t.substr(0, static_cast<size_t>(n)) + sep + t[static_cast<size_t>(n)];
        c = static_cast<int>(t.size());
      }
    }
  }
  c = std::clamp(c, 0, static_cast<int>(t.size()));
  double valeur = 0;
  r.Conversion = EssayerTexteVersValeur(ARegles, t, valeur);
  r.Valeur = valeur;
  // Out of bounds is reported but the text stays as it is, since a number being typed may pass
  // through values below the minimum.
  if (!(err & ieBadRange) && !ARegles.SansBornes() && r.Conversion &&
      (valeur < ARegles.MinValue || (ARegles.MaxValue != 0 && valeur > ARegles.MaxValue)))
    err |= ieBadRange;
  r.Texte = t;
  r.Curseur = c;
  r.LongueurSelection = sel;
  r.Erreurs = err;
  return r;
}

// The caret's place chooses the step: with two decimals and an increment of 1, "12.50" moves by
// 0.01 when the caret is past the separator and by 1 before it. The rounding removes the error of
// the power.
double PasCourant(const ReglesNumeriques& ARegles, StringView ATexte, int ACurseur, double AIncrement) {
  const char16_t sep = ARegles.Separateur();
  const size_t pos = sep == 0 ? StringView::npos : ATexte.find(sep);
  if (pos != StringView::npos && ACurseur > static_cast<int>(pos)) {
    const double unite = std::pow(10.0, -ARegles.Decimal);
    return std::round(unite * std::pow(10.0, ARegles.Decimal)) / std::pow(10.0, ARegles.Decimal) * AIncrement;
  }
  return AIncrement;
}

double ValeurApresPas(const ReglesNumeriques& ARegles, double ACourante, double AStockee, double APas, bool AHaut) {
  // Going up, the stored value's fraction decides the carry: a duration at 8.59 plus 0.01 goes to
  // 9, and a decimal number at 1.99 goes to 2.
  const double fraction = EstValeurVide(AStockee) ? 0 : FracNum(AStockee);
  double v;
  if (!AHaut)
    v = ACourante - APas;
  else if (ARegles.TypeDuree() && APas < 1 && APas + fraction > 0.59 + 1e-9)
    v = std::trunc(ACourante) + 1;
  else if (ARegles.ValueType == vtFloat && APas + fraction > 0.99 + 1e-9)
    v = std::trunc(ACourante) + 1;
  else
    v = ACourante + APas;
  if (ARegles.SansBornes()) return std::clamp(v, -kLimiteNum, kLimiteNum);
  // std::clamp needs its low bound not above its high one, so the maximum is raised to the minimum
  // when it is smaller, as when left at 0.
  return std::clamp(v, ARegles.MinValue, std::max(ARegles.MinValue, ARegles.MaxValue));
}

// One line of text per flag, in a fixed order; no flag gives an empty text.
String TexteErreurs(const ReglesNumeriques& ARegles, TInputErrors AErreurs) {
  String avis;
  const String sep(1, ARegles.Separateur());
  if (AErreurs & ieBadChar) {
    if (ARegles.ValueType == vtInteger) {
      avis += ARegles.NegatifAutorise() ? RS_IntegerCharMinus : RS_IntegerChar;
    } else {
      String liste = ARegles.NegatifAutorise() ? u", ; . -" : u", ; . ";
      // The duration's own separators join the list, unless already there.
      if (ARegles.TypeDuree())
        for (char16_t c : {ARegles.Separateur(), SeparateurHeureLocal(), u':'})
          if (liste.find(c) == String::npos) (liste += u' ') += c;
      avis += Format(RS_NumbersAndChars, {liste});
    }
    avis += u"\r\n";
  }
  if (AErreurs & ieBadRange) {
    if (ARegles.ValueType == vtTime)
      avis += Format(RS_HoursValue, {23, sep, 59});
    else if (!ARegles.SansBornes())
      avis += Format(RS_BadRangeValue,
                     {FormaterValeur(ARegles, ARegles.MinValue), FormaterValeur(ARegles, ARegles.MaxValue)});
    avis += u"\r\n";
  }
  if (AErreurs & ieDoublePrecision) {
    // The same flag has two meanings: minutes over 59 for a duration, too many decimals for a
    // decimal number.
    avis += ARegles.TypeDuree() ? String(RS_TimePrecision) : Format(RS_ValuePrecision, {ARegles.Decimal});
    avis += u"\r\n";
  }
  return avis;
}

}  // namespace orv
