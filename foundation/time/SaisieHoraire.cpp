/*
 * Parses a typed duration in one left-to-right pass: blanks, an optional sign, a run of digits,
 * then either a decimal number or hours and minutes, as the options choose. The sign is applied at
 * the end and the range tested last, so an out-of-range value is still handed back, while a parse
 * that stops early leaves zero.
 */
#include "foundation/time/SaisieHoraire.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {

namespace {

// Beyond this a number of hours no longer fits the duration range.
constexpr int64_t kNombreMax = 35204649;

bool EstChiffreSaisie(char16_t AC) { return AC >= u'0' && AC <= u'9'; }
bool EstBlanc(char16_t AC) { return AC == u' ' || AC == u'\t' || AC == u'\n' || AC == u'\r'; }

// Reads a run of digits from p; false when the number grows beyond the limit.
bool LireNombre(StringView AS, size_t& AP, int64_t& AN) {
  AN = 0;
  while (AP < AS.size() && EstChiffreSaisie(AS[AP])) {
    AN = AN * 10 + (AS[AP] - u'0');
    // Testing after each digit keeps AN far from overflow however long the run is.
    if (AN > kNombreMax) return false;
    ++AP;
  }
  return true;
}

}  // namespace

TSaisieHoraire::TypeErreurSaisieHoraire TSaisieHoraire::ValiderSaisie(
    StringView AChaine, const TypeOptionsSaisieDuree& AOptionSaisieDuree, const TypeDuree& ADureeMin,
    const TypeDuree& ADureeMax, const TypeDuree& ADureeSequence, TypeDuree& ADureeSaisie) {
  ADureeSaisie = 0;
  const size_t n = AChaine.size();
  size_t p = 0;
  while (p < n && EstBlanc(AChaine[p])) ++p;
  if (p == n || !(AChaine[p] == u'+' || AChaine[p] == u'-' || EstChiffreSaisie(AChaine[p]))) return esFormatInvalide;
  const bool negatif = AChaine[p] == u'-';
  if (AChaine[p] == u'+' || AChaine[p] == u'-') {
    ++p;
    while (p < n && EstBlanc(AChaine[p])) ++p;
    if (p == n) return esFormatInvalide;
  }

  const size_t debutChiffres = p;
  const bool commenceParZero = AChaine[p] == u'0';
  int64_t nombre;
  if (!LireNombre(AChaine, p, nombre)) return esDureeHorsLimite;

  TypeDuree duree;
  if (AOptionSaisieDuree.Contient(SD_EnSequence) || AOptionSaisieDuree.Contient(SD_EnCentieme)) {
    TFormatSettings fs = TFormatSettings::Francais();
    if (p < n && (AChaine[p] == u',' || AChaine[p] == u'.' || AChaine[p] == fs.DecimalSeparator))
      fs.DecimalSeparator = AChaine[p];
    double valeur;
    // Reads again from the first digit, without the sign, because the first run stopped at the
    // separator in 8,5.
    if (!TryStrToFloat(AChaine.substr(debutChiffres), valeur, fs)) return esFormatInvalide;
    duree = AOptionSaisieDuree.Contient(SD_EnCentieme) ? valeur / HeuresParJour : valeur * ADureeSequence;
  } else {
    auto sauterNonChiffres = [&] {
      while (p < n && !EstChiffreSaisie(AChaine[p])) ++p;
    };
    sauterNonChiffres();
    int64_t heures, minutes;
    if (p == n) {
      // One run of digits: hours, or hours and minutes written together.
      if (commenceParZero || (nombre >= 100 && nombre >= DureeEnUnites(ADureeMax, HeuresParJour))) {
        // With a 24 hour maximum, 830 is at least 100 and at least 24, so it gives 8 and 30; 0830
        // gets here by its leading zero, and 08 means 0 h 08.
        heures = nombre / 100;
        minutes = nombre % 100;
      } else {
        heures = nombre;
        minutes = 0;
      }
    } else {
      if (!LireNombre(AChaine, p, minutes)) return esDureeHorsLimite;
      // 8h30mn is accepted: text after the minutes is skipped, and only a third run of digits is
      // refused.
      sauterNonChiffres();
      if (p < n) return esFormatInvalide;
      heures = nombre;
    }
    if (minutes >= 60) return esFormatInvalide;
    DureeDepuisUnites(duree, MinutesParJour, heures * 60 + minutes);
  }
  ADureeSaisie = negatif ? -duree : duree;
  return ADureeMin <= ADureeSaisie && ADureeSaisie < ADureeMax ? esAucune : esDureeHorsLimite;
}

}  // namespace orv
