/*
 * Checks how a number becomes letters, a Roman numeral or plain decimal text, including values
 * that have no text in the chosen form.
 */
#include <gtest/gtest.h>

#include "foundation/text/Numerotation.h"

namespace orv {
namespace {

String N(int32_t AV, TypeNumerotation AF) { return TNumerotation::IntToTypeNumerotation(AV, AF); }

TEST(Numerotation, LettersAreBijectiveBase26) {
  struct Cas {
    int32_t v;
    const char16_t* texte;
  } cas[] = {{0, u""}, {1, u"A"}, {26, u"Z"}, {27, u"AA"}, {52, u"AZ"}, {53, u"BA"},
             {702, u"ZZ"}, {703, u"AAA"}, {65536, u""}, {65537, u"A"}};
  // There is no letter for zero, so 26 is "Z" and 27 is "AA"; 702 = 26 * 26 + 26 is "ZZ". 65536
  // behaves as 0 and 65537 as 1.
  for (const auto& c : cas) EXPECT_EQ(N(c.v, nABC), c.texte) << c.v;
}

TEST(Numerotation, RomanNumeralsFrom1To999Only) {
  struct Cas {
    int32_t v;
    const char16_t* texte;
  } cas[] = {{0, u""},     {1, u"I"},      {4, u"IV"},     {9, u"IX"},       {14, u"XIV"},
             {40, u"XL"},  {90, u"XC"},    {94, u"XCIV"},  {400, u"CD"},     {900, u"CM"},
             {888, u"DCCCLXXXVIII"},       {999, u"CMXCIX"}, {1000, u""},    {1994, u""},
             {-5, u""}};
  // Outside 1 to 999 the result is empty rather than an error.
  for (const auto& c : cas) EXPECT_EQ(N(c.v, NRoman), c.texte) << c.v;
}

TEST(Numerotation, DecimalIsThePlainNumber) {
  EXPECT_EQ(N(0, n123), u"0");
  EXPECT_EQ(N(-12, n123), u"-12");
}

}  // namespace
}  // namespace orv
