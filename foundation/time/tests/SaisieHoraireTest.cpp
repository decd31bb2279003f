#include <gtest/gtest.h>

#include "foundation/time/SaisieHoraire.h"

namespace orv {
namespace {

using S = TSaisieHoraire;

TEST(SaisieHoraire, HoursAndMinutesWithAMaximumOf24Hours) {
  struct Cas {
    const char16_t* texte;
    S::TypeErreurSaisieHoraire erreur;
    int minutes;
  } cas[] = {
      {u"8", S::esAucune, 480},          {u"830", S::esAucune, 510},
      {u"0830", S::esAucune, 510},       {u"05", S::esAucune, 5},
      {u"23", S::esAucune, 1380},        {u"99", S::esDureeHorsLimite, 5940},
      {u"875", S::esFormatInvalide, 0},  {u"8:30", S::esAucune, 510},
      {u"8 h 30", S::esAucune, 510},     {u" 8h30 ", S::esAucune, 510},
      {u"8:30:15", S::esFormatInvalide, 0}, {u"24", S::esDureeHorsLimite, 1440},
      {u"-1h", S::esDureeHorsLimite, -60}, {u"+ 2", S::esAucune, 120},
      {u"", S::esFormatInvalide, 0},     {u"h8", S::esFormatInvalide, 0},
      {u"-", S::esFormatInvalide, 0},    {u"99999999", S::esDureeHorsLimite, 0},
      {u"1:99999999", S::esDureeHorsLimite, 0},
  };
  for (const auto& c : cas) {
    TypeDuree d = -1;
    EXPECT_EQ(S::ValiderSaisie(c.texte, {}, 0, 1.0, 0, d), c.erreur) << UTF8Encode(c.texte);
    EXPECT_EQ(DureeEnUnites(d, MinutesParJour), c.minutes) << UTF8Encode(c.texte);
  }
}

TEST(SaisieHoraire, DecimalHoursAndSequences) {
  TypeDuree d;
  for (const char16_t* t : {u"8.5", u"8,5"}) {
    EXPECT_EQ(S::ValiderSaisie(t, {SD_EnCentieme}, 0, 1.0, 0, d), S::esAucune);
    EXPECT_EQ(DureeEnUnites(d, MinutesParJour), 510);
  }
  EXPECT_EQ(S::ValiderSaisie(u"8h30", {SD_EnCentieme}, 0, 1.0, 0, d), S::esFormatInvalide);
  const TypeDuree sequence = 55.0 / 1440;
  EXPECT_EQ(S::ValiderSaisie(u"-2", {SD_EnSequence}, -1.0, 1.0, sequence, d), S::esAucune);
  EXPECT_EQ(DureeEnUnites(d, MinutesParJour), -110);
}

}  // namespace
}  // namespace orv
