#include <gtest/gtest.h>

#include "platform/rtl/Casse.h"

namespace orv {
namespace {

TEST(Casse, InvariantMappingKeepsLengthAndHandlesAccentsAndAstralLetters) {
  struct Cas {
    String texte, majuscules, minuscules;
  } cas[] = {
      {u"terreur", u"TERREUR", u"terreur"},
      {u"Élève à l'œuvre", u"ÉLÈVE À L'ŒUVRE", u"élève à l'œuvre"},
      {u"straße", u"STRAßE", u"straße"},     // no expansion to "SS"
      {u"\U00010428x", u"\U00010400X", u"\U00010428x"},  // Deseret, outside the BMP
      {u"", u"", u""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(MajusculesInvariant(c.texte), c.majuscules);
    EXPECT_EQ(MinusculesInvariant(c.texte), c.minuscules);
  }
  // A lone surrogate passes through unchanged.
  const String seul(1, char16_t(0xD800));
  EXPECT_EQ(MajusculesInvariant(seul), seul);
}

}  // namespace
}  // namespace orv
