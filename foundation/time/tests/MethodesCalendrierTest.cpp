/*
 * Checks the rounding of a date to a Monday or Sunday and the French day names, with one week of
 * April 2026 and the index limits as cases.
 */
#include <gtest/gtest.h>

#include "foundation/time/MethodesCalendrier.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

using C = TMethodesCalendrier;

TEST(MethodesCalendrier, NearestMondayAndSunday) {
  // 6 April 2026 is a Monday.
  const TDateTime lundi = EncodeDate(2026, 4, 6);
  for (int j = 0; j < 7; ++j) {
    // The fraction 0.999 puts each case late in its day: Thursday, j = 3, is 3.999 days after
    // Monday and still goes back to it, so the whole day counts and not the distance in hours.
    const TDateTime jour = lundi + j + 0.999;
    EXPECT_EQ(C::LundiLePlusProche(jour), j <= 3 ? lundi : lundi + 7) << j;
    // 5 April is a Sunday.
    EXPECT_EQ(C::DimancheLePlusProche(jour), j <= 2 ? lundi - 1 : lundi + 6) << j;
  }
  EXPECT_EQ(C::LundiLePlusProche(EncodeDateTime(2026, 4, 9, 23, 59, 0, 0)), lundi);
  EXPECT_EQ(C::LundiLePlusProche(EncodeDate(2026, 4, 10)), lundi + 7);
  EXPECT_EQ(C::DimancheLePlusProche(lundi - 1), lundi - 1);
}

TEST(MethodesCalendrier, DayNames) {
  EXPECT_EQ(C::JourDelphiToStr(1, true), u"dimanche");
  EXPECT_EQ(C::JourDelphiToStr(2, false), u"lun.");
  // Valid numbers run from 1, Sunday, to 7; the values on both sides must raise.
  EXPECT_THROW(C::JourDelphiToStr(0, true), ERangeError);
  EXPECT_THROW(C::JourDelphiToStr(8, true), ERangeError);
  EXPECT_EQ(TJourOV::JourToStr(OV_Lundi, true, false, false), u"lundi");
  EXPECT_EQ(TJourOV::JourToStr(OV_Mercredi, true, true, false), u"MERCREDI");
  EXPECT_EQ(TJourOV::JourToStr(OV_Samedi, false, false, true), u"Sam.");
  EXPECT_EQ(TJourOV::JourToStr(OV_Dimanche, true, false, true), u"Dimanche");
}

}  // namespace
}  // namespace orv
