/*
 * Turns dates into the nearest Monday or Sunday and day numbers into French names. Both roundings
 * share one shift formula and differ only by an offset, and timetable days are renumbered before
 * the name lookup.
 */
#include "foundation/time/MethodesCalendrier.h"

#include <cmath>

#include "foundation/text/Chaine.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {

namespace {

TDateTime JourPlusProche(TDateTime ADate, int ADecalage) {
  const int jour = DayOfWeek(ADate);
  // The remainder is 3 on the wanted day, so +3 cancels it: for Monday, Thursday gives (5 + 1) % 7
  // = 6, three days back, and Friday gives 0, three forward.
  return std::trunc(ADate) - static_cast<double>((jour + ADecalage) % 7) + 3;
}

}  // namespace

TDateTime TMethodesCalendrier::LundiLePlusProche(TDateTime ADate) { return JourPlusProche(ADate, 1); }

TDateTime TMethodesCalendrier::DimancheLePlusProche(TDateTime ADate) {
  return JourPlusProche(ADate, 2);
}

String TMethodesCalendrier::JourDelphiToStr(uint32_t AJourDelphi, bool ANomLong) {
  if (AJourDelphi < 1 || AJourDelphi > 7) throw ERangeError(u"Erreur de vérification d'étendue");
  const TFormatSettings& fs = TFormatSettings::Francais();
  return (ANomLong ? fs.LongDayNames : fs.ShortDayNames)[AJourDelphi - 1];
}

String TJourOV::JourToStr(TypeJourOV AJourOV, bool ANomLong, bool AUpperCase,
                          bool A1ereLettreUpperCase) {
  // Saturday 6 becomes 7, and Sunday 7 wraps to 1.
  const uint32_t jourDelphi = AJourOV < OV_Dimanche ? AJourOV + 1u : 1u;
  const String nom = TMethodesCalendrier::JourDelphiToStr(jourDelphi, ANomLong);
  if (AUpperCase) return MajusculesInvariant(nom);
  if (A1ereLettreUpperCase) return PremiereLettreMajuscule(nom);
  return nom;
}

}  // namespace orv
