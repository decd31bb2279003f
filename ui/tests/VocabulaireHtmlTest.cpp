/*
 * Pins the HTML vocabulary tables to the enumerations that index them, then checks the helpers
 * built on those types. Keywords are looked up by member, members by name through the type
 * information, and tag sets go to a mask and back. Borders, rectangles and exceptions follow, each
 * test standing alone with its own values. Entries are sampled, so a word inserted or dropped
 * early in a table shows up as a shift in the ones sampled after it.
 */
#include "ui/html/VocabulaireHtml.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(VocabulaireHtml, KeywordsFollowTheMembers) {
  // 23 words for ordinals 0 to 22: hbCaption, bit 22 in the mask test below, closes the table.
  EXPECT_EQ(MotsHtmlBlock.Nombre, 23u);
  EXPECT_EQ(MotsHtmlBlock[hbH1], u"h1");
  EXPECT_EQ(MotsHtmlBlock[hbH6], u"h6");
  EXPECT_EQ(MotsHtmlBlock[hbCaption], u"caption");
  EXPECT_EQ(MotsHtmlInLine.Nombre, 28u);
  EXPECT_EQ(MotsHtmlInLine[hiText], u"txt");
  EXPECT_EQ(MotsHtmlInLine[hiPiktFont], u"piktfont");
  EXPECT_EQ(MotsInputAttribute[iaToggleSwitch], u"toggleswitch");
  EXPECT_EQ(MotsVAlignment[vaAlignCenter], u"center");
  EXPECT_EQ(MotsOlAttribute[RomanUpper], u"I");
  EXPECT_EQ(MotsUlAttribute[ulNone], u"");
  EXPECT_EQ(MotsUrlType[utDefaultClair], u"clair");
  EXPECT_EQ(MotsParamUnit[puPerCent], u"%");
  EXPECT_EQ(MotsParamUnit[puNotDefined], u"");
  // The names are those of the members, for the descriptors' readers and writers.
  EXPECT_EQ(GetEnumName(TypeInfo<TypeHtmlInLine>(), hiTextArea), u"hiTextArea");
  EXPECT_EQ(GetEnumName(TypeInfo<TypeBorder>(), bLeft), u"bLeft");
  EXPECT_EQ(GetEnumValue(TypeInfo<TypeTxtOverflowAttr>(), u"toaEllipsis"), toaEllipsis);

  EXPECT_EQ(ProprietesCss.front(), u"font-family");
  // Checked by number: a property inserted before this one would push "border" to 26.
  EXPECT_EQ(ProprietesCss[25], u"border");
  EXPECT_EQ(ProprietesCss.back(), u"white-space");
  EXPECT_EQ(AttributsHtml[27], u"piktcode");
  EXPECT_EQ(AttributsHtml.back(), u"tag");
  EXPECT_EQ(MotsTaillePolice[10], u"%");
  EXPECT_EQ(StylesBordure.back(), u"hidden");
  EXPECT_EQ(BalisesSeparatrices.front(), u"br /");
  EXPECT_EQ(BalisesSeparatrices.back(), u"br/");
}

TEST(VocabulaireHtml, TagSetsAre32BitMasks) {
  const TypeHtmlsBlock blocs{hbDiv, hbH1, hbCaption};
  // Ordinals 0, 10 and 22 give 1 + 1024 + 4194304, that is 0x400401.
  EXPECT_EQ(MasqueEnsemble(blocs), (1u << 0) | (1u << 10) | (1u << 22));
  EXPECT_EQ(EnsembleDeMasque<TypeHtmlsBlock>(MasqueEnsemble(blocs)), blocs);
  // Bits beyond the last member are not members.
  EXPECT_EQ(EnsembleDeMasque<TypeHtmlsBlock>(0xFFFFFFFFu), EnsembleDeMasque<TypeHtmlsBlock>((1u << 23) - 1));
  const TypeHtmlsInLine ligne{hiSpan, hiPiktFont};
  EXPECT_EQ(MasqueEnsemble(ligne), 1u | (1u << 27));
  EXPECT_TRUE(EnsembleDeMasque<TypeHtmlsInLine>(1u << 27).Contient(hiPiktFont));
  // Only bits 28 to 31 are set here, all past hiPiktFont at 27.
  EXPECT_FALSE(EnsembleDeMasque<TypeHtmlsInLine>(0xF0000000u).Contient(hiImg));
}

TEST(VocabulaireHtml, BordersAndRectangles) {
  TBorderPixels pixels;
  TBorderColors couleurs;
  TBorderStyles styles;
  DefinirBorduresPixels(pixels, 1, 1, 1, 1);
  DefinirBorduresCouleurs(couleurs, clRed, clRed, clRed, clRed);
  DefinirBorduresStyles(styles, psDash, psDash, psDash, psDash);
  EXPECT_TRUE(BorduresUniformes(pixels, couleurs, styles));
  // The arguments run top, right, bottom, left, as in the CSS shorthand.
  DefinirBorduresPixels(pixels, 1, 2, 3, 4);
  EXPECT_EQ(pixels[bTop], 1);
  EXPECT_EQ(pixels[bRight], 2);
  EXPECT_EQ(pixels[bBottom], 3);
  EXPECT_EQ(pixels[bLeft], 4);
  EXPECT_FALSE(BorduresUniformes(pixels, couleurs, styles));
  // Equal widths come back first, so that the style alone explains the next refusal; the style is
  // restored in turn before the colour changes.
  DefinirBorduresPixels(pixels, 1, 1, 1, 1);
  styles[bBottom] = psSolid;
  EXPECT_FALSE(BorduresUniformes(pixels, couleurs, styles));
  styles[bBottom] = psDash;
  couleurs[bTop] = clBlue;
  EXPECT_FALSE(BorduresUniformes(pixels, couleurs, styles));

  TRect rect;
  EXPECT_TRUE(EstRectNul(rect));
  // One side other than zero is enough, even with no width.
  DefinirRect(rect, 0, 0, 0, 1);
  EXPECT_EQ(rect.Bottom, 1);
  EXPECT_FALSE(EstRectNul(rect));
}

TEST(VocabulaireHtml, EngineExceptionsCarryTheirMessage) {
  try {
    throw EContentException(u"contenu");
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"contenu");
  }
  EXPECT_THROW(throw EMultiPageException(u"page"), Exception);
}

}  // namespace
}  // namespace orv
