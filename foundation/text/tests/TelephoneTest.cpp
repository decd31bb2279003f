/*
 * Covers a phone number held as a dialling code and a number: what the setters keep, when the pair
 * is complete, how it is displayed or written for an SMS, and how a missing or unsuitable code is
 * replaced. The adjusting functions write the chosen pair into their first argument and the
 * explanation into a message, which is empty when nothing had to be explained.
 */
#include <gtest/gtest.h>

#include "foundation/text/Telephone.h"

namespace orv {
namespace {

const String kMessageDomTom = RS_ForceIndicatifDOMTOM;

TEST(Telephone, SettersKeepDigitsAndTheLast12) {
  TypeTelephone t(u"+33", u"+33 (0)6 12-34-56-78");
  EXPECT_EQ(t.Indicatif(), u"33");
  // The digits are exactly twelve here, so none is lost; of the fourteen set next, the leading
  // "12" goes.
  EXPECT_EQ(t.Numero(), u"330612345678");
  t.SetNumero(u"12345678901234");
  EXPECT_EQ(t.Numero(), u"345678901234");
  EXPECT_EQ(GarderChiffres(u""), u"");
}

TEST(Telephone, Completeness) {
  EXPECT_TRUE(TypeTelephone(u"33", u"0612345678").EstComplet());
  // A number made of zeros does not count as filled in.
  EXPECT_FALSE(TypeTelephone(u"33", u"0000").EstComplet());
  EXPECT_FALSE(TypeTelephone(u"", u"0612345678").EstComplet());
  EXPECT_FALSE(TypeTelephone(u"33", u"").EstComplet());
}

TEST(Telephone, DisplayForms) {
  EXPECT_EQ(TypeTelephone(u"33", u"0612345678").NumeroFormate(), u"06 12 34 56 78");
  // Pairs are formed from the right, so with nine digits the single one comes first.
  EXPECT_EQ(TypeTelephone(u"33", u"612345678").NumeroFormate(), u"6 12 34 56 78");
  EXPECT_EQ(TypeTelephone(u"594", u"").IndicatifFormate(), u"(+ 594)");
  // The code is padded to three characters, which keeps 33 and 594 aligned.
  EXPECT_EQ(TypeTelephone(u"33", u"").IndicatifFormate(), u"(+  33)");
}

TEST(Telephone, SmsForm) {
  using T = TypeTelephone;
  // Blanks and dots are dropped: the digits alone follow the dialling code.
  EXPECT_EQ(T::NumeroTelephoneFormatePourSMS(u"33", u"06 12 34 56 78"), u"+33612345678");
  EXPECT_EQ(T::NumeroTelephoneFormatePourSMS(u"33", u"06.12.34.56.78"), u"+33612345678");
  // The leading 0 stays for 225 while it is dropped for 33: the rule depends on the dialling code.
  EXPECT_EQ(T::NumeroTelephoneFormatePourSMS(u"225", u"01 02 03 04 05"), u"+2250102030405");
  EXPECT_EQ(T::NumeroTelephoneFormatePourSMS(u"33", u"0612345678"), u"+33612345678");
  EXPECT_EQ(T::NumeroTelephoneFormatePourSMS(u"225", u"0102030405"), u"+2250102030405");
  // A code that starts with 00 is already in international form, so no "+" is added, yet the
  // number still loses its 0.
  EXPECT_EQ(T::NumeroTelephoneFormatePourSMS(u"0033", u"0612345678"), u"0033612345678");
  EXPECT_EQ(T::NumeroTelephoneFormatePourSMS(u"+33", u" 612345678 "), u"+33612345678");
  EXPECT_EQ(T::NumeroTelephoneFormatePourSMS(u"33", u""), u"");
  EXPECT_EQ(T::NumeroTelephoneFormatePourSMS(u"", u"0612345678"), u"0612345678");
}

TEST(Telephone, OverseasMobileForcesItsDiallingCode) {
  TypeTelephone r;
  String message;
  AjusterIndicatif(r, TypeTelephone(u"33", u"0694 12 34 56"), u"33", message);
  EXPECT_EQ(r.Indicatif(), u"594");
  EXPECT_EQ(message, kMessageDomTom);

  // The code already fits the number. The message still held the text of the previous call, so
  // this also shows that it is cleared.
  AjusterIndicatif(r, TypeTelephone(u"594", u"0694 12 34 56"), u"33", message);
  EXPECT_EQ(r.Indicatif(), u"594");
  EXPECT_EQ(message, u"");

  // With 32 as the default the overseas rule does not apply, and the given 33 is kept.
  AjusterIndicatif(r, TypeTelephone(u"33", u"0694 12 34 56"), u"32", message);
  EXPECT_EQ(r.Indicatif(), u"33");
  EXPECT_EQ(message, u"");

  // Both rules could apply to an empty code; the overseas one wins and gives its own message.
  AjusterIndicatif(r, TypeTelephone(u"", u"0692 00 00 00"), u"33", message);
  EXPECT_EQ(r.Indicatif(), u"262");
  EXPECT_EQ(message, kMessageDomTom);
}

TEST(Telephone, MissingDiallingCodeGetsTheDefault) {
  TypeTelephone r;
  String message;
  AjusterIndicatif(r, TypeTelephone(u"", u"06 12 34 56 78"), u"+33", message);
  EXPECT_EQ(r.Indicatif(), u"33");
  EXPECT_EQ(message,
            u"L'indicatif téléphonique ne peut pas être vide.\r\n"
            u"L'indicatif par défaut (+33) sera utilisé.");

  // CompleterIndicatif fills in the default without looking at the number: 0694 gets 33 here,
  // where AjusterIndicatif gave 594.
  CompleterIndicatif(r, TypeTelephone(u"", u"0694 12 34 56"), u"+33", message);
  EXPECT_EQ(r.Indicatif(), u"33");
  EXPECT_NE(message, u"");

  // Without a number there is nothing to complete, so the code stays empty and no message is
  // given.
  CompleterIndicatif(r, TypeTelephone(u"", u""), u"33", message);
  EXPECT_EQ(r.Indicatif(), u"");
  EXPECT_EQ(message, u"");

  AjusterIndicatifSansMessage(r, TypeTelephone(u"", u"0612"), u"32");
  EXPECT_EQ(r.Indicatif(), u"32");
}

}  // namespace
}  // namespace orv
