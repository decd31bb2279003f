// The check the HTML benchmark makes before timing: both sides must have read the same letters. It must
// see a side given another fragment, or one letter changed, and must not stop on the blanks and
// separators the two plain texts place differently.
#include <gtest/gtest.h>

#include "bench/ui/DonneesHtmlBanc.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/TexteHtml.h"

namespace orv {
namespace {

String TexteDocumentBanc(StringView ASource) {
  THtmlDocument document;
  document.SetHTMLString(ASource);
  return document.ToPlainText(true, false);
}

TEST(BancHtml, TheLettersCheckSeesAnotherFragment) {
  const std::vector<String> fragments = bench::FragmentsHtmlBanc(50);
  for (size_t i = 0; i < fragments.size(); ++i) {
    SCOPED_TRACE(UTF8Encode(fragments[i]));
    const String notre = TexteDocumentBanc(fragments[i]);
    ASSERT_FALSE(bench::LettresTexteHtml(notre).empty());
    // The other side's text, as the markup gives it: the same letters.
    EXPECT_EQ(bench::EcartLettresHtml(notre, ConvertirHtmlEnTexte(fragments[i])), "");
    // Given the next fragment instead.
    const String autre = ConvertirHtmlEnTexte(fragments[(i + 1) % fragments.size()]);
    if (bench::LettresTexteHtml(autre) != bench::LettresTexteHtml(notre))
      EXPECT_NE(bench::EcartLettresHtml(notre, autre), "");
  }
  // One letter changed, one missing, an accent lost.
  const String notre = TexteDocumentBanc(u"<b>Hélène</b> en <span style=\"color:#c01c28\">salle 12</span>");
  for (StringView ancre : {u"Hélène en salle 13", u"Hélène en salle 1", u"Helène en salle 12"})
    EXPECT_NE(bench::EcartLettresHtml(notre, ancre), "") << UTF8Encode(ancre);
}

TEST(BancHtml, BlanksAndSeparatorsDoNotCount) {
  const String notre =
      TexteDocumentBanc(u"<ul><li>un</li><li>deux</li></ul><table><tr><td>a</td><td>b</td></tr></table>x<br>y");
  // The rich-text document's form: items on lines, cells between frame marks, a line separator.
  EXPECT_EQ(bench::EcartLettresHtml(notre, u"un\ndeux\n\uFDD0a\u2029b\uFDD1\nx\u2028y"), "");
  EXPECT_NE(bench::EcartLettresHtml(notre, u"un\ndeux\nab\nxyz"), "");
}

// The document of the benchmark holds what it was made to hold, and is the same at every run.
TEST(BancHtml, TheGeneratedDataHaveTheirShape) {
  for (const String& fragment : bench::FragmentsHtmlBanc(200)) {
    const size_t octets = UTF8Encode(fragment).size();
    EXPECT_GE(octets, 60u);
    EXPECT_LE(octets, 200u);
  }
  const std::string document = UTF8Encode(bench::DocumentHtmlBanc(100000));
  EXPECT_GE(document.size(), 100000u);
  for (const char* balise : {"<h2>", "<p>", "<ul>", "<ol>", "<table border=", "colspan=", "rowspan=", "width=\"4%\"",
                             "width=\"50\"", "background-color:", "font-weight:bold", "<i>"})
    EXPECT_NE(document.find(balise), std::string::npos) << balise;
  EXPECT_EQ(bench::DocumentHtmlBanc(20000), bench::DocumentHtmlBanc(20000));
}

}  // namespace
}  // namespace orv
