/*
 * Checks the HTML escaping and text clean-up helpers by exact result: markup and quotes escaped,
 * line breaks turned into tags under two different rules, characters removed and runs of blanks
 * shortened. The checks work on literals and share no state, so their order does not matter.
 */
#include "ui/html/EchappementHtml.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(EchappementHtml, MarkupAndLineBreaks) {
  EXPECT_EQ(EncoderEnHtml(u"<a href=\"x\">&amp;</a>"), u"&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;");
  EXPECT_EQ(EncoderAttributHtml(u"\"1 < 2\""), u"&quot;1 &lt; 2&quot;");
  // Here a lone \r vanishes, so b and c end up touching. The next function converts the \r\n pair
  // alone and lets a lone \r or \n through.
  EXPECT_EQ(EncoderEnHtmlAvecRetoursLigne(u"a\r\nb\rc"), u"a<br />bc");
  EXPECT_EQ(EncoderEnHtmlAvecSautsDeLigne(u"a\r\nb\rc"), u"a<br />b\rc");
  EXPECT_EQ(EncoderEnHtmlAvecSautsDeLigne(u"<\n>\r\n"), u"&lt;\n&gt;<br />");
  EXPECT_EQ(EncoderEnHtmlAvecRetoursLigne(u"\n\n"), u"<br /><br />");
}

TEST(EchappementHtml, RemovedCharactersAndBlankRuns) {
  const struct {
    StringView Texte;
    StringView Supprimes;
    bool GarderSuitesBlancs;
    StringView Resultat;
  } cas[] = {
      {u"a-b--c", u"-", true, u"abc"},  {u"a  b   c", u"", false, u"a b c"}, {u"a  b", u"", true, u"a  b"},
      {u"a -  b", u"-", false, u"a b"},  // the run left by a removed character shrinks too
      {u"", u"x", false, u""},
  };
  for (const auto& c : cas) {
    String texte(c.Texte);
    SupprimerCaracteres(texte, c.Supprimes, c.GarderSuitesBlancs);
    EXPECT_EQ(texte, c.Resultat) << UTF8Encode(c.Texte);
  }
  String texte = u"a\tb\n";
  SupprimerCaracteres(texte, {u'\t', u'\n'}, true);
  EXPECT_EQ(texte, u"ab");

  EXPECT_EQ(CompacterBlancs(u"  a   b \t c\r\n"), u"a b \t c");
  EXPECT_EQ(CompacterBlancs(u" \t "), u"");
  EXPECT_EQ(CompacterBlancs(u""), u"");
}

}  // namespace
}  // namespace orv
