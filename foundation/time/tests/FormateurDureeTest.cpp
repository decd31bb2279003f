/*
 * Checks the formatters that write durations as text and read them back: hours and minutes,
 * decimal hours, hours and hundredths, and numbers of sequences. Durations are in days, so
 * expected values are given in minutes or hours and converted. A read returns a null error on
 * success; on failure it returns an error, whose message is compared in most cases, and sets the
 * duration to NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/time/ErreurChaineEnDuree.h"
#include "foundation/time/FormateurDuree.h"

namespace orv {
namespace {

constexpr double kMinuteFormateurDuree = 1.0 / 1440;

// Gives a text for a null reference too, so the failure messages can call it without a test.
String Message(const Ref<IErreur>& AE) { return AE ? AE->GetMessage() : u"(aucune erreur)"; }

TEST(FormateurDuree, HoursAndMinutesTexts) {
  EXPECT_EQ(TFormateurDureeEnHeuresEtMinutes(u"h", u"", u"").DureeEnChaine(90 * kMinuteFormateurDuree), u"1h30");
  const TFormateurDureeEnHeuresEtMinutes f(u"h", u"mn", u" ");
  // 100000 minutes are 1666 hours and 40 minutes; the third argument separates the thousands of
  // the hours.
  EXPECT_EQ(f.DureeEnChaine(100000 * kMinuteFormateurDuree), u"1 666h40mn");
  EXPECT_EQ(f.DureeEnChaine(-65 * kMinuteFormateurDuree), u"- 1h05mn");
  // The sign comes from the duration itself, so it stays although the minutes round to 0.
  EXPECT_EQ(f.DureeEnChaine(-0.2 * kMinuteFormateurDuree), u"- 0h00mn");
  EXPECT_EQ(f.DureeEnChaine(NAN), u"");
  EXPECT_EQ(f.DureeEnChaine(INFINITY), u"");
}

TEST(FormateurDuree, HoursAndMinutesReading) {
  const TFormateurDureeEnHeuresEtMinutes f(u"h", u"mn", u"");
  // With a space as thousands separator a space inside a number is one.
  const TFormateurDureeEnHeuresEtMinutes fEspace(u"h", u"mn", u" ");
  struct Cas {
    const TFormateurDureeEnHeuresEtMinutes& f;
    const char16_t* texte;
    int minutes;
  } bons[] = {{f, u"1h30", 90},         {f, u"45", 45},          {f, u"-1h05", -65},
              {f, u"+-1h", 60},         {f, u"1h30)", 90},       {f, u"(1h30)", 90},
              {f, u"1H30MN", 90},       {f, u" 2 h 5 mn", 125},  {f, u"0", 0},
              {fEspace, u"1 500h", 90000}, {fEspace, u"2h 5mn", 125}};
  for (const auto& c : bons) {
    // Starts at a value that no case expects, so a read that leaves d alone is noticed.
    TypeDuree d = -1;
    const Ref<IErreur> e = c.f.TryChaineEnDuree(c.texte, d);
    EXPECT_FALSE(e) << UTF8Encode(c.texte) << " : " << UTF8Encode(Message(e));
    EXPECT_EQ(DureeEnUnites(d, MinutesParJour), c.minutes) << UTF8Encode(c.texte);
  }

  // Each message starts with this and may add the reason. A lone number is read as minutes, so 45
  // passes above but 90 is refused here.
  const String base = u"Impossible de convertir en durée la chaîne ";
  struct Echec {
    const TFormateurDureeEnHeuresEtMinutes& f;
    const char16_t* texte;
    String message;
  } echecs[] = {
      {f, u"90", base + u"\"90\". Nombre de minutes incorrect \"90\"."},
      {f, u"30 1h", base + u"\"30 1h\"."},
      {f, u"1h 2h", base + u"\"1h 2h\"."},
      {f, u"1h)30", base + u"\"1h)30\". Caractère inattendu \")\" après \"1h\"."},
      {fEspace, u"1 500", base + u"\"1 500\". Caractère inattendu \" \" après \"1\"."},
      {f, u"1j30", base + u"\"1j30\"."},
      {f, u"1hmn", base + u"\"1hmn\". Unité inconnue \"hmn\", les unités connues sont \"h\" et \"mn\"."},
      {f, u"", base + u"\"\"."},
      {f, u"   ", base + u"\"   \"."},
  };
  for (const auto& c : echecs) {
    // Starts at 0 so that the NaN checked below has to come from the call.
    TypeDuree d = 0;
    const Ref<IErreur> e = c.f.TryChaineEnDuree(c.texte, d);
    ASSERT_TRUE(e) << UTF8Encode(c.texte);
    EXPECT_EQ(e->GetMessage(), c.message);
    EXPECT_TRUE(std::isnan(d));
  }

  TypeDuree d;
  // Without a minute unit, the text after the number is reported as a wrong hour separator rather
  // than as an unknown unit.
  const Ref<IErreur> e = TFormateurDureeEnHeuresEtMinutes(u"h", u"", u"").TryChaineEnDuree(u"1hh30", d);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), base + u"\"1hh30\". Séparateur horaire inconnu \"hh\" au lieu de \"h\".");
}

TEST(FormateurDuree, DecimalHoursAndHundredths) {
  const TFormateurDureeEnNombreDecimalDHeures decimal(u" ");
  EXPECT_EQ(decimal.DureeEnChaine(1.5), u"36,00");
  EXPECT_EQ(decimal.DureeEnChaine(1500.0 / 24), u"1 500,00");
  TypeDuree d;
  EXPECT_FALSE(decimal.TryChaineEnDuree(u"1 500,00", d));
  EXPECT_DOUBLE_EQ(d * 24, 1500);
  const Ref<IErreur> e = decimal.TryChaineEnDuree(u"1h", d);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), u"Impossible de convertir en durée la chaîne \"1h\".");
  EXPECT_TRUE(std::isnan(d));

  const TFormateurDureeEnHeuresEtCentiemes centiemes(u"");
  EXPECT_EQ(centiemes.DureeEnChaine(61 * kMinuteFormateurDuree), u"1,02");
  EXPECT_EQ(centiemes.DureeEnChaine(62 * kMinuteFormateurDuree), u"1,03");
  EXPECT_FALSE(centiemes.TryChaineEnDuree(u"1,02", d));
  // Exactly 61 minutes: 1,02 goes back through the minute mapping, whereas 1.02 hours taken
  // literally would be 61.2.
  EXPECT_EQ(DureeEnUnites(d, MinutesParJour), 61);
  EXPECT_NEAR(d, 61 * kMinuteFormateurDuree, 1e-15);
}

TEST(FormateurDuree, Sequences) {
  TFormateurDureeEnSequences f;
  // Without a sequence length there is nothing to divide by.
  EXPECT_EQ(f.DureeEnChaine(1.0), u"");
  // The length is in minutes here, while durations are in days.
  f.SetDureeSequence(55);
  EXPECT_EQ(f.DureeEnChaine(1500 * 55 * kMinuteFormateurDuree), u"1\u00A0500,00");
  TypeDuree d;
  EXPECT_FALSE(f.TryChaineEnDuree(u"2,5", d));
  EXPECT_EQ(DureeEnUnites(d, MinutesParJour), 138);  // 137.5 minutes, half to even
  // What is shown reads back, thousands separators included.
  EXPECT_FALSE(f.TryChaineEnDuree(u"1\u00A0500,00", d));
  EXPECT_EQ(DureeEnUnites(d, MinutesParJour), 1500 * 55);
  // The plain space is refused because the separator shown is a no-break space.
  EXPECT_TRUE(f.TryChaineEnDuree(u"1 500,00", d));
  EXPECT_TRUE(std::isnan(d));
}

TEST(FormateurDuree, ErrorWithDetailFromAPattern) {
  const Ref<IErreur> e = Creer<TErreurChaineEnDuree>(true, u"x", RS_NombreDeMinutesIncorrect_D,
                                                     std::initializer_list<FormatArg>{75});
  EXPECT_EQ(e->GetMessage(),
            u"Impossible de convertir en durée la chaîne \"x\". Nombre de minutes incorrect \"75\".");
  EXPECT_TRUE(e->EstErreur());
}

}  // namespace
}  // namespace orv
