/*
 * Checks the text form of a set of bytes, such as "[0,2..4,255]", in both directions. Encoding
 * cases are also decoded again and must give back the starting set; decoding cases add the
 * spacing, reversed ranges and malformed texts that the encoder does not produce here.
 */
#include <gtest/gtest.h>

#include "foundation/text/EncodageSetOf.h"

namespace orv {
namespace {

TypeSetOfByte Ensemble(std::initializer_list<int> AMembres) {
  TypeSetOfByte s;
  for (int n : AMembres) s.Inclure(static_cast<uint8_t>(n));
  return s;
}

// Two neighbours are enough to make a range, as in "[8..9]", and a run ending at 255 must stop
// there without wrapping to 0.
TEST(EncodageSetOf, Encoding) {
  struct Cas {
    TypeSetOfByte ensemble;
    String texte;
  } cas[] = {
      {Ensemble({}), u"[]"},
      {Ensemble({0, 2, 3, 4, 255}), u"[0,2..4,255]"},
      {Ensemble({1, 2, 3, 7}), u"[1..3,7]"},
      {Ensemble({253, 254, 255}), u"[253..255]"},
      {Ensemble({8, 9}), u"[8..9]"},
  };
  for (const auto& c : cas) {
    String texte;
    EXPECT_TRUE(TEncodageSetOf::EncoderSetOfEnCHaine(texte, c.ensemble));
    EXPECT_EQ(texte, c.texte);
    TypeSetOfByte relu;
    EXPECT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf(texte, relu));
    EXPECT_EQ(relu, c.ensemble) << UTF8Encode(texte);
  }
  // Bit n of byte n div 8.
  EXPECT_EQ(Ensemble({9}).Octets[1], 0x02);
}

TEST(EncodageSetOf, Decoding) {
  struct Cas {
    String texte;
    bool ok;
    TypeSetOfByte attendu;
  } cas[] = {
      {u" [ 1..3,7]", true, Ensemble({1, 2, 3, 7})},
      {u"[1 ,2]", false, Ensemble({})},
      {u"[3..1]", true, Ensemble({})},
      {u"1,2", false, Ensemble({})},
      {u"[1,x,3]", false, Ensemble({1})},  // items before the bad one stay
      {u"[1..2..3]", false, Ensemble({})},
      {u"[257]", true, Ensemble({1})},  // the low byte
      {u"[", false, Ensemble({})},
  };
  for (const auto& c : cas) {
    // The set starts with a member that no case expects, so the comparison also proves that
    // decoding clears the old content, even when it fails.
    TypeSetOfByte s = Ensemble({42});
    EXPECT_EQ(TEncodageSetOf::DecoderChaineEnSetOf(c.texte, s), c.ok) << UTF8Encode(c.texte);
    EXPECT_EQ(s, c.attendu) << UTF8Encode(c.texte);
  }
}

}  // namespace
}  // namespace orv
