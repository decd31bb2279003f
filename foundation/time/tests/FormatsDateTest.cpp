/*
 * Checks date and time texts against a day/month/year locale, mostly on one fixed date that has
 * hours, minutes and seconds. Formatting options are sets that add parts such as the year, day
 * name or hours, and typed dates are split into numbers. Ranges within one day are shortened to a
 * single date.
 */
#include <gtest/gtest.h>

#include "foundation/time/FormatsDate.h"

namespace orv {
namespace {

// Tuesday 3 February 2026.
const TDateTime kMardi = EncodeDateTime(2026, 2, 3, 8, 30, 15, 0);

TEST(FormatsDate, FormatsOfADayMonthYearLocale) {
  String affichage, masque, vide;
  CalculerFormatsSaisieDate(affichage, masque, vide);
  EXPECT_EQ(affichage, u"dd/mm/yyyy");
  EXPECT_EQ(masque, u"!90\\/90\\/0000;1;0");
  // 0 is the blank character of the mask, its last field, so an emptied entry reads as zeros.
  EXPECT_EQ(vide, u"00/00/0000");
}

TEST(FormatsDate, TypedDates) {
  // A missing or unreadable part ends the reading and leaves 0 for the rest, too large values are
  // cut to the maximum, as 45/13 to 31/12, and a refused text leaves the 9s set before the call.
  struct Cas {
    const char16_t* texte;
    bool ok;
    uint16_t a, m, j;
  } cas[] = {
      {u"15/3", true, 0, 3, 15},       {u"15/3/2026", true, 2026, 3, 15},
      {u"15", true, 0, 0, 15},         {u"45/13/2026", true, 2026, 12, 31},
      {u"15/x/2026", true, 0, 0, 15},  {u"0/3/2026", false, 9, 9, 9},
      {u"", false, 9, 9, 9},           {u"abc", false, 9, 9, 9},
  };
  for (const auto& c : cas) {
    uint16_t a = 9, m = 9, j = 9;
    EXPECT_EQ(DecomposerDateSaisie(c.texte, a, m, j), c.ok) << UTF8Encode(c.texte);
    EXPECT_EQ(a, c.a) << UTF8Encode(c.texte);
    EXPECT_EQ(m, c.m) << UTF8Encode(c.texte);
    EXPECT_EQ(j, c.j) << UTF8Encode(c.texte);
  }
}

TEST(FormatsDate, DateTextsByOptions) {
  struct Cas {
    TypeDateTimeFormat options;
    const char16_t* attendu;
  } cas[] = {
      {{}, u"03/02"},
      {{dfAnnee4Digits}, u"03/02/2026"},
      {{dfAnnee2Digits}, u"03/02/26"},
      {{dfPrefixeNomJour}, u"mar. 03/02"},
      {{dfPrefixeNomJourLong}, u"mardi 03/02"},
      {{dfPrefixeNomJour, dfPrefixeNomJourLong}, u"mar. 03/02"},
      {{dfAvecHeures}, u"03/02 à 08:30"},
      {{dfAvecSecondes, dfAnnee4Digits}, u"03/02/2026 à 08:30:15"},
  };
  // The short day name wins when both are asked for, and seconds bring the hours with them.
  for (const auto& c : cas)
    EXPECT_EQ(FormaterDateSelonOptions(kMardi, c.options), c.attendu) << int(c.options.Octets()[0]);
  // One byte, option n at bit n.
  EXPECT_EQ((TypeDateTimeFormat{dfAnnee4Digits, dfAvecSecondes}.Octets()[0]), 8 + 32);
}

TEST(FormatsDate, RangesOfDates) {
  const TDateTime jeudi = EncodeDateTime(2026, 2, 5, 17, 0, 0, 0);
  const TDateTime mardiSoir = EncodeDateTime(2026, 2, 3, 17, 0, 0, 0);
  EXPECT_EQ(FormaterIntervalleDates(kMardi, jeudi, {}), u"du 03/02 au 05/02");
  EXPECT_EQ(FormaterIntervalleDates(kMardi, mardiSoir, {dfAvecHeures}), u"03/02 de 08:30 à 17:00");
  EXPECT_EQ(FormaterIntervalleDates(kMardi, mardiSoir, {}), u"03/02");
  // Equal ends give one moment, not a range.
  EXPECT_EQ(FormaterIntervalleDates(kMardi, kMardi, {dfAvecHeures}), u"03/02 à 08:30");
}

TEST(FormatsDate, HoursAndElapsedHours) {
  EXPECT_EQ(FormaterHeureSelonLocale(kMardi, {}), u"08:30");
  EXPECT_EQ(FormaterHeureSelonLocale(kMardi, {dfAvecSecondes}), u"08:30:15");
  const TDateTime duree = 1 + EncodeTime(2, 5, 9, 0);
  EXPECT_EQ(FormaterDureeEnHeures(duree, {}), u"26h05");
  EXPECT_EQ(FormaterDureeEnHeures(duree, {dfAvecSecondes}), u"26h05mn09s");
  EXPECT_EQ(FormaterDureeEnHeures(EncodeTime(0, 7, 0, 0), {}), u"00h07");
  EXPECT_EQ(FormaterDureeEnHeures(123, {}), u"2952h00");
  // This is less than a microsecond short of a day and rounds to 24h00 instead of being cut to
  // 23h59.
  EXPECT_EQ(FormaterDureeEnHeures(0.99999999999, {}), u"24h00");
}

}  // namespace
}  // namespace orv
