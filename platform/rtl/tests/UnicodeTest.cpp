#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Normalisation.h"
#include "platform/rtl/Unicode.h"

namespace orv {
namespace {

std::vector<char32_t> Caracteres(StringView AS) {
  std::vector<char32_t> r;
  for (size_t i = 0; i < AS.size();) r.push_back(LireCaractere(AS, i));
  return r;
}

TEST(Unicode, WalkingKeepsPairsAndLoneSurrogates) {
  const char16_t haut = 0xD83D, bas = 0xDE00;
  struct Cas {
    String Texte;
    std::vector<char32_t> Attendus;
  } cas[] = {
      {u"a\U0001F600b", {u'a', 0x1F600, u'b'}},
      {String{u'a', haut}, {u'a', haut}},            // lead at the end
      {String{bas, haut, u'x'}, {bas, haut, u'x'}},  // reversed pair
      {String{haut, u'x', bas}, {haut, u'x', bas}},
      {u"", {}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Caracteres(c.Texte), c.Attendus);
    String reecrit;
    for (char32_t car : c.Attendus) AjouterCaractere(reecrit, car);
    EXPECT_EQ(reecrit, c.Texte);
  }
  EXPECT_EQ(LongueurUtf16(0x1F600), 2u);
  EXPECT_EQ(LongueurUtf16(0xFFFF), 1u);
}

TEST(Unicode, CodePointOrderPutsAstralCharactersLast) {
  // In code units U+10000 (D800 DC00) sorts before U+FFFF; in code points after it.
  EXPECT_EQ(ComparerOrdrePointsDeCode(u"\U00010000", u"\uFFFF"), 1);
  EXPECT_EQ(ComparerOrdrePointsDeCode(u"abc", u"abd"), -1);
  EXPECT_EQ(ComparerOrdrePointsDeCode(u"ab", u"ab"), 0);
  EXPECT_TRUE(EstMarqueNonEspacante(0x0301));
  EXPECT_FALSE(EstMarqueNonEspacante(u'e'));
}

TEST(Normalisation, FormsLimitAndUntouchedTexts) {
  String t = u"abce\u0301";
  ASSERT_EQ(Normaliser(t, TFormeNormale::NFC, 100), TResultatNormalisation::Normalise);
  EXPECT_EQ(t, u"abc\u00E9");
  ASSERT_EQ(Normaliser(t, TFormeNormale::NFD, 100), TResultatNormalisation::Normalise);
  EXPECT_EQ(t, u"abce\u0301");

  // U+1F82 decomposes into four characters: a limit of three refuses it and leaves the text.
  String grec = u"\u1F82";
  EXPECT_EQ(Normaliser(grec, TFormeNormale::NFD, 3), TResultatNormalisation::TropLong);
  EXPECT_EQ(grec, u"\u1F82");
  ASSERT_EQ(Normaliser(grec, TFormeNormale::NFD, 4), TResultatNormalisation::Normalise);
  EXPECT_EQ(grec, u"\u03B1\u0313\u0300\u0345");

  // A text already in the form is left as it is, whatever the limit.
  String normal = u"déjà";
  EXPECT_EQ(Normaliser(normal, TFormeNormale::NFC, 0), TResultatNormalisation::Normalise);
  EXPECT_EQ(normal, u"déjà");
}

}  // namespace
}  // namespace orv
