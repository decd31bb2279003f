// Date formats derived from the locale's short date format (display format,
// entry mask of the date fields), reading of typed dates for the list search,
// and the texts of dates, times, date ranges and elapsed hours shown in lists
// and messages ("lun. 03/02 à 08:30", "du 03/02 au 05/02").
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr char16_t RS_ALHeure[] = u"à";
inline constexpr char16_t RS_DuAu[] = u"du %s au %s";
inline constexpr char16_t RS_EntreLesHeures[] = u"%s de %s à %s";

// Options of date texts; without dfAnnee2Digits or dfAnnee4Digits the year is
// left out.
ORV_ENUMERATION(TypeDateTimeFormatOption, uint8_t, dfPrefixeNomJour, dfPrefixeNomJourLong,
                dfAnnee2Digits, dfAnnee4Digits, dfAvecHeures, dfAvecSecondes);
using TypeDateTimeFormat = KbSet<TypeDateTimeFormatOption, dfPrefixeNomJour, dfAvecSecondes>;

// Reads "15/3/2026", "15/3" or "15" in the order of the short date format;
// missing numbers are 0, the day is brought into 1..31 and a given month into
// 1..12. False, the outputs untouched, when the first number is 0 or missing.
bool DecomposerDateSaisie(StringView AChaine, uint16_t& AAnnee, uint16_t& AMois, uint16_t& AJour);
// The display format ("dd/mm/yyyy", "/" standing for the date separator), the
// entry mask ("!90\/90\/0000;1;0") and the text of an empty entry
// ("00/00/0000") in the locale's order of day, month and year.
void CalculerFormatsSaisieDate(String& AFormatAffichage, String& AMasqueSaisie, String& AMasqueVide);
// Elapsed hours: "26h05", with dfAvecSecondes "26h05mn09s".
String FormaterDureeEnHeures(TDateTime ADuree, const TypeDateTimeFormat& AOptions);
// "08:30" or "08:30:15", whatever the locale.
String FormaterHeureSelonLocale(TDateTime AHeure, const TypeDateTimeFormat& AOptions);
String FormaterDateSelonOptions(TDateTime ADate, const TypeDateTimeFormat& AOptions);
String FormaterIntervalleDates(TDateTime ADebut, TDateTime AFin, const TypeDateTimeFormat& AOptions);

}  // namespace orv
