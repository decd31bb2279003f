/*
 * Reduces a locale's short date pattern to one of three fixed field orders and a separator
 * character, then stores both in the format settings. Only the positions of the first day, month
 * and year letters matter; their repetition does not.
 */
#include "shell/noyau/FormatDateCourte.h"

#include "platform/rtl/Locales.h"

namespace orv {

namespace {

bool EstLettre(char16_t AC) { return (AC >= u'a' && AC <= u'z') || (AC >= u'A' && AC <= u'Z'); }

}  // namespace

// For "y-MM-dd" the year is found at 0, the month at 2 and the day at 5, which gives "yyyy/mm/dd"
// with '-'.
TypeFormatDateCourte FormatDateCourteDepuisMotif(StringView AMotifLocale) {
  // Position of the first day, month and year field, outside quoted text.
  size_t jour = StringView::npos, mois = StringView::npos, annee = StringView::npos;
  char16_t separateur = 0;
  bool entreGuillemets = false;
  bool champVu = false;
  for (size_t i = 0; i < AMotifLocale.size(); ++i) {
    const char16_t c = AMotifLocale[i];
    if (c == u'\'') {
      // A doubled quote switches the state twice and so leaves it unchanged.
      entreGuillemets = !entreGuillemets;
      continue;
    }
    if (entreGuillemets) continue;
    if (EstLettre(c)) {
      champVu = true;
      if ((c == u'd') && jour == StringView::npos) jour = i;
      if ((c == u'M' || c == u'L') && mois == StringView::npos) mois = i;
      if ((c == u'y' || c == u'Y' || c == u'u') && annee == StringView::npos) annee = i;
    } else if (champVu && separateur == 0 && c != u' ' && c != u'\u200F' && c != u'\u200E') {
      // Spaces and direction marks are passed over: "d. M. y" gives '.'.
      separateur = c;
    }
  }
  if (separateur == 0) separateur = u'/';
  TypeFormatDateCourte resultat{String(), separateur};
  // A missing field counts as coming after any field that is present, and never as coming before
  // one.
  const auto avant = [](size_t APremier, size_t ASecond) {
    return APremier != StringView::npos && (ASecond == StringView::npos || APremier < ASecond);
  };
  if (avant(annee, jour) && avant(annee, mois) && avant(mois, jour))
    resultat.Format = u"yyyy/mm/dd";
  else if (avant(jour, mois) && avant(jour, annee) && avant(mois, annee))
    resultat.Format = u"dd/mm/yyyy";
  else
    resultat.Format = u"mm/dd/yyyy";
  return resultat;
}

void AppliquerFormatDateCourteLocale(TFormatSettings& ASettings) {
  const TypeFormatDateCourte format = FormatDateCourteDepuisMotif(MotifDateCourteLocale());
  ASettings.ShortDateFormat = format.Format;
  ASettings.DateSeparator = format.Separateur;
}

}  // namespace orv
