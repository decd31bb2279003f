/*
 * Feeds typed durations to ValiderSaisie and checks both the error code and the duration it hands
 * back, converted to minutes. The first test takes hours and minutes between zero and one day, the
 * second decimal hours and counts of a sequence.
 */
#include <gtest/gtest.h>

#include "foundation/time/SaisieHoraire.h"

namespace orv {
namespace {

using SSaisieHoraire = TSaisieHoraire;

TEST(SaisieHoraire, HoursAndMinutesWithAMaximumOf24Hours) {
  struct Cas {
    const char16_t* texte;
    SSaisieHoraire::TypeErreurSaisieHoraire erreur;
    int minutes;
  } cas[] = {
      {u"8", SSaisieHoraire::esAucune, 480},          {u"830", SSaisieHoraire::esAucune, 510},
      {u"0830", SSaisieHoraire::esAucune, 510},       {u"05", SSaisieHoraire::esAucune, 5},
      {u"23", SSaisieHoraire::esAucune, 1380},        {u"99", SSaisieHoraire::esDureeHorsLimite, 5940},
      {u"875", SSaisieHoraire::esFormatInvalide, 0},  {u"8:30", SSaisieHoraire::esAucune, 510},
      {u"8 h 30", SSaisieHoraire::esAucune, 510},     {u" 8h30 ", SSaisieHoraire::esAucune, 510},
      {u"8:30:15", SSaisieHoraire::esFormatInvalide, 0}, {u"24", SSaisieHoraire::esDureeHorsLimite, 1440},
      {u"-1h", SSaisieHoraire::esDureeHorsLimite, -60}, {u"+ 2", SSaisieHoraire::esAucune, 120},
      {u"", SSaisieHoraire::esFormatInvalide, 0},     {u"h8", SSaisieHoraire::esFormatInvalide, 0},
      {u"-", SSaisieHoraire::esFormatInvalide, 0},    {u"99999999", SSaisieHoraire::esDureeHorsLimite, 0},
      {u"1:99999999", SSaisieHoraire::esDureeHorsLimite, 0},
  };
  for (const auto& c : cas) {
    // Starting from -1 shows that the call writes the duration on failure too: 0 for a bad format,
    // 5940 for "99", which is readable but beyond the limit.
    TypeDuree d = -1;
    EXPECT_EQ(SSaisieHoraire::ValiderSaisie(c.texte, {}, 0, 1.0, 0, d), c.erreur) << UTF8Encode(c.texte);
    EXPECT_EQ(DureeEnUnites(d, MinutesParJour), c.minutes) << UTF8Encode(c.texte);
  }
}

TEST(SaisieHoraire, DecimalHoursAndSequences) {
  TypeDuree d;
  for (const char16_t* t : {u"8.5", u"8,5"}) {
    EXPECT_EQ(SSaisieHoraire::ValiderSaisie(t, {SD_EnCentieme}, 0, 1.0, 0, d), SSaisieHoraire::esAucune);
    EXPECT_EQ(DureeEnUnites(d, MinutesParJour), 510);
  }
  EXPECT_EQ(SSaisieHoraire::ValiderSaisie(u"8h30", {SD_EnCentieme}, 0, 1.0, 0, d), SSaisieHoraire::esFormatInvalide);
  // One sequence lasts 55 minutes, so "-2" gives -110; the lower bound of -1.0 day lets it
  // through.
  const TypeDuree sequence = 55.0 / 1440;
  EXPECT_EQ(SSaisieHoraire::ValiderSaisie(u"-2", {SD_EnSequence}, -1.0, 1.0, sequence, d), SSaisieHoraire::esAucune);
  EXPECT_EQ(DureeEnUnites(d, MinutesParJour), -110);
}

}  // namespace
}  // namespace orv
