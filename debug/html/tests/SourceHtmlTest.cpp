/*
 * Checks the text functions behind the HTML source editor without opening a window: reformatting,
 * colouring, word lookup and completion, indentation keys and conversion to a string expression.
 * Each function takes plain text and columns counted from zero, so cases are literal strings with
 * their expected results. The completion test chains its calls, the word bounds found first being
 * used for the insertion.
 */
#include "debug/html/SourceHtml.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

TEST(SourceHtml, PrettyPrintPutsOneTagALineIndentedByDepth) {
  struct Cas {
    StringView Texte;
    std::vector<String> Lignes;
  };
  // Covers nesting, runs of blanks reduced to one space, surplus closing tags and empty input,
  // which gives no lines rather than one empty line.
  const Cas cas[] = {
      {u"<p>a<br/></p>", {u"<p>", u"  a", u"  <br/>", u"</p>"}},
      {u"\t<div>  <span   class=\"x\">b  c</span></div>",
       {u"<div>", u"  <span class=\"x\">", u"    b c", u"  </span>", u"</div>"}},
      // More closings than openings never indent below the margin.
      {u"</b></i>x", {u"</b>", u"</i>", u"x"}},
      {u"", {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(ReformaterSourceHtml(c.Texte), c.Lignes) << UTF8Encode(c.Texte);
}

TEST(SourceHtml, TagsAttributesValuesAndUnknownNamesHaveTheirColours) {
  using F = TFormatCaracteres;
  EXPECT_TRUE(ColorationLigneHtml(u"plain text").empty());
  // Each entry is start, length, colour, bold, wavy. The ranges overlap: the whole tag (0 to 11)
  // comes first, then " id=" at 4, the quoted value at 8 and the opening at 0. The comparison also
  // fixes their order.
  EXPECT_EQ(ColorationLigneHtml(u"<div id=\"a\">"), (std::vector<F>{{0, 12, 0xFF0000, true, false},
                                                                    {4, 4, 0x0000FF, true, false},
                                                                    {8, 3, 0x800080, true, false},
                                                                    {0, 5, 0xFF0000, true, false}}));
  const std::vector<F> inconnu = ColorationLigneHtml(u"x<foo>");
  EXPECT_EQ(inconnu.back(), (F{2, 3, 0x0000FF, true, true}));
  // Known names, closing tags and upper case get no underline.
  for (const StringView ligne : {u"<DIV>", u"</foo>", u"<span/>"})
    for (const F& f : ColorationLigneHtml(ligne)) EXPECT_FALSE(f.Ondule) << UTF8Encode(ligne);
}

TEST(SourceHtml, TypingATagsStartOffersItsKeywordsAndChoosingOneClosesTheTag) {
  const String ligne = u"<p><sp</p>";
  int debut = 0;
  int fin = 0;
  // The line holds "s" at 4 and "p" at 5, so the bounds come back as 4 and 6, the end being
  // exclusive.
  ASSERT_TRUE(MotSousCurseurHtml(ligne, 5, debut, fin));
  EXPECT_EQ(ligne.substr(static_cast<size_t>(debut), static_cast<size_t>(fin - debut)), u"sp");
  EXPECT_TRUE(DansBaliseOuverteHtml(ligne, 5));
  EXPECT_FALSE(DansBaliseOuverteHtml(u"<a> sp", 6));
  // The line has ten characters, so column 11 lies beyond it. debut and fin are used again below,
  // so this failing call must leave them as they were.
  EXPECT_FALSE(MotSousCurseurHtml(ligne, 11, debut, fin));
  const std::vector<String> suggestions = SuggestionsHtml(u"sp");
  ASSERT_FALSE(suggestions.empty());
  EXPECT_EQ(suggestions.front(), u"span");
  // Matching respects case: an upper-case prefix finds nothing.
  EXPECT_TRUE(SuggestionsHtml(u"SP").empty());
  int colonne = 0;
  EXPECT_EQ(InsererSuggestionHtml(ligne, debut, fin, u"span", colonne), u"<p><span></span></p>");
  EXPECT_EQ(colonne, 8);
  // Inside an attribute list, or right before what ends a name: the keyword alone.
  EXPECT_EQ(InsererSuggestionHtml(u"<div sty>", 5, 8, u"style", colonne), u"<div style>");
  EXPECT_EQ(InsererSuggestionHtml(u"<di>", 1, 3, u"div", colonne), u"<div>");
}

TEST(SourceHtml, TheIndentationKeysFollowTheLineAbove) {
  EXPECT_EQ(IndentationLigne(u"    <td>"), u"    ");
  EXPECT_EQ(ColonneDebutHtml(u"    <td>", 8), 4);
  EXPECT_EQ(ColonneDebutHtml(u"    <td>", 4), 0);
  struct Cas {
    StringView Ligne;
    int Colonne;
    StringView Dessus;
    int Effaces;
  };
  // In order: six spaces under an indentation of two lose four; four spaces under a deeper line
  // all go; after text with no line above, four spaces shrink to one; a single space between words
  // gives 0.
  const Cas cas[] = {
      {u"      ", 6, u"  <tr>", 4},
      {u"    ", 4, u"      <tr>", 4},
      {u"a    ", 5, u"", 3},
      {u"a b", 2, u"", 0},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(EspacesAEffacerHtml(c.Ligne, c.Colonne, c.Dessus), c.Effaces) << UTF8Encode(c.Ligne);
}

TEST(SourceHtml, LinesBecomeAStringExpression) {
  // Lines are trimmed and quoted, the first is led by two spaces and the next by "+ ", and the
  // last takes the semicolon. A single line is both first and last.
  EXPECT_EQ(ConvertirEnChaineSource({u"a", u" b "}), (std::vector<String>{u"  'a'", u"+ 'b';"}));
  EXPECT_EQ(ConvertirEnChaineSource({u"<p>"}), std::vector<String>{u"  '<p>';"});
  EXPECT_TRUE(ConvertirEnChaineSource({}).empty());
}

}  // namespace
}  // namespace orv
