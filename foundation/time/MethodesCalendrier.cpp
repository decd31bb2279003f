#include "foundation/time/MethodesCalendrier.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {

namespace {

TDateTime JourPlusProche(TDateTime date, int decalage) {
  const int jour = DayOfWeek(date);
  return std::trunc(date) - static_cast<double>((jour + decalage) % 7) + 3;
}

// Day names of the locale are lower-case Latin letters.
char16_t VersMajuscule(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'\u00E0' && c <= u'\u00FE' && c != u'\u00F7'))
    return static_cast<char16_t>(c - 32);
  return c;
}

}  // namespace

TDateTime TMethodesCalendrier::LundiLePlusProche(TDateTime ADate) { return JourPlusProche(ADate, 1); }

TDateTime TMethodesCalendrier::DimancheLePlusProche(TDateTime ADate) {
  return JourPlusProche(ADate, 2);
}

String TMethodesCalendrier::JourDelphiToStr(uint32_t AJourDelphi, bool NomLong) {
  if (AJourDelphi < 1 || AJourDelphi > 7) throw ERangeError(u"Erreur de vérification d'étendue");
  const TFormatSettings& fs = TFormatSettings::Francais();
  return (NomLong ? fs.LongDayNames : fs.ShortDayNames)[AJourDelphi - 1];
}

String TJourOV::JourToStr(TypeJourOV AJourOV, bool ANomLong, bool AUpperCase,
                          bool A1ereLettreUpperCase) {
  const uint32_t jourDelphi = AJourOV < OV_Dimanche ? AJourOV + 1u : 1u;
  String nom = TMethodesCalendrier::JourDelphiToStr(jourDelphi, ANomLong);
  if (AUpperCase) {
    for (char16_t& c : nom) c = VersMajuscule(c);
  } else if (A1ereLettreUpperCase && !nom.empty()) {
    nom[0] = VersMajuscule(nom[0]);
  }
  return nom;
}

}  // namespace orv
