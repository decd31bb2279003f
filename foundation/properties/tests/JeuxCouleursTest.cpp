/*
 * Pins the byte order of the theme colours and the translation of system colour codes into palette
 * entries.
 */
#include "foundation/properties/JeuxCouleurs.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(JeuxCouleursTest, ColoursAreStoredBlueGreenRed) {
  const TJeuxCouleurs& bordeaux = JeuxCouleurs()[0];
  // Blue is 0xDB, green 0xD5 and red 0xED, which a web page would write EDD5DB.
  EXPECT_EQ(bordeaux.CouleurClaire, 0xDBD5ED);
  EXPECT_EQ(bordeaux.Nom, u"Bordeaux");
  const TJeuxCouleurs& corail = JeuxCouleurs()[6];
  EXPECT_EQ(corail.CouleurSombre, 0x2F2EA5);
  EXPECT_EQ(corail.Nom, u"Thème Orvalis");
}

TEST(JeuxCouleursTest, SystemColours) {
  EXPECT_EQ(ConvertirCouleurSysteme(static_cast<TColor>(0x80000005u)), PaletteSysteme()[5]);
  EXPECT_EQ(ConvertirCouleurSysteme(static_cast<TColor>(0x8000000Fu)), PaletteSysteme()[15]);
  // Index 255 has no palette entry and gives 0.
  EXPECT_EQ(ConvertirCouleurSysteme(static_cast<TColor>(0x800000FFu)), 0);
  EXPECT_EQ(ConvertirCouleurSysteme(0x123456), 0x123456);
}

}  // namespace
}  // namespace orv
