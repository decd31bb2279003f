/*
 * Writes signed counts of minutes or hundredths of an hour as text, and converts the former to the
 * latter. Each count's text is built from its unsigned magnitude with the sign put in front
 * separately, so -25 hundredths keep their minus before a zero hour count. The separators are read
 * from the globals below at each call.
 */
#include "foundation/time/CustomTime.h"

#include <cstdlib>

#include "foundation/time/GroupementMilliers.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {

char16_t CaractereHeure = u'h';
char16_t SeparateurDecimalHeure = TFormatSettings::Francais().DecimalSeparator;
String ConstAbreviationMinute = u"mn";
char16_t CaractereSeconde = u's';

namespace {

// Subtracting from unsigned zero also gives the magnitude of INT32_MIN, 2147483648, where negating
// the int would overflow.
uint32_t Abs(int32_t AV) { return AV < 0 ? 0u - static_cast<uint32_t>(AV) : static_cast<uint32_t>(AV); }

String DeuxChiffres(uint32_t AV) { return Format(u"%.2d", {AV}); }

String Signe(int32_t AV) { return AV < 0 ? u"-" : u""; }

}  // namespace

String TCustomTime::HeureEnChaine(int32_t AHeureCentieme, bool AEnCentiemes, bool AFormat, StringView ACarSepar) {
  String separateur;
  if (AFormat) {
    if (AEnCentiemes)
      separateur = SeparateurDecimalHeure;
    else if (!ACarSepar.empty())
      separateur = ACarSepar;
    else separateur = CaractereHeure;
  }
  const uint32_t v = Abs(AHeureCentieme);
  const uint32_t reste = v % 100;
  // A remainder of 99 gives 5990 / 100 = 59, so the rounded minutes never reach 60 and need no
  // carry into the hours.
  return Signe(AHeureCentieme) + UIntToStr(v / 100) + separateur +
         DeuxChiffres(AEnCentiemes ? reste : (reste * 60 + 50) / 100);
}

String TCustomTime::MinuteToString(int32_t AMinutes, bool AAvecSepMilliers) {
  const uint32_t m = Abs(AMinutes);
  String heures = UIntToStr(m / 60);
  if (AAvecSepMilliers) heures = GrouperMilliers(heures, u" ");
  return Signe(AMinutes) + heures + CaractereHeure + DeuxChiffres(m % 60);
}

int32_t TCustomTime::MinuteToCentihour(int32_t AMinutes) {
  const int64_t m = std::llabs(int64_t{AMinutes});
  // 59 minutes give 5930 / 60 = 98, so no carry arises; working on the magnitude makes -1 give -2.
  const int64_t c = (m / 60) * 100 + ((m % 60) * 100 + 30) / 60;
  return static_cast<int32_t>(AMinutes < 0 ? -c : c);
}

String TCustomTime::CentihourToString(int32_t ACentihours, bool AMinimiser) {
  const uint32_t c = Abs(ACentihours);
  const uint32_t r = c % 100;
  String texte = Signe(ACentihours) + UIntToStr(c / 100);
  if (!AMinimiser) return texte + SeparateurDecimalHeure + DeuxChiffres(r);
  if (r == 0) return texte;
  // 150 leaves 50 and gives "1,5"; 105 leaves 5, whose leading zero must stay: "1,05".
  if (r % 10 == 0) return texte + SeparateurDecimalHeure + UIntToStr(r / 10);
  return texte + SeparateurDecimalHeure + DeuxChiffres(r);
}

String TCustomTime::FormatHeure(TDateTime AHeure) {
  TFormatSettings fs;
  fs.TimeSeparator = CaractereHeure;
  return FormatDateTime(u"hh:nn", AHeure, fs);
}

}  // namespace orv
