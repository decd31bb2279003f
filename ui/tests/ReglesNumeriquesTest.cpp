/*
 * Exercises the rules behind the numeric fields without any control: formatting a value, reading a
 * text, clamping, normalising a text with its caret, stepping, and wording the errors. ReglesEssai
 * builds the rules that the tests hand to these functions. Hours and times carry their minutes in
 * the two decimals, so 1.5 means 1:50 and not an hour and a half. Errors are flags that can be
 * combined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "ui/inputs/ReglesNumeriques.h"

namespace orv {
namespace {

// Builds a consistent set of rules for one type and its bounds. Durations take the colon and
// always show their digits; the other types keep the default separator, a comma for vtFloat.
ReglesNumeriques ReglesEssai(TypeValueType AType, double AMin, double AMax, int ADecimal = 2) {
  ReglesNumeriques r;
  r.ValueType = AType;
  r.MinValue = AMin;
  r.MaxValue = AMax;
  r.Decimal = ADecimal;
  if (r.TypeDuree()) {
    r.CustomSeparator = u':';
    r.ShowDigits = true;
  }
  // Computed last because the count derives from the fields set above: bounds of -50 and 100 give
  // three digits.
  r.NbChiffresEntiers = r.CalculerNbChiffresEntiers();
  return r;
}

std::string Utf8Num(StringView ATexte) { return UTF8Encode(ATexte); }

TEST(ReglesNumeriques, FormatsEachTypeWithTheSeparatorAndTrailingZerosDropped) {
  struct Cas {
    ReglesNumeriques regles;
    double valeur;
    const char16_t* attendu;
  };
  // ShowDigits keeps the fraction at its full width, so 2.5 with three decimals is written 2,500.
  ReglesNumeriques chiffres = ReglesEssai(vtFloat, 0, 0, 3);
  chiffres.ShowDigits = true;
  // Integers lose their fraction towards zero: 12.9 gives 12 and -7.5 gives -7. With two decimals
  // 1.001 comes to 1,00, whose zeros and separator are then dropped. vtTime pads the hour to two
  // digits, vtHours does not.
  const Cas cas[] = {
      {ReglesEssai(vtInteger, 0, 0), 12.9, u"12"},     {ReglesEssai(vtInteger, 0, 0), -7.5, u"-7"},
      {ReglesEssai(vtFloat, 0, 0), 1.5, u"1,5"},       {ReglesEssai(vtFloat, 0, 0), 3.0, u"3"},
      {ReglesEssai(vtFloat, 0, 0), 1.001, u"1"},       {chiffres, 2.5, u"2,500"},
      {ReglesEssai(vtHours, 0, 0), 1.5, u"1:50"},      {ReglesEssai(vtHours, 0, 0), 12, u"12:00"},
      {ReglesEssai(vtTime, 0, 23.59), 7.05, u"07:05"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Utf8Num(FormaterValeur(c.regles, c.valeur)), Utf8Num(c.attendu)) << c.valeur;
}

TEST(ReglesNumeriques, TextToValueReadsTheSeparatorAndRefusesOtherTexts) {
  const ReglesNumeriques heures = ReglesEssai(vtHours, 0, 0);
  EXPECT_DOUBLE_EQ(TexteVersValeur(heures, u"1:30"), 1.30);
  EXPECT_DOUBLE_EQ(TexteVersValeur(ReglesEssai(vtFloat, 0, 0), u"-2,25"), -2.25);
  double v = 0;
  // The same kind of failure has two forms: a false answer here, an EConvertError from
  // TexteVersValeur below.
  EXPECT_FALSE(EssayerTexteVersValeur(heures, u"abc", v));
  EXPECT_THROW(TexteVersValeur(heures, u""), EConvertError);
}

TEST(ReglesNumeriques, ApplyingAValueClampsItAndWritesTheEmptyTextOfEachType) {
  struct Cas {
    ReglesNumeriques regles;
    double valeur;
    const char16_t* texte;
    TInputErrors erreurs;
  };
  // Clamping to a bound raises no error: 70000 becomes 65535 in silence. A time beyond the limit
  // has only its hour brought back, so 24.10 gives 23:10 and not 23:59. Minutes above 59 are cut
  // to 59 and do raise ieBadRange. Without an upper bound, an integer still stops at nine digits.
  const Cas cas[] = {
      {ReglesEssai(vtInteger, 1, 65535), 0, u"1", 0},
      {ReglesEssai(vtInteger, 1, 65535), 70000, u"65535", 0},
      {ReglesEssai(vtInteger, 0, 100), -4, u"0", 0},
      // A zero upper bound counts as none.
      {ReglesEssai(vtInteger, 5, 0), 123456, u"123456", 0},
      {ReglesEssai(vtInteger, 0, 0), 5e12, u"999999999", 0},
      {ReglesEssai(vtTime, 0, 23.59), 24.10, u"23:10", 0},
      {ReglesEssai(vtHours, 0, 0), 3.75, u"3:59", ieBadRange},
      {ReglesEssai(vtTime, 0, 23.59), ValeurVide(), u"00:00", 0},
      {ReglesEssai(vtHours, 0, 0), ValeurVide(), u"0:00", 0},
      {ReglesEssai(vtFloat, 0, 0), ValeurVide(), u"", 0},
  };
  for (const Cas& c : cas) {
    const ValeurAppliquee r = CalculerValeurAppliquee(c.regles, c.valeur);
    EXPECT_EQ(Utf8Num(r.Texte), Utf8Num(c.texte)) << c.valeur;
    EXPECT_EQ(r.Erreurs, c.erreurs) << c.valeur;
  }
  ReglesNumeriques sansChiffres = ReglesEssai(vtHours, 0, 0);
  // Without ShowDigits the empty duration is written with a single minute digit. The value stays
  // empty although a text is produced, so a caller can still tell it from zero.
  sansChiffres.ShowDigits = false;
  EXPECT_EQ(Utf8Num(CalculerValeurAppliquee(sansChiffres, ValeurVide()).Texte), "0:0");
  EXPECT_TRUE(EstValeurVide(CalculerValeurAppliquee(sansChiffres, ValeurVide()).Valeur));
}

TEST(ReglesNumeriques, NormalisationOfTypedTexts) {
  struct Cas {
    const char* nom;
    ReglesNumeriques regles;
    const char16_t* avant;
    int curseur;
    const char16_t* apres;
    int curseurApres;
    int selection;
    TInputErrors erreurs;
  };
  const ReglesNumeriques ports = ReglesEssai(vtInteger, 1, 65535);
  const ReglesNumeriques reel = ReglesEssai(vtFloat, 0, 0);
  // An upper bound of 100 allows three integer digits, which the overflow cases below rely on.
  const ReglesNumeriques cent = ReglesEssai(vtFloat, 0, 100);
  const ReglesNumeriques heure = ReglesEssai(vtTime, 0, 23.59);
  // Each row gives a text and caret just after a key, then the result. A text out of bounds is
  // flagged but kept, as 150 is, while a digit too many is removed. With the caret at 4 in 1234,5
  // the fourth digit crosses the separator and replaces the 5, giving 123,4 with the caret after
  // it; with the caret at 1 the digit 4 is simply cut. A lone comma becomes 0,0 with the last zero
  // selected, so the next digit replaces it.
  const Cas cas[] = {
      {"zero then seven", ports, u"07", 2, u"7", 1, 0, 0},
      {"zero alone, below the bounds", ports, u"0", 1, u"0", 1, 0, ieBadRange},
      {"sixth digit", ports, u"123456", 6, u"12345", 5, 0, ieBadRange},
      {"letter in an integer", ports, u"12a", 3, u"12", 2, 0, ieBadChar},
      {"minus not allowed", ports, u"-12", 1, u"12", 0, 0, ieBadRange},
      {"comma alone", reel, u",", 1, u"0,0", 2, 1, 0},
      {"third fraction digit", reel, u"1,234", 5, u"1,23", 4, 0, ieDoublePrecision},
      {"full stop becomes the separator", reel, u"1.5", 3, u"1,5", 3, 0, 0},
      {"earlier separators dropped", reel, u"1,2.5", 5, u"12,5", 4, 0, 0},
      {"minus inside", reel, u"1-2", 2, u"12", 1, 0, ieBadRange},
      {"above the bounds", cent, u"150", 3, u"150", 3, 0, ieBadRange},
      {"fourth integer digit moves into the fraction", cent, u"1234,5", 4, u"123,4", 5, 0, ieBadRange},
      {"integer part too long elsewhere", cent, u"1234,5", 1, u"123,5", 1, 0, ieBadRange},
      {"digits past the integer part without separator", cent, u"1234", 4, u"123,4", 5, 0, ieBadRange},
      {"minutes above 59", heure, u"12:75", 5, u"12:75", 5, 0, ieDoublePrecision},
      {"third minute digit", heure, u"12:345", 6, u"12:34", 5, 0, 0},
      {"hour above 23", heure, u"24:10", 5, u"24:10", 5, 0, ieBadRange},
  };
  for (const Cas& c : cas) {
    const TexteNormalise r = NormaliserTexte(c.regles, c.avant, c.curseur);
    EXPECT_EQ(Utf8Num(r.Texte), Utf8Num(c.apres)) << c.nom;
    EXPECT_EQ(r.Curseur, c.curseurApres) << c.nom;
    EXPECT_EQ(r.LongueurSelection, c.selection) << c.nom;
    EXPECT_EQ(r.Erreurs, c.erreurs) << c.nom;
  }
}

TEST(ReglesNumeriques, StepsAndTheirSizeFollowTheCaret) {
  const ReglesNumeriques heures = ReglesEssai(vtHours, 0, 0);
  // The caret chooses the unit: at 3 in 1:50 it is past the colon and the step is one minute, at 1
  // it is still in the hours and the step is one hour.
  EXPECT_DOUBLE_EQ(PasCourant(heures, u"1:50", 3, 1), 0.01);
  EXPECT_DOUBLE_EQ(PasCourant(heures, u"1:50", 1, 1), 1);
  EXPECT_NEAR(ValeurApresPas(heures, 1.50, 1.50, 0.01, true), 1.51, 1e-9);
  // Ten minutes after 1:55 would be 2:05, but a step that crosses the hour stops on it.
  EXPECT_NEAR(ValeurApresPas(heures, 1.55, 1.55, 0.1, true), 2, 1e-9);
  const ReglesNumeriques reel = ReglesEssai(vtFloat, 0, 0);
  // Decimals follow the same rule upwards, 1.95 + 0.1 stopping at 2 instead of 2.05. Downwards no
  // whole number is crossed and the plain difference remains.
  EXPECT_NEAR(ValeurApresPas(reel, 1.95, 1.95, 0.1, true), 2, 1e-9);
  EXPECT_NEAR(ValeurApresPas(reel, 1.95, 1.95, 0.1, false), 1.85, 1e-9);
  const ReglesNumeriques dix = ReglesEssai(vtInteger, 0, 10);
  EXPECT_DOUBLE_EQ(ValeurApresPas(dix, 10, 10, 1, true), 10);
  EXPECT_DOUBLE_EQ(ValeurApresPas(dix, 0, 0, 10, false), 0);
}

TEST(ReglesNumeriques, NoticesOfEachError) {
  const auto avis = [](const ReglesNumeriques& ARegles, TInputErrors AErreurs) {
    return Utf8Num(TexteErreurs(ARegles, AErreurs));
  };
  // The minus sign is named only where the rules allow negative values, which bounds of 0 and 0
  // do.
  EXPECT_EQ(avis(ReglesEssai(vtInteger, 0, 0), ieBadChar), "Seuls les chiffres et le signe - sont autorisés\r\n");
  EXPECT_EQ(avis(ReglesEssai(vtInteger, 1, 65535), ieBadChar | ieBadRange),
            "Seuls les chiffres sont autorisés\r\nLes valeurs saisies doivent être comprises entre 1 et 65535\r\n");
  EXPECT_EQ(avis(ReglesEssai(vtFloat, 0, 0), ieBadChar),
            "Seuls les chiffres et les caractères \", ; . -\" sont autorisés\r\n");
  EXPECT_EQ(avis(ReglesEssai(vtFloat, 0, 100), ieBadChar | ieDoublePrecision),
            "Seuls les chiffres et les caractères \", ; . \" sont autorisés\r\n"
            "La partie fractionnaire est limitée à 2 chiffres\r\n");
  // With a lower bound of 0 only the maximum is quoted, written as a time. ieDoublePrecision
  // speaks of minutes here and of fraction digits for vtFloat.
  EXPECT_EQ(avis(ReglesEssai(vtTime, 0, 23.59), ieBadChar | ieBadRange | ieDoublePrecision),
            "Seuls les chiffres et les caractères \", ; .  :\" sont autorisés\r\n"
            "Les valeurs saisies ne doivent pas dépasser 23:59\r\n"
            "Le nombre de minutes est limité à 59\r\n");
  EXPECT_EQ(avis(ReglesEssai(vtFloat, 0, 0), ieBadRange), "\r\n");
}

TEST(ReglesNumeriques, DerivedNotions) {
  EXPECT_EQ(ReglesEssai(vtInteger, 0, 0).NbChiffresEntiers, 9);
  // The sign is not counted: 100 sets the width, not -50.
  EXPECT_EQ(ReglesEssai(vtInteger, -50, 100).NbChiffresEntiers, 3);
  EXPECT_EQ(ReglesEssai(vtTime, 0, 23.59).NbChiffresEntiers, 2);
  EXPECT_TRUE(ReglesEssai(vtInteger, -50, 100).NegatifAutorise());
  EXPECT_FALSE(ReglesEssai(vtInteger, 0, 100).NegatifAutorise());
  EXPECT_EQ(ReglesEssai(vtInteger, 0, 0).Separateur(), 0);
  EXPECT_EQ(ReglesEssai(vtFloat, 0, 0).Separateur(), u',');
  // An integer has no separator to write, yet a typed semicolon is still recognised as one. The
  // colon is recognised for hours but not for vtFloat.
  EXPECT_TRUE(ReglesEssai(vtInteger, 0, 0).EstSeparateur(u';'));
  EXPECT_FALSE(ReglesEssai(vtFloat, 0, 0).EstSeparateur(u':'));
  EXPECT_TRUE(ReglesEssai(vtHours, 0, 0).EstSeparateur(u':'));
}

}  // namespace
}  // namespace orv
