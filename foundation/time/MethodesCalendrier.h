// Calendar helpers of the timetable: the nearest Monday or Sunday of a date
// (weeks start on either) and the names of days, numbered the platform's way
// (1 = Sunday) or the timetable's way (1 = Monday).
#pragma once

#include <cstdint>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeJourOV_Base, uint8_t, OV_Bidon, OV_Lundi, OV_Mardi, OV_Mercredi, OV_Jeudi,
                OV_Vendredi, OV_Samedi, OV_Dimanche);
// OV_Lundi..OV_Dimanche.
using TypeJourOV = TypeJourOV_Base;

class TMethodesCalendrier : public TClasseNonInstanciable {
public:
  // At 00:00: a Monday stays, Tuesday to Thursday go back to the Monday
  // before, Friday to Sunday forward to the next one.
  static TDateTime LundiLePlusProche(TDateTime ADate);
  // A Sunday stays, Monday to Wednesday go back, Thursday to Saturday forward.
  static TDateTime DimancheLePlusProche(TDateTime ADate);
  // The locale's long or short name of day AJourDelphi (1 = Sunday .. 7 =
  // Saturday); ERangeError outside 1..7.
  static String JourDelphiToStr(uint32_t AJourDelphi, bool ANomLong);
};

class TJourOV : public TClasseNonInstanciable {
public:
  // The name of the day, all in capitals with AUpperCase, else with a capital
  // first letter when A1ereLettreUpperCase.
  static String JourToStr(TypeJourOV AJourOV, bool ANomLong, bool AUpperCase,
                          bool A1ereLettreUpperCase);
};

}  // namespace orv
