/*
 * Converts bytes to hexadecimal text and back, and checks which texts are refused.
 */
#include <gtest/gtest.h>

#include "foundation/text/Hexa.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

TEST(Hexa, BothCasesAndBack) {
  const TBytes octets{0x00, 0x0A, 0xFF, 0x5c};
  EXPECT_EQ(ConvertirOctetsEnHexa(octets, true), u"000AFF5C");
  EXPECT_EQ(ConvertirOctetsEnHexa(octets, false), u"000aff5c");
  TBytes lus;
  EXPECT_TRUE(HexaEnTableauOctets(u"000aFF5C", lus));
  EXPECT_EQ(lus, octets);
}

TEST(Hexa, BadTexts) {
  TBytes lus;
  EXPECT_TRUE(HexaEnTableauOctets(u"0aFF", lus));
  EXPECT_EQ(lus, (TBytes{10, 255}));
  // The count of characters is even, so it is the space that is refused; the next text fails on
  // its odd count.
  EXPECT_FALSE(HexaEnTableauOctets(u"0a F", lus));
  EXPECT_FALSE(HexaEnTableauOctets(u"0aF", lus));
  // Zero bytes need no digits and no buffer.
  EXPECT_TRUE(HexaEnOctets(u"", nullptr, 0));

  uint8_t sortie[3] = {0, 0, 0};
  EXPECT_FALSE(HexaEnOctets(u"12zz56", sortie, 3));
  EXPECT_EQ(sortie[0], 0x12);  // written before the bad digit
  // Four digits fill two bytes, not the three asked for, so a text that is too short is refused.
  EXPECT_FALSE(HexaEnOctets(u"1234", sortie, 3));
  try {
    HexaEnOctetsOuErreur(u"1g", sortie, 1);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Valeur héxadécimale incorrecte");
  }
}

}  // namespace
}  // namespace orv
