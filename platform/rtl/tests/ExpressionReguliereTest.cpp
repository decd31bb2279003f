/*
 * Checks which ranges a compiled pattern reports over a text, and how a malformed pattern is
 * refused. The constructor compiles and throws; Correspondances then scans from left to right.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/rtl/ExpressionReguliere.h"

namespace orv {
namespace {

using Plages = std::vector<std::pair<size_t, size_t>>;

TEST(ExpressionReguliere, NonEmptyMatchesLeftToRight) {
  struct Cas {
    const char* Nom;
    String Motif, Texte;
    // Half-open ranges counted in UTF-16 code units: the emoji after "a" takes two units, hence
    // {1, 3}.
    Plages Attendues;
  } cas[] = {
      {"tags", u"<\\/?\\w[^>]*>", u"<p>a <b class=x>b</b></p>", {{0, 3}, {5, 16}, {17, 21}, {21, 25}}},
      {"empty matches skipped", u"a*", u"baaac", {{1, 4}}},
      {"next search starts after the match", u"aa", u"aaaaa", {{0, 2}, {2, 4}}},
      {"a pair of surrogates is one character", u".", u"a\U0001F600", {{0, 1}, {1, 3}}},
      {"a lone surrogate is skipped, not a failure", u"\\w", u"a\xD800" u"b", {{0, 1}, {2, 3}}},
      {"\\w is ASCII: no tag begins with an accented letter", u"\\w+", u"élève à", {{1, 2}, {3, 5}}},
      {"none", u"z", u"abc", {}},
  };
  for (const Cas& c : cas) {
    const TExpressionReguliere expression(c.Motif);
    EXPECT_EQ(expression.Correspondances(c.Texte), c.Attendues) << c.Nom;
  }
}

TEST(ExpressionReguliere, MalformedPatternSaysWhere) {
  try {
    TExpressionReguliere expression(u"ab(c");
    FAIL() << "compiled";
  } catch (const EExpressionReguliere& e) {
    // The missing parenthesis is noticed only once all four characters of the pattern are read,
    // hence position 4, its end.
    EXPECT_NE(e.Message().find(u"(position 4)"), String::npos) << e.what();
  }
}

}  // namespace
}  // namespace orv
