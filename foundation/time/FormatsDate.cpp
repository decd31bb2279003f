/*
 * Everything here rests on the order of day, month and year found in the short date format of the
 * French settings. LireOrdre works that order out, and both the splitting of a typed date and the
 * building of formats and masks branch on it. The text functions take the display pattern from
 * CalculerFormatsSaisieDate, edit it as the options ask and pass it to FormatDateTime. The date
 * range text is then assembled from the single date and time texts. No state is kept between
 * calls, so the order is worked out again each time.
 */
#include "foundation/time/FormatsDate.h"

#include <cmath>

#include "foundation/time/CustomTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {

namespace {

const TFormatSettings& Reglages() { return TFormatSettings::Francais(); }

// 1-based positions of the first day, month and year letters in the short
// date format, 0 for a letter that is absent.
struct OrdreDate {
  size_t J, M, A;
};

OrdreDate LireOrdre() {
  OrdreDate o{0, 0, 0};
  const String& f = Reglages().ShortDateFormat;
  // Scanning from the end lets the first letter of each group win: "dd/mm/yyyy" gives J = 1, M =
  // 4, A = 7.
  for (size_t i = f.size(); i-- > 0;) {
    switch (f[i]) {
      case u'd':
      case u'D': o.J = i + 1; break;
      case u'm':
      case u'M': o.M = i + 1; break;
      case u'y':
      case u'Y': o.A = i + 1; break;
      default: break;
    }
  }
  return o;
}

void Remplacer(String& AS, StringView AQuoi, StringView APar) {
  const size_t p = AS.find(AQuoi);
  if (p != String::npos) AS.replace(p, AQuoi.size(), APar);
}

}  // namespace

bool DecomposerDateSaisie(StringView AChaine, uint16_t& AAnnee, uint16_t& AMois, uint16_t& AJour) {
  const char16_t sep = Reglages().DateSeparator;
  StringView morceaux[3];
  const size_t p1 = AChaine.find(sep);
  morceaux[0] = AChaine.substr(0, p1);
  if (p1 != StringView::npos) {
    const StringView reste = AChaine.substr(p1 + 1);
    const size_t p2 = reste.find(sep);
    morceaux[1] = reste.substr(0, p2);
    // The third piece takes all that follows the second separator; a piece that was not typed
    // stays empty.
    if (p2 != StringView::npos) morceaux[2] = reste.substr(p2 + 1);
  }
  uint16_t nombres[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    int32_t v;
    // The first unreadable piece ends the reading, so the numbers after it stay 0 even when they
    // are readable: "15/x/2026" gives 15, 0, 0.
    if (!TryStrToInt(morceaux[i], v)) break;
    nombres[i] = static_cast<uint16_t>(v);
  }
  // This tests the first number typed, whichever field it is: the day in a day-first order, the
  // year in a year-first one.
  if (nombres[0] == 0) return false;

  const OrdreDate o = LireOrdre();
  uint16_t annee, mois, jour;
  if (o.A < o.M && o.M < o.J) {
    annee = nombres[0], mois = nombres[1], jour = nombres[2];
  } else if (o.J < o.M && o.M < o.A) {
    jour = nombres[0], mois = nombres[1], annee = nombres[2];
  } else {
    mois = nombres[0], jour = nombres[1], annee = nombres[2];
  }
  // A missing day becomes 1 but a missing month stays 0, so a caller can tell that no month was
  // typed: "2026" in year-first order gives year 2026, month 0, day 1.
  if (jour < 1) jour = 1;
  if (jour > 31) jour = 31;
  if (mois > 12) mois = 12;
  AAnnee = annee;
  AMois = mois;
  AJour = jour;
  return true;
}

void CalculerFormatsSaisieDate(String& AFormatAffichage, String& AMasqueSaisie,
                               String& AMasqueVide) {
  const OrdreDate o = LireOrdre();
  const String s(1, Reglages().DateSeparator);
  if (o.A < o.M && o.M < o.J) {
    AFormatAffichage = u"yyyy/mm/dd";
    // The backslash makes the separator a literal of the mask. The mask and the empty text hold
    // the real separator, while the display format keeps "/" for FormatDateTime to replace.
    AMasqueSaisie = Format(u"!0000\\%s90\\%s90;1;0", {s, s});
    AMasqueVide = Format(u"0000%s00%s00", {s, s});
    return;
  }
  // Day-first and month-first orders share one mask, since both are two digits, two digits, then a
  // four-digit year; only the display format tells them apart.
  AMasqueSaisie = Format(u"!90\\%s90\\%s0000;1;0", {s, s});
  AMasqueVide = Format(u"00%s00%s0000", {s, s});
  AFormatAffichage = (o.J < o.M && o.M < o.A) ? u"dd/mm/yyyy" : u"mm/dd/yyyy";
}

