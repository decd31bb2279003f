// Texts of times of day and hour counts in the timetable screens: hundredths
// of an hour ("8,50" or "8h30"), minutes ("1 016h40") and the characters they
// use, which follow the interface language.
#pragma once

#include <cstdint>

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

// Set at start (the minute abbreviation is later replaced by its translation)
// and only read afterwards.
extern char16_t CaractereHeure;
extern char16_t SeparateurDecimalHeure;
extern String ConstAbreviationMinute;
extern char16_t CaractereSeconde;

class TCustomTime : public TClasseNonInstanciable {
public:
  // HeureCentieme in hundredths of an hour. Without Format no separator;
  // with it the decimal separator of hours (EnCentiemes) or CarSepar, by
  // default CaractereHeure. Minutes are rounded half up: (850, False, True,
  // "") gives "8h30", (850, True, True, "") "8,50", (-25, False, True, ":")
  // "-0:15".
  static String HeureEnChaine(int32_t AHeureCentieme, bool AEnCentiemes, bool AFormat, StringView ACarSepar);
  // "1016h40", or with thousands grouping "1 016h40".
  static String MinuteToString(int32_t AMinutes, bool AAvecSepMilliers);
  // Minutes rounded half up to hundredths of an hour (1 gives 2, 59 gives 98).
  static int32_t MinuteToCentihour(int32_t AMinutes);
  // "1,05"; with Minimiser trailing zeros go: "1", "1,5".
  static String CentihourToString(int32_t ACentihours, bool AMinimiser);
  // The time of day with CaractereHeure between hours and minutes: "08h30".
  static String FormatHeure(TDateTime AHeure);
};

}  // namespace orv
