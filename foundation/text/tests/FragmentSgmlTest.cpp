/*
 * Tables of inputs and expected texts pin down how entities are decoded, escaped and generated,
 * and how tags are stripped. Decoding and the replacement of non-encodable characters take the
 * same default HTML entity table, while the escaping functions are called without one. Messages
 * and spaces are compared exactly, so a change in wording or spacing fails here.
 */
#include <gtest/gtest.h>

#include "foundation/text/EntiteHtml.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

const TEntitesHtml& Html() { return TEntitesHtmlParDefaut::GetEntites(); }

TEST(FragmentSgml, Decoding) {
  // With garderAscii set, entities for ASCII characters stay as written: &lt; is kept while &#233;
  // becomes é. Decoding is a single pass, so the & made from &#38; does not join the text after
  // it: &#38;lt; gives &lt; and not <.
  struct Cas {
    String texte;
    bool garderAscii;
    String attendu;
  } cas[] = {
      {u"&lt;b&gt; &amp;amp; &#233; &eacute;", false, u"<b> &amp; é é"},
      {u"&lt;b&gt; &amp;amp; &#233; &eacute;", true, u"&lt;b&gt; &amp;amp; é é"},
      {u"&eacute;&amp;&#233;&#x1D11E;", false, u"é&é𝄞"},
      {u"&#38;lt;", false, u"&lt;"},
      {u"&#38;&amp;#38;", false, u"&&#38;"},
      {u"sans entité", false, u"sans entité"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DecoderEntitesSgml(c.texte, Html(), c.garderAscii), c.attendu) << UTF8Encode(c.texte);
}

TEST(FragmentSgml, DecodingErrors) {
  struct Cas {
    // The text between & and ; is looked up as a name, so AT&T; fails on T. Without a semicolon
    // the message quotes the whole input instead.
    String texte, message;
  } cas[] = {
      {u"a &b", u"Une entité n'est pas terminée dans la chaîne \"a &b\"."},
      {u"AT&T;", u"L'entité 'T' est inconnue"},
      {u"&#;", u"L'entité '#' est inconnue"},
  };
  for (const auto& c : cas) {
    try {
      DecoderEntitesSgml(c.texte, Html(), false);
      ADD_FAILURE() << UTF8Encode(c.texte);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(FragmentSgml, EscapingThenDecodingIsTheIdentity) {
  // The text already holds &amp;, which must be escaped to &amp;amp; or decoding would shorten it
  // to a bare &.
  const String texte = u"<a href=\"x\">Tom & \"Jerry\"</a> &amp; é 𝄞";
  const String echappe = EchapperCaracteresHtml(texte, true);
  EXPECT_EQ(echappe, u"&lt;a href=&quot;x&quot;&gt;Tom &amp; &quot;Jerry&quot;&lt;/a&gt; &amp;amp; é 𝄞");
  EXPECT_EQ(DesechapperCaracteresHtml(echappe, true), texte);
  EXPECT_EQ(DecoderEntitesSgml(echappe, Html(), false), texte);
  // The flag governs the double quote: false leaves it alone.
  EXPECT_EQ(EchapperCaracteresHtml(u"\"", false), u"\"");
  EXPECT_EQ(DesechapperCaracteresHtml(u"&amp;lt;", false), u"&lt;");
  EXPECT_EQ(TexteEnHtml(u"a<b\r\nc"), u"a&lt;b<br>\r\nc");
}

TEST(FragmentSgml, NonEncodableCharactersBecomeEntities) {
  EXPECT_EQ(RemplacerCaracteresNonEncodablesParEntites(u"Élève €", TEncoding::ASCII(), Html()),
            u"&Eacute;l&egrave;ve &euro;");
  // The clef takes two UTF-16 units but must give one entity with its code point, 0x1D11E =
  // 119070, not one for each surrogate.
  EXPECT_EQ(RemplacerCaracteresNonEncodablesParEntites(u"𝄞 ok 𝄞", TEncoding::ASCII(), Html()),
            u"&#119070; ok &#119070;");
  EXPECT_EQ(RemplacerCaracteresNonEncodablesParEntites(u"Élève €", TEncoding::ANSI(), Html()),
            u"Élève €");
  // Characters the conversion drops rather than replaces (a zero-width space), last included.
  EXPECT_EQ(RemplacerCaracteresNonEncodablesParEntites(u"Bon\u200Bjour\u200B", TEncoding::ASCII(), Html()),
            u"Bon&#8203;jour&#8203;");
  EXPECT_EQ(RemplacerCaracteresNonEncodablesParEntites(u"\uFFFD\u061C", TEncoding::ASCII(), Html()),
            u"&#65533;&#1564;");
}

TEST(FragmentSgml, SupprimerBalises) {
  EXPECT_EQ(SupprimerBalises(u"<p>Bonjour</p><br/>", true), u"Bonjour");
  // With false each tag becomes one space, so </p><br/> leaves two at the end.
  EXPECT_EQ(SupprimerBalises(u"<p>Bonjour</p><br/>", false), u" Bonjour  ");
  // A < followed by a space opens no tag, even with a > further on.
  EXPECT_EQ(SupprimerBalises(u"a < b > c", true), u"a < b > c");
  EXPECT_EQ(SupprimerBalises(u"<b>é</b>𝄞<i\nclass=\"x\">x</i>", false), u" é 𝄞 x ");
  EXPECT_EQ(SupprimerBalises(u"", true), u"");
  // A lone surrogate does not stop the search.
  EXPECT_EQ(SupprimerBalises(String(u"<b>") + char16_t(0xD800) + u"</b>", false),
            String(u" ") + char16_t(0xD800) + u" ");
}

}  // namespace
}  // namespace orv
