/*
 * Checks that thousands are grouped from the right in the integer part, leaving sign and decimals
 * alone, first with a given separator and then with the locale's.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/time/GroupementMilliers.h"

namespace orv {
namespace {

TEST(GroupementMilliers, GroupsTheIntegerPartOnly) {
  EXPECT_EQ(GrouperMilliers(u"1234567,5", u" "), u"1 234 567,5");
  EXPECT_EQ(GrouperMilliers(u"-1234,25", u"."), u"-1.234,25");
  EXPECT_EQ(GrouperMilliers(u"999", u" "), u"999");
  // Six digits must not put a separator right after the sign.
  EXPECT_EQ(GrouperMilliers(u"-100000", u" "), u"-100 000");
  EXPECT_EQ(GrouperMilliers(u"1234567", u""), u"1234567");
  EXPECT_EQ(GrouperMilliers(u"1000", u"--"), u"1--000");
}

TEST(GroupementMilliers, IntegersWithTheLocaleSeparatorOverTheWholeRange) {
  EXPECT_EQ(FormaterEntierAvecSeparateurMilliers(1234567), u"1\u00A0234\u00A0567");
  EXPECT_EQ(FormaterEntierAvecSeparateurMilliers(-1234), u"-1\u00A0234");
  EXPECT_EQ(FormaterEntierAvecSeparateurMilliers(0), u"0");
  EXPECT_EQ(FormaterEntierAvecSeparateurMilliers(999), u"999");
  // The absolute value of INT64_MIN does not fit in int64_t, so a plain negation would overflow.
  EXPECT_EQ(FormaterEntierAvecSeparateurMilliers(INT64_MIN),
            u"-9\u00A0223\u00A0372\u00A0036\u00A0854\u00A0775\u00A0808");
  EXPECT_EQ(FormaterEntierAvecSeparateurMilliers(INT64_MAX),
            u"9\u00A0223\u00A0372\u00A0036\u00A0854\u00A0775\u00A0807");
}

}  // namespace
}  // namespace orv
