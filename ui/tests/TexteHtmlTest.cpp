#include "ui/html/TexteHtml.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(TexteHtml, MarkedTextsCarryTheirWidth) {
  const String marque = MarquerTexteHtml(u"<b>x</b>", 3);
  EXPECT_EQ(marque, u"<kerbelhtml!>[3]<b>x</b>");
  EXPECT_TRUE(EstTexteHtml(marque));
  EXPECT_FALSE(EstTexteHtml(u"<KERBELHTML!>[3]x"));
  EXPECT_EQ(MarquerTexteHtml(u"", 3), u"");

  const struct {
    StringView Texte;
    StringView Html;
    int32_t Valeur;
  } cas[] = {
      {u"<kerbelhtml!>[3]<b>x</b>", u"<b>x</b>", 3},
      {u"<kerbelhtml!>[0]<b>x</b>", u"<b>x</b>", 450},
      {u"<kerbelhtml!>[99999999999]x", u"x", 450},
      {u"<kerbelhtml!>[2147483647]x", u"x", 2147483647},
      {u"<kerbelhtml!>[a]x", u"x", 450},
      {u"<kerbelhtml!>[]x", u"x", 450},
      {u"<kerbelhtml!>[3x", u"<kerbelhtml!>[3x", 450},  // no "]": the text whole
      {u"<kerbelhtml!>x[3]", u"x[3]", 450},
      {u"<kerbelhtml!>", u"", 450},
      {u"plain [3]", u"plain [3]", 450},
  };
  for (const auto& c : cas) {
    int32_t valeur = -7;
    EXPECT_EQ(ExtraireTexteHtml(c.Texte, valeur, 450), c.Html) << UTF8Encode(c.Texte);
    EXPECT_EQ(valeur, c.Valeur) << UTF8Encode(c.Texte);
  }
}

TEST(TexteHtml, PlainTextOfHtml) {
  const struct {
    StringView Html;
    StringView Texte;
  } cas[] = {
      {u"a<br />bcdefgh", u"a bcdefgh"},  // seven characters follow the tag
      {u"a<br />b", u"ab"},
      {u"&lt;p&gt;", u"<p>"},
      {u"<p>un</p><p>deux trois quatre</p>", u"un  deux trois quatre"},
      {u"x<pre>abcdefg</pre>", u"x abcdefg"},  // "p" also matches "pre"
      {u"x<P>abcdefg", u"xabcdefg"},           // case counts
      {u"<b>gras</b> et&nbsp;fin", u"gras et fin"},
      {u"a<b<c>d", u"ad"},
      {u"a<b", u"a<b"},
      {u"a>b<", u"a>b<"},
      {u" \u00A0x\u00A0 ", u"x"},
      {u"<div>1234567</div>", u"1234567"},  // the closing tag has nothing after it
  };
  for (const auto& c : cas) EXPECT_EQ(ConvertirHtmlEnTexte(c.Html), c.Texte) << UTF8Encode(c.Html);
  EXPECT_THROW(ConvertirHtmlEnTexte(u"A & B"), Exception);
}

TEST(TexteHtml, AMegabyteOfTags) {
  // 1 MB of tags: editing the text in place, a copy of the rest per tag, would not end within the
  // test's time-out; the one pass takes milliseconds.
  String html;
  for (int i = 0; i < 350'000; ++i) html += u"<p>";
  html += u"fin";
  EXPECT_EQ(ConvertirHtmlEnTexte(html), u"fin");
}

}  // namespace
}  // namespace orv
