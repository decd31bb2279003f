#include <gtest/gtest.h>

#include "platform/rtl/MaskUtils.h"

namespace orv {
namespace {

TEST(MaskUtils, LiteralsAreInsertedBetweenSlots) {
  struct Cas {
    const char16_t* masque;
    const char16_t* valeur;
    const char16_t* attendu;
  } cas[] = {
      // "!" aligns to the right: missing digits become leading blanks.
      {u"!99 99 99 99 99 99;0;\u2013", u"0612345678", u"   06 12 34 56 78"},
      {u"!99 99 99 99 99 99;0;\u2013", u"612345678", u"    6 12 34 56 78"},
      {u"!99 99 99 99 99 99;0;\u2013", u"", u"                 "},
      {u"!\\+\\ 999;0;\u2013", u"594", u"+ 594"},
      {u"!\\+\\ 999;0;\u2013", u"33", u"+  33"},
      {u"!\\+\\ 999;0;\u2013", u"12345", u"12+ 345"},
      // Without it, to the left.
      {u"99 99;0;_", u"123", u"12 3 "},
      {u"99 99;0;_", u"123456", u"12 3456"},
      {u"00/00;0;_", u"1503", u"15/03"},
      // Literals already in the value.
      {u"99 99;1;_", u"12 34", u"12 34"},
  };
  for (const auto& c : cas) EXPECT_EQ(FormatMaskText(c.masque, c.valeur), c.attendu) << UTF8Encode(c.masque);
}

}  // namespace
}  // namespace orv
