/*
 * Checks the HTML that the fragment builders return by comparing whole strings, so a space or a
 * semicolon counts. Style builders turn font styles and colours into CSS declarations, span
 * builders wrap a text in those declarations, and the link helpers turn a type name into a font
 * change and a colour. The tests share no state and can run in any order.
 */
#include "ui/html/FragmentsHtml.h"

#include <gtest/gtest.h>

#include "ui/html/CouleursCss.h"

namespace orv {
namespace {

TEST(FragmentsHtml, FontDeclarations) {
  const struct {
    TFontStyles Styles;
    StringView Css;
  } cas[] = {
      {{}, u"text-decoration:none; font-weight: normal; font-style: normal;"},
      {{fsBold, fsItalic}, u"font-weight:bold; font-style:italic;"},
      {{fsItalic}, u"font-weight:normal; font-style:italic;"},
      {{fsUnderline, fsStrikeOut}, u"font-weight:normal; text-decoration:underline; text-decoration:line-through;"},
  };
  // An empty set still gives text: three declarations that reset the decoration, weight and slant.
  // Without bold, a style such as italic also resets the weight.
  for (const auto& c : cas) EXPECT_EQ(ConstruireStyleCssPolice(c.Styles), c.Css);
}

TEST(FragmentsHtml, ColourDeclarationsAndSpans) {
  EXPECT_EQ(ConstruireStyleCssCouleurs(ViderCouleursHtml()), u"");
  // The first colour is the background, the second the font: 18, 52, 86 is 12, 34, 56 in
  // hexadecimal. A colour with a name is written by that name, and clNone adds no declaration.
  EXPECT_EQ(ConstruireStyleCssCouleurs(CouleursHtml(RGB(18, 52, 86), clRed, clNone)),
            u"color: Red;background-color: #123456;");
  EXPECT_EQ(ConstruireStyleCssCouleurs(CouleursHtmlUnique(clBlue, fcsFrame)), u"border: 1px Blue solid;");

  // The text goes in as it is: it is HTML already.
  EXPECT_EQ(ConstruireSpanStyle(u"<b>x</b>", {}, ViderCouleursHtml()), u"<b>x</b>");
  // Bold alone writes only its own declaration, with no reset for the slant.
  EXPECT_EQ(ConstruireSpanStyle(u"<b>x</b>", {fsBold}, ViderCouleursHtml()),
            u"<span style=\"font-weight:bold;\"><b>x</b></span>");
  // A colour is enough to open the span, and the empty font set then adds its three resets after
  // it.
  EXPECT_EQ(ConstruireSpanStyle(u"x", {}, CouleursHtmlUnique(clRed, fcsFont)),
            u"<span style=\"color: Red; text-decoration:none; font-weight: normal; font-style: normal;\">x</span>");
  // Attributes do not open a span by themselves: with no colour, the id is dropped and the bare
  // text comes back.
  EXPECT_EQ(ConstruireSpanAttributs(u"x", ViderCouleursHtml(), u"id=\"a\""), u"x");
  EXPECT_EQ(ConstruireSpanAttributs(u"x", CouleursHtmlUnique(clRed, fcsBkg), u"id=\"a\""),
            u"<span id=\"a\" style=\"background-color: Red;\">x</span>");
}

TEST(FragmentsHtml, LinksByTheirKind) {
  EXPECT_EQ(LireTypeUrl(u"over"), utRollOver);
  EXPECT_EQ(LireTypeUrl(u"clair"), utDefaultClair);
  EXPECT_EQ(LireTypeUrl(u"Clair"), utDefault);  // case counts
  EXPECT_EQ(LireTypeUrl(u""), utDefault);

  const struct {
    TypeUrlType Type;
    TFontStyles Avant;
    TFontStyles Apres;
    TColor Couleur;
  } cas[] = {
      {utRollOver, {fsBold, fsUnderline}, {fsBold}, RGB(20, 82, 210)},
      {utDefault, {fsItalic}, {fsItalic, fsUnderline}, RGB(20, 82, 210)},
      {utDefaultClair, {}, {fsUnderline}, RGB(116, 253, 255)},
  };
  // Styles and colour are changed in place, so each case starts from its own copies. Roll-over
  // takes the underline off, the two other kinds add it, and bold or italic stays as it was.
  for (const auto& c : cas) {
    TFontStyles styles = c.Avant;
    TColor couleur = clNone;
    StyleLienSelonTypeUrl(c.Type, styles, couleur);
    EXPECT_EQ(styles, c.Apres) << int(c.Type);
    EXPECT_EQ(couleur, c.Couleur) << int(c.Type);
  }
}

}  // namespace
}  // namespace orv
