#include <gtest/gtest.h>

#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

int32_t Natif(uint32_t AFlags, StringView AA, StringView AB) { return CompareStringNatif(AFlags, AA, AB); }

TEST(ComparaisonLocale, NativeComparisonLevels) {
  struct Cas {
    uint32_t flags;
    String a, b;
    int32_t attendu;
  } cas[] = {
      {0, u"cote", u"côte", CSTR_LESS_THAN},
      {0, u"côte", u"coter", CSTR_LESS_THAN},  // letters first, accents after
      {0, u"côte", u"Côte", CSTR_LESS_THAN},   // lower case first
      {NORM_IGNORECASE, u"Côte", u"côte", CSTR_EQUAL},
      {NORM_IGNORECASE, u"cote", u"côte", CSTR_LESS_THAN},
      {NORM_IGNORECASE | NORM_IGNORENONSPACE, u"cote", u"CÔTE", CSTR_EQUAL},
      {0, u"Émile", u"Ernest", CSTR_LESS_THAN},
      {0, u"", u"a", CSTR_LESS_THAN},
      {0, u"abc", u"abc", CSTR_EQUAL},
      {0, u"Zoé", u"zoe", CSTR_GREATER_THAN},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Natif(c.flags, c.a, c.b), c.attendu) << UTF8Encode(c.a) << " / " << UTF8Encode(c.b);
}

TEST(ComparaisonLocale, NulTerminatedLengths) {
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, u"abc", -1, u"abd", -1), CSTR_LESS_THAN);
  EXPECT_EQ(CompareStringEx(nullptr, NORM_IGNORECASE, u"ABC", -1, u"abcd", 3), CSTR_EQUAL);
}

TEST(ComparaisonLocale, LocaleNames) {
  EXPECT_EQ(LCIDToLocaleName(1036), u"fr-FR");
  EXPECT_EQ(LCIDToLocaleName(2057), u"en-GB");
  EXPECT_EQ(LCIDToLocaleName(LOCALE_INVARIANT), u"");
  EXPECT_THROW(LCIDToLocaleName(0xFFFF), Exception);
  EXPECT_NE(GetUserDefaultLCID(), 0u);
}

}  // namespace
}  // namespace orv
