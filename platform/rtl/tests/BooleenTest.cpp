/*
 * Pins how booleans are written and read back: numbers and the English words are taken in either
 * case, other words are refused, and the throwing reader names the refused text.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Booleen.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

TEST(Booleen, TexteEtLecture) {
  EXPECT_EQ(BoolToStr(true), u"-1");
  EXPECT_EQ(BoolToStr(false), u"0");
  EXPECT_EQ(BoolToStr(true, true), u"True");
  struct Cas {
    const char16_t* texte;
    bool valeur;
  } vrais[] = {{u"-1", true},   {u"0", false},     {u"2", true}, {u"0,5", true},
               {u"tRuE", true}, {u"FALSE", false}, {u" 1", true}};
  for (const Cas& c : vrais) {
    // Starting from the opposite value makes the second check fail if the call returns true
    // without writing v.
    bool v = !c.valeur;
    EXPECT_TRUE(TryStrToBool(c.texte, v)) << UTF8Encode(c.texte);
    EXPECT_EQ(v, c.valeur) << UTF8Encode(c.texte);
  }
  for (const char16_t* faux : {u"", u"oui", u"vrai", u"1a"}) {
    bool v = false;
    EXPECT_FALSE(TryStrToBool(faux, v)) << UTF8Encode(faux);
  }
  try {
    StrToBool(u"oui");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'oui' n'est pas une valeur booléenne correcte");
  }
}

}  // namespace
}  // namespace orv
