/*
 * Builds the French and the invariant conventions and lends them out by reference. Each accessor
 * holds its own static object, built on the first call and kept from then on. Processus and
 * Francais start from the same builder but are distinct objects, so a change made through
 * Processus does not reach Francais.
 */
#include "platform/rtl/FormatSettings.h"

namespace orv {

namespace {
// Fills in the names only: separators, date formats and currency are the struct's member defaults,
// so editing a default there changes the French settings.
TFormatSettings CreerFrancais() {
  TFormatSettings s;
  s.ShortMonthNames = {u"janv.", u"févr.", u"mars", u"avr.", u"mai", u"juin",
                       u"juil.", u"août", u"sept.", u"oct.", u"nov.", u"déc."};
  s.LongMonthNames = {u"janvier", u"février", u"mars",      u"avril",   u"mai",      u"juin",
                      u"juillet", u"août",    u"septembre", u"octobre", u"novembre", u"décembre"};
  s.ShortDayNames = {u"dim.", u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam."};
  s.LongDayNames = {u"dimanche", u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi"};
  return s;
}

// Members not assigned here, such as DateSeparator and CurrencyDecimals, keep the struct's
// defaults.
TFormatSettings CreerInvariant() {
  TFormatSettings s;
  s.DecimalSeparator = u'.';
  s.ThousandSeparator = u',';
  s.ShortDateFormat = u"MM/dd/yyyy";
  s.LongDateFormat = u"dddd, dd MMMMM yyyy";
  s.ShortTimeFormat = u"HH:mm";
  s.LongTimeFormat = u"HH:mm:ss";
  s.TimeAMString = u"AM";
  s.TimePMString = u"PM";
  s.CurrencyString = u"\u00A4";
  s.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  s.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  return s;
}
}  // namespace

TFormatSettings& TFormatSettings::Processus() {
  static TFormatSettings s = CreerFrancais();
  return s;
}

const TFormatSettings& TFormatSettings::Francais() {
  static const TFormatSettings s = CreerFrancais();
  return s;
}

const TFormatSettings& TFormatSettings::Invariant() {
  static const TFormatSettings s = CreerInvariant();
  return s;
}

}  // namespace orv
