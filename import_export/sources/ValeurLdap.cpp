/*
 * Turns one raw directory value into the text an import column receives, according to the kind the
 * schema gives it. Numbers and times are parsed strictly, the whole value having to match, and one
 * that cannot be read becomes an empty text instead of an error. Times pass through Unix seconds,
 * computed by LireTemps with its own calendar arithmetic, before being formatted.
 */
#include "import_export/sources/ValeurLdap.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "import_export/sources/Chaines_ImportLDAP.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"

namespace orv {
namespace {

// The whole text must be one number: "-5" passes, while "12a" or a value beyond 64 bits is
// refused.
bool LireEntier(std::string_view ATexte, int64_t& AValeur) {
  if (ATexte.empty() || ATexte.front() == '+') return false;
  const auto [fin, erreur] = std::from_chars(ATexte.data(), ATexte.data() + ATexte.size(), AValeur);
  return erreur == std::errc() && fin == ATexte.data() + ATexte.size();
}

// ANombre digits at APosition.
bool Chiffres(std::string_view ATexte, size_t APosition, size_t ANombre, int& AValeur) {
  // The bounds are checked first, so callers may probe for optional digits near the end of the
  // text.
  if (APosition + ANombre > ATexte.size()) return false;
  AValeur = 0;
  for (size_t i = APosition; i < APosition + ANombre; ++i) {
    if (ATexte[i] < '0' || ATexte[i] > '9') return false;
    AValeur = AValeur * 10 + (ATexte[i] - '0');
  }
  return true;
}

// Days from 1970-01-01 to a date of the Gregorian calendar.
int64_t JoursDepuis1970(int AAnnee, int AMois, int AJour) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  const int a = AAnnee - (AMois <= 2);
  // Rounds down for negative years too, where plain division would round towards zero.
  const int ere = (a >= 0 ? a : a - 399) / 400;
  const int annee = a - ere * 400;
  const int jourAnnee = (153 * (AMois + (AMois > 2 ? -3 : 9)) + 2) / 5 + AJour - 1;
  const int jourEre = annee * 365 + annee / 4 - annee / 100 + jourAnnee;
  // 146097 is the number of days in 400 years. For 1970-01-01, ere is 4, annee 369 and jourEre
  // 135080: 584388 + 135080 - 719468 = 0.
  return static_cast<int64_t>(ere) * 146097 + jourEre - 719468;
}

// A generalized time ("YYYYMMDDHH[MM[SS]][.f]" then "Z" or "+hhmm"/"-hhmm") or, with
// AAnneeSurDeux, a UTC time ("YYMMDDHHMM[SS]" then the zone), as Unix seconds.
bool LireTemps(std::string_view ATexte, bool AAnneeSurDeux, int64_t& ASecondes) {
  int annee = 0, mois = 0, jour = 0, heure = 0, minute = 0, seconde = 0;
  size_t p = 0;
  if (AAnneeSurDeux) {
    if (!Chiffres(ATexte, 0, 2, annee)) return false;
    // 49 gives 2049 and 50 gives 1950.
    annee += annee < 50 ? 2000 : 1900;
    p = 2;
  } else {
    if (!Chiffres(ATexte, 0, 4, annee)) return false;
    p = 4;
  }
  if (!Chiffres(ATexte, p, 2, mois) || !Chiffres(ATexte, p + 2, 2, jour) || !Chiffres(ATexte, p + 4, 2, heure))
    return false;
  p += 6;
  // Minutes may be missing from a generalized time only; seconds are optional in both forms.
  if (Chiffres(ATexte, p, 2, minute)) {
    p += 2;
    if (Chiffres(ATexte, p, 2, seconde)) p += 2;
  } else if (AAnneeSurDeux) {
    return false;
  }
  if (p < ATexte.size() && (ATexte[p] == '.' || ATexte[p] == ',')) {
    ++p;
    const size_t debut = p;
    while (p < ATexte.size() && ATexte[p] >= '0' && ATexte[p] <= '9') ++p;
    if (p == debut) return false;
  }
  // The month is tested before DaysInAMonth is called with it. Second 60 is let through for leap
  // seconds and counted as 59 below.
  if (annee < 1 || mois < 1 || mois > 12 || jour < 1 || jour > DaysInAMonth(annee, mois) || heure > 23 || minute > 59 ||
      seconde > 60)
    return false;
  int decalage = 0;
  if (p < ATexte.size() && ATexte[p] == 'Z') {
    ++p;
  } else if (p < ATexte.size() && (ATexte[p] == '+' || ATexte[p] == '-')) {
    const bool negatif = ATexte[p] == '-';
    int h = 0, m = 0;
    if (!Chiffres(ATexte, p + 1, 2, h) || h > 23) return false;
    if (Chiffres(ATexte, p + 3, 2, m)) {
      if (m > 59) return false;
      // The offset is subtracted at the end to reach UTC: with "+0130" it is 5400 seconds, so
      // 12:00 becomes 10:30.
      decalage = (h * 60 + m) * 60;
      p += 5;
    } else {
      decalage = h * 3600;
      p += 3;
    }
    if (negatif) decalage = -decalage;
  } else {
    return false;
  }
  if (p != ATexte.size()) return false;
  ASecondes =
      JoursDepuis1970(annee, mois, jour) * 86400 + heure * 3600 + minute * 60 + std::min(seconde, 59) - decalage;
  return true;
}

}  // namespace

String TexteValeurLdap(TypeValeurLdap AType, std::string_view AValeur) {
  switch (AType) {
    case TypeValeurLdap::Chaine: return UTF8ToString(AValeur);
    case TypeValeurLdap::Booleen:
      if (AValeur == "TRUE") return LoadResString(RS_LdapVrai);
      if (AValeur == "FALSE") return LoadResString(RS_LdapFaux);
      return {};
    case TypeValeurLdap::Entier:
    case TypeValeurLdap::GrandEntier: {
      int64_t valeur = 0;
      if (!LireEntier(AValeur, valeur)) return {};
      // 2147483648 gives an empty text as Entier but is kept as GrandEntier.
      if (AType == TypeValeurLdap::Entier && (valeur < INT32_MIN || valeur > INT32_MAX)) return {};
      return IntToStr(valeur);
    }
    case TypeValeurLdap::ChaineOctets: return LoadResString(RS_LdapChaineOctets);
    case TypeValeurLdap::Temps: {
      int64_t secondes = 0;
      // The four-digit year is tried first. "991231235959Z" fails that way, its month reading as
      // 31, and is then taken as 1999-12-31 23:59:59.
      const bool generalise = AValeur.size() >= 10 && LireTemps(AValeur, false, secondes);
      if (!generalise && !LireTemps(AValeur, true, secondes)) return {};
      try {
        return DateTimeToStr(UnixToDateTime(secondes, false));
      } catch (const Exception&) {
        return {};
      }
    }
    case TypeValeurLdap::DescripteurSecurite: return LoadResString(RS_LdapDescripteurSecurite);
  }
  return {};
}

}  // namespace orv