String FormaterDureeEnHeures(TDateTime ADuree, const TypeDateTimeFormat& AOptions) {
  // Whole seconds from the rounded milliseconds, so that 0.99999999 day is
  // not a day of 23h60.
  const double ms = std::round(std::fabs(ADuree) * static_cast<double>(MSecsPerDay));
  const int64_t secondes = static_cast<int64_t>(ms) / 1000;
  // Hours are not reduced to days: 93909 s gives 26 h, 1565 % 60 = 5 min and 9 s.
  const int64_t heures = secondes / 3600, minutes = secondes / 60 % 60, s = secondes % 60;
  // A negative duration of less than one second shows no sign, which avoids "-00h00".
  const String signe = ADuree < 0 && secondes > 0 ? u"-" : u"";
  if (AOptions.Contient(dfAvecSecondes))
    return signe + Format(u"%.2d%s%.2d%s%.2d%s", {heures, CaractereHeure, minutes,
                                                  ConstAbreviationMinute, s, CaractereSeconde});
  return signe + Format(u"%.2d%s%.2d", {heures, CaractereHeure, minutes});
}

String FormaterHeureSelonLocale(TDateTime AHeure, const TypeDateTimeFormat& AOptions) {
  // "nn" stands for minutes, because "mm" would be read as the month.
  return FormatDateTime(AOptions.Contient(dfAvecSecondes) ? u"hh:nn:ss" : u"hh:nn", AHeure,
                        TFormatSettings::Invariant());
}

String FormaterDateSelonOptions(TDateTime ADate, const TypeDateTimeFormat& AOptions) {
  String format, masque, vide;
  CalculerFormatsSaisieDate(format, masque, vide);
  if (AOptions.Contient(dfPrefixeNomJour))
    format = u"ddd " + format;
  else if (AOptions.Contient(dfPrefixeNomJourLong))
    format = u"dddd " + format;
  if (AOptions.Contient(dfAnnee2Digits)) {
    Remplacer(format, u"yyyy", u"yy");
  } else if (!AOptions.Contient(dfAnnee4Digits)) {
    const String sep(1, Reglages().DateSeparator);
    // The year goes with one separator so that none is left dangling: "dd/mm/yyyy" loses the five
    // characters "/yyyy", while "yyyy/mm/dd", with nothing before its year, loses "yyyy/".
    const size_t avant = format.find(sep + u"yyyy");
    if (avant != String::npos)
      format.erase(avant, 5);
    else
      Remplacer(format, u"yyyy" + sep, u"");
  }
  const String date = FormatDateTime(format, ADate, Reglages());
  if (!AOptions.Contient(dfAvecHeures) && !AOptions.Contient(dfAvecSecondes)) return date;
  return Format(u"%s %s %s", {date, RS_ALHeure, FormaterHeureSelonLocale(ADate, AOptions)});
}

String FormaterIntervalleDates(TDateTime ADebut, TDateTime AFin,
                               const TypeDateTimeFormat& AOptions) {
  // The integer part of a date-time is its day, so two times on the same day do not repeat the
  // date.
  if (std::trunc(ADebut) != std::trunc(AFin))
    return Format(RS_DuAu, {FormaterDateSelonOptions(ADebut, AOptions),
                            FormaterDateSelonOptions(AFin, AOptions)});
  if (AOptions.Contient(dfAvecHeures) && ADebut - std::trunc(ADebut) != AFin - std::trunc(AFin))
    return Format(
        RS_EntreLesHeures,
        {FormaterDateSelonOptions(ADebut, AOptions - TypeDateTimeFormat{dfAvecHeures}),
         FormaterHeureSelonLocale(ADebut, AOptions), FormaterHeureSelonLocale(AFin, AOptions)});
  return FormaterDateSelonOptions(ADebut, AOptions);
}

}  // namespace orv
