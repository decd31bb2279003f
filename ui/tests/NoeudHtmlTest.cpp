/*
 * Checks the nodes of an HTML document on trees built by hand, without reading any source:
 * declarations of style, inheritance, box and line metrics, colours, structural edits and the
 * debugging texts. Nodes are added to the fixture's FDocument, styled through its helpers, then
 * read through their own methods or through SondeNoeudHtml, which gives references to their inner
 * fields. What ancestors hand down by style is read after InheritStyles has been called on the
 * node. Zoom, font ratio and drawing options belong to the document and last until the end of a
 * test, so the order of the steps counts.
 */
#include "ui/html/NoeudHtml.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/LongueursHtml.h"
#include "ui/tests/SondeNoeudHtml.h"

namespace orv {
namespace {

using NoeudHtml = NoeudsHtmlEssai;

// The declarations of one style, on a fresh span of the document, at two canvas font ratios.
class NoeudHtmlStyle : public NoeudsHtmlEssai, public testing::WithParamInterface<double> {
protected:
  // The ratio has to be set before the declaration is applied, because pixel lengths are stored
  // already multiplied by it. The document owns the span, and successive calls add siblings, so
  // the references obtained earlier in a test stay usable.
  THtmlInLine& Span(StringView APropriete, StringView AValeur, TypeHtmlInLine AType = hiSpan) {
    FDocument.SetCanvasFontRatio(GetParam());
    THtmlInLine& span = *FDocument.AddInlineChild(AType);
    // The declaration itself: not every tag takes a style attribute.
    Declarer(span, APropriete, AValeur);
    return span;
  }
  // Truncates like the code under test: at ratio 1.25, 5 pixels give 6 (6.25) and 3 give 3 (3.75).
  // Rounding here would break the comparisons.
  int32_t Echelle(int32_t APixels) const { return static_cast<int32_t>(APixels * GetParam()); }
};

// Pixel sides are held in the order top, right, bottom, left, while percentages sit in a TRect,
// left first. That is why the 15% of margin-left is expected in the first place of the rectangle.
TEST_P(NoeudHtmlStyle, SideLengths) {
  SondeNoeudHtml marge(Span(u"margin", u"5px 10px"));
  // Values are dealt out to the sides in order: two values reach the top and the right and leave
  // the others at 0, whereas a single value, as below, goes to all four.
  EXPECT_EQ(marge.MarginPixels().Elements, (std::array<int32_t, 4>{Echelle(5), Echelle(10), 0, 0}));
  SondeNoeudHtml marges(Span(u"margin", u"5px"));
  EXPECT_EQ(marges.MarginPixels().Elements, (std::array<int32_t, 4>{Echelle(5), Echelle(5), Echelle(5), Echelle(5)}));
  // Two values: a number without unit is taken unscaled, " px" is a value of its own.
  SondeNoeudHtml remplissage(Span(u"padding", u"12 px"));
  EXPECT_EQ(remplissage.PaddingPixels().Elements, (std::array<int32_t, 4>{12, 0, 0, 0}));
  SondeNoeudHtml gauche(Span(u"margin-left", u"15%"));
  EXPECT_EQ(gauche.MarginPerCent(), (TRect{15, 0, 0, 0}));
  // The percentage is resolved when asked for, against the width passed in: 15% of 200 is 30.
  EXPECT_EQ(gauche.N.GetMarginLeft(200), 30);
  SondeNoeudHtml bordures(Span(u"border-width", u"1px 2px 3px 40%"));
  // A percentage is no border width: the fourth side stays at 0 while the three pixel values
  // before it are kept.
  EXPECT_EQ(bordures.BorderPixels().Elements, (std::array<int32_t, 4>{Echelle(1), Echelle(2), Echelle(3), 0}));
}

// A border exists through its width. Without a readable one the style stays psClear whatever
// keyword is given; with a width alone, the style becomes solid and the colour that of the theme's
// borders.
TEST_P(NoeudHtmlStyle, BorderShorthands) {
  SondeNoeudHtml sansLargeur(Span(u"border", u"solid red"));
  EXPECT_FALSE(sansLargeur.N.HasBorders());
  EXPECT_EQ(sansLargeur.BorderStyles()[bTop], psClear);
  SondeNoeudHtml largeur(Span(u"border", u"2px"));
  EXPECT_EQ(largeur.BorderPixels().Elements, (std::array<int32_t, 4>{Echelle(2), Echelle(2), Echelle(2), Echelle(2)}));
  EXPECT_EQ(largeur.BorderStyles()[bLeft], psSolid);
  EXPECT_EQ(largeur.BorderColors()[bRight], GetCouleurBordure());
  SondeNoeudHtml sansUnite(Span(u"border", u"1 solid red"));
  // The unit is required here, unlike for paddings: "1" is not read as a width, so the style and
  // the colour that follow it draw nothing.
  EXPECT_FALSE(sansUnite.N.HasBorders());
  SondeNoeudHtml cote(Span(u"border-top", u"solid"));
  EXPECT_EQ(cote.BorderStyles()[bTop], psClear);
  EXPECT_EQ(cote.BorderColors()[bTop], clNone);
  SondeNoeudHtml gauche(Span(u"border-left", u"3px dashed blue"));
  // The shorthand of one side leaves the three others at 0; left is the last place of the array.
  EXPECT_EQ(gauche.BorderPixels().Elements, (std::array<int32_t, 4>{0, 0, 0, Echelle(3)}));
  EXPECT_EQ(gauche.BorderStyles()[bLeft], psDash);
  EXPECT_EQ(gauche.BorderColors()[bLeft], clBlue);
  SondeNoeudHtml contour(Span(u"outline", u"4px dotted green"));
  EXPECT_EQ(contour.OutlinePixels()[bTop], Echelle(4));
  EXPECT_EQ(contour.OutlineStyles()[bTop], psDot);
  SondeNoeudHtml arrondi(Span(u"border-radius", u"6px"));
  EXPECT_EQ(arrondi.BorderRadius(), Echelle(6));
  SondeNoeudHtml arrondiPourcent(Span(u"border-radius", u"10%"));
  // A percentage radius is stored as its bare number, without the ratio: 10 at 1.25 too, where 6px
  // becomes 7.
  EXPECT_EQ(arrondiPourcent.BorderRadius(), 10);
}

TEST_P(NoeudHtmlStyle, FontSizes) {
  SondeNoeudHtml points(Span(u"font-size", u"12pt"));
  // Points do not depend on the canvas, so 12pt stays 12 at both ratios, while 16px below becomes
  // 20 at ratio 1.25.
  EXPECT_EQ(points.N.FontSize(), 12);
  EXPECT_EQ(points.FtUnit(), puPt);
  EXPECT_TRUE(points.AttrDecoded());
  SondeNoeudHtml pixels(Span(u"font-size", u"16px"));
  EXPECT_EQ(pixels.N.FontSize(), Echelle(16));
  EXPECT_EQ(pixels.FtUnit(), puPx);
  // Without "pt" or "px" the size stays the one inherited from the document.
  for (StringView taille : {u"120%", u"12"}) {
    SondeNoeudHtml autre(Span(u"font-size", taille));
    EXPECT_EQ(autre.N.FontSize(), 8) << UTF8Encode(taille);
    EXPECT_EQ(autre.FtUnit(), puNotDefined);
  }
  // Keywords are kept as a number of steps relative to the inherited size and not as a size of
  // their own.
  EXPECT_EQ(SondeNoeudHtml(Span(u"font-size", u"xx-small")).DeltaFtSize(), -2);
  EXPECT_EQ(SondeNoeudHtml(Span(u"font-size", u"xx-large")).DeltaFtSize(), 4);
  // On a sub, which already makes its contents smaller, the node's own step is still -1: the two
  // are not added up on the node itself.
  EXPECT_EQ(SondeNoeudHtml(Span(u"font-size", u"smaller", hiSub)).DeltaFtSize(), -1);
}

TEST_P(NoeudHtmlStyle, WeightsStylesAndDecorations) {
  EXPECT_TRUE(Span(u"font-weight", u"700").FontStyles().Contient(fsBold));
  SondeNoeudHtml normal(Span(u"font-weight", u"400", hiB));
  // The declared weight takes away the bold that the b tag gave the node when it was created.
  EXPECT_FALSE(normal.N.FontStyles().Contient(fsBold));
  EXPECT_EQ(normal.FontWeight(), fwNormal);
  EXPECT_TRUE(Span(u"font-weight", u"bolder").FontStyles().Contient(fsBold));
  EXPECT_TRUE(Span(u"font-weight", u"heavy", hiB).FontStyles().Contient(fsBold));  // not a keyword: ignored
  EXPECT_TRUE(Span(u"font-style", u"Oblique").FontStyles().Contient(fsItalic));
  EXPECT_FALSE(Span(u"font-style", u"normal", hiEm).FontStyles().Contient(fsItalic));
  SondeNoeudHtml aucun(Span(u"text-decoration", u"none", hiIns));
  EXPECT_TRUE(aucun.N.FontStyles().EstVide());
  // The explicit none is remembered apart from the now empty styles. An empty set alone could not
  // be told from a node that declares nothing and has to take its ancestors' decoration.
  EXPECT_EQ(aucun.TextDeco(), TypeTextDecorations{tdNone});
  EXPECT_TRUE(Span(u"text-decoration", u"line-through").FontStyles().Contient(fsStrikeOut));
  // The first family of the list is kept, without its quotes and in lower case; the fallback is
  // dropped.
  EXPECT_EQ(Span(u"font-family", u"'Courier New', monospace").FontName(), u"courier new");
}

TEST_P(NoeudHtmlStyle, WidthsColoursAndKeywords) {
  // The sign is dropped before scaling: -50px gives 50, or 62 at ratio 1.25 (62.5 truncated).
  EXPECT_EQ(Span(u"width", u"-50px").Width(), Echelle(50));
  // The blank parts the number from its unit, and the width is left at 0.
  EXPECT_EQ(Span(u"width", u"12 px").Width(), 0);
  EXPECT_EQ(SondeNoeudHtml(Span(u"width", u"-30%")).WidthPerCent(), 30);
  // Clamped: no overflow in the node's arithmetic, whatever the document says.
  THtmlInLine& enorme = Span(u"width", u"99999999999px");
  EXPECT_EQ(enorme.Width(), kLimiteLongueurHtml);
  // 8 is the greatest zoom the document accepts, hence the worst case for the clamped width. The
  // box is still cut to the 100 pixels of its area, and the product of limit and zoom must fit in
  // 32 bits.
  FDocument.SetZoomFactor(8);
  EXPECT_EQ(enorme.GetBoxSize(TRect{0, 0, 100, 100}, false).cx, 100);
  EXPECT_EQ(enorme.RealSize(enorme.Width()), 8 * kLimiteLongueurHtml);
  // The zoom of 8 is still set, yet the stored height equals the limit: the zoom is applied when
  // sizes are asked for, not when they are declared.
  EXPECT_EQ(SondeNoeudHtml(Span(u"height", u"99999999999px")).Height(), kLimiteLongueurHtml);

  // An unreadable text colour falls back to the window text, so the text stays visible; an
  // unreadable background falls back to clNone, that is, no background.
  EXPECT_EQ(SondeNoeudHtml(Span(u"color", u"nonsense")).Colors()[fcsFont], clWindowText);
  EXPECT_EQ(SondeNoeudHtml(Span(u"color", u"#102030")).Colors()[fcsFont], RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(SondeNoeudHtml(Span(u"background-color", u"nonsense")).Colors()[fcsBkg], clNone);
  EXPECT_EQ(SondeNoeudHtml(Span(u"text-align", u"center")).HAlign(), haCenter);
  // "middle" is not a keyword of text-align, so the node goes on taking its alignment from its
  // parent.
  EXPECT_EQ(SondeNoeudHtml(Span(u"text-align", u"middle")).HAlign(), haInherit);
  EXPECT_EQ(SondeNoeudHtml(Span(u"vertical-align", u"bottom")).VAlign(), vaAlignBottom);
  EXPECT_EQ(SondeNoeudHtml(Span(u"overflow", u"hidden")).Overflow(), oaHidden);
  EXPECT_EQ(SondeNoeudHtml(Span(u"text-overflow", u"ellipsis")).TxtOverflow(), toaEllipsis);
  EXPECT_EQ(SondeNoeudHtml(Span(u"white-space", u"nowrap")).WhiteSpace(), whsNoWrap);

  SondeNoeudHtml ombre(Span(u"text-shadow", u"2px -3px rgb(1, 2, 3)"));
  EXPECT_EQ(ombre.ShadowText(), SetOn);
  // The offsets keep their sign, unlike widths: a shadow may go up or left. The colour is the rest
  // of the value, blanks and commas of rgb() included.
  EXPECT_EQ(ombre.ShadowSize(), (TSize{2, -3}));
  EXPECT_EQ(ombre.ShadowClr(), RGB(1, 2, 3));
  EXPECT_EQ(SondeNoeudHtml(Span(u"text-shadow", u"1px 1px n'importe")).ShadowClr(), clBlack);
  EXPECT_EQ(SondeNoeudHtml(Span(u"text-shadow", u"none")).ShadowText(), SetOff);
}

TEST_P(NoeudHtmlStyle, BlockPropertiesDoNothingOnInlineNodes) {
  THtmlInLine& span = Span(u"line-height", u"2");
  // SetStyleProperty takes the position of the property in ProprietesCss, found here by name. It
  // must answer false for an inline node, and the line factor must still be 0 afterwards.
  for (StringView propriete : {u"line-height", u"list-style-type", u"transform"})
    EXPECT_FALSE(span.SetStyleProperty(
        static_cast<int32_t>(std::find(ProprietesCss.begin(), ProprietesCss.end(), propriete) - ProprietesCss.begin()),
        u"2"))
        << UTF8Encode(propriete);
  EXPECT_DOUBLE_EQ(SondeNoeudHtml(span).LineHFactor(), 0);
}

// The tests above run once per ratio: 1.0 leaves lengths as written, 1.25 shows whether a value is
// scaled and on which side it is truncated.
INSTANTIATE_TEST_SUITE_P(Ratios, NoeudHtmlStyle, testing::Values(1.0, 1.25));

// URL type, alignment and URL reach the child at its creation, without InheritStyles. They are
// therefore set on the parent before the child is added.
TEST_F(NoeudHtml, ChildrenTakeTheDefaultsOfTheirType) {
  FDocument.SetUrlType(utRollOver);
  THtmlBlock& div = Bloc(FDocument, hbDiv);
  // The probe is a temporary, but it hands out a reference to the node's own field, so the
  // assignment lasts.
  SondeNoeudHtml(div).HAlign() = haRight;
  div.SetURL(u"https://exemple.fr/");
  THtmlInLine& lien = *div.AddInlineChild(hiA);
  EXPECT_EQ(lien.UrlType(), utRollOver);
  EXPECT_EQ(SondeNoeudHtml(lien).HAlign(), haRight);
  EXPECT_EQ(lien.URL(), u"https://exemple.fr/");
  EXPECT_EQ(lien.Parent(), &div);
  EXPECT_EQ(lien.ParentBlock(), &div);
  EXPECT_EQ(lien.Document(), &FDocument);

  const struct {
    TypeHtmlInLine Type;
    TFontStyles Styles;
    StringView Police;
  } cas[] = {
      {hiStrong, {fsBold}, u""},    {hiB, {fsBold}, u""},         {hiEm, {fsItalic}, u""},
      {hiI, {fsItalic}, u""},       {hiDel, {fsStrikeOut}, u""},  {hiIns, {fsUnderline}, u""},
      {hiDfn, {fsItalic}, u""},     {hiCite, {fsItalic}, u""},    {hiVar, {fsItalic}, u""},
      {hiAddress, {fsItalic}, u""}, {hiCode, {}, u"Courier New"}, {hiKbd, {}, u"Courier New"},
      {hiSamp, {}, u"Courier New"}, {hiPre, {}, u"Courier New"},  {hiSpan, {}, u""},
  };
  for (const auto& c : cas) {
    THtmlInLine& noeud = *div.AddInlineChild(c.Type);
    EXPECT_EQ(noeud.FontStyles(), c.Styles) << UTF8Encode(noeud.TypeToString());
    EXPECT_EQ(noeud.FontName(), c.Police) << UTF8Encode(noeud.TypeToString());
    EXPECT_EQ(SondeNoeudHtml(noeud).State(), opened);
  }
  EXPECT_EQ(SondeNoeudHtml(*div.AddInlineChild(hiSub)).VAlign(), vaAlignBottom);
  EXPECT_EQ(SondeNoeudHtml(*div.AddInlineChild(hiSup)).VAlign(), vaAlignTop);
  EXPECT_EQ(SondeNoeudHtml(*div.AddInlineChild(hiHr)).Colors()[fcsFrame], cl3DDkShadow);
  EXPECT_EQ(SondeNoeudHtml(*div.AddInlineChild(hiMark)).Colors()[fcsBkg], RGB(255, 255, 0));
  EXPECT_EQ(SondeNoeudHtml(*div.AddInlineChild(hiInput)).BorderPixels().Elements, (std::array<int32_t, 4>{1, 1, 1, 1}));
  // These types have no contents of their own: they are born closed, and a closed node refuses
  // children.
  for (TypeHtmlInLine ferme : {hiText, hiBr, hiHr, hiInput, hiImg, hiPiktFont})
    EXPECT_EQ(SondeNoeudHtml(*div.AddInlineChild(ferme)).State(), closed);
  EXPECT_EQ(FDocument.FlatChildNodes().front(), &div);
  // The flat list holds the block, then its children, and leaves out the document itself. The
  // children have none of their own here, hence the simple sum.
  EXPECT_EQ(FDocument.FlatChildNodes().size(), 1 + div.ChildNodes().size());
}

TEST_F(NoeudHtml, ClosedNodesAndNodesWithoutDocumentRefuseChildren) {
  THtmlInLine& texte = *FDocument.AddInlineChild(hiText);
  try {
    texte.AddInlineChild(hiSpan);
    FAIL() << "a text run took a child";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Ajout noeud interdit !");
  }
  THtmlInLine& br = *FDocument.AddInlineChild(hiBr);
  // CanAddChild answers the question without raising, where AddInlineChild on the same node
  // throws.
  EXPECT_FALSE(br.CanAddChild(hiText));
  EXPECT_THROW(br.AddInlineChild(hiText), Exception);

  // A node made outside any document has nothing to attach a child to, so even a span, which would
  // otherwise take one, refuses.
  THtmlInLine seul(hiSpan);
  try {
    seul.AddInlineChild(hiText);
    FAIL() << "a node without document took a child";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Impossible d'affecter un document !");
  }
  // The text run and the br are all the document holds: the refused additions left nothing behind
  // in its list.
  EXPECT_EQ(FDocument.FlatChildNodes().size(), 2u);
}

TEST_F(NoeudHtml, StructuralEditsKeepTheFlatListInStep) {
  THtmlBlock& div = Bloc(FDocument, hbDiv);
  THtmlInLine& span = *div.AddInlineChild(hiSpan);
  span.AddInlineChild(hiText);
  THtmlBlock& p = Bloc(FDocument, hbP);
  // The span moves with its text: the whole subtree has to change place in the flat list, not the
  // span alone.
  FDocument.DeplacerNoeud(span, p, 0);
  EXPECT_EQ(span.Parent(), &p);
  EXPECT_TRUE(div.ChildNodes().empty());
  // An empty string means that the list and the tree agree; otherwise it tells something is out of
  // step.
  EXPECT_EQ(FDocument.VerifierListePlate(), u"");
  // Frees the paragraph together with the span moved into it and the span's text. The references
  // span and p must not be used after this line.
  FDocument.LibererNoeud(p);
  EXPECT_EQ(FDocument.FlatChildNodes(), (std::vector<THtmlContent*>{&div}));
  EXPECT_EQ(FDocument.VerifierListePlate(), u"");

  // A node put in the tree behind the document's back is noticed.
  SondeNoeudHtml(div).Enfants().push_back(std::make_unique<THtmlInLine>(hiSpan));
  EXPECT_NE(FDocument.VerifierListePlate(), u"");
  // Takes the stray node out again, so that the document is destroyed with a tree matching its
  // list.
  SondeNoeudHtml(div).Enfants().clear();
}

TEST_F(NoeudHtml, InheritanceWalksEveryAncestor) {
  // text-decoration: none keeps off what ins and del give, from the text
  // inside it too.
  for (TypeHtmlInLine type : {hiIns, hiDel}) {
    THtmlInLine& decore = *FDocument.AddInlineChild(type);
    THtmlInLine& sans = *decore.AddInlineChild(hiSpan);
    Style(sans, u"text-decoration", u"none");
    THtmlInLine& texteSans = *sans.AddInlineChild(hiText);
    THtmlInLine& avec = *decore.AddInlineChild(hiSpan);
    THtmlInLine& texteAvec = *avec.AddInlineChild(hiText);
    // Parents come before their children here. The ins or del itself is left out, as its styles
    // were given at creation.
    for (THtmlInLine* noeud : {&sans, &texteSans, &avec, &texteAvec}) noeud->InheritStyles();
    EXPECT_TRUE(sans.FontStyles().EstVide()) << UTF8Encode(decore.TypeToString());
    EXPECT_TRUE(texteSans.FontStyles().EstVide()) << UTF8Encode(decore.TypeToString());
    EXPECT_EQ(avec.FontStyles(), decore.FontStyles());
    EXPECT_EQ(texteAvec.FontStyles(), decore.FontStyles());
  }
  // sub inside sup: two steps smaller; sup alone: one.
  THtmlInLine& sup = *FDocument.AddInlineChild(hiSup);
  THtmlInLine& texteSup = *sup.AddInlineChild(hiText);
  THtmlInLine& sub = *sup.AddInlineChild(hiSub);
  THtmlInLine& texteSub = *sub.AddInlineChild(hiText);
  for (THtmlContent* noeud : FDocument.FlatChildNodes()) noeud->InheritStyles();
  EXPECT_EQ(SondeNoeudHtml(texteSup).DeltaFtSize(), -1);
  // The step of a sub or sup bears on its contents: the sub shows just the -1 that comes from the
  // sup, and its text adds the sub's own to reach -2.
  EXPECT_EQ(SondeNoeudHtml(sub).DeltaFtSize(), -1);
  EXPECT_EQ(SondeNoeudHtml(texteSub).DeltaFtSize(), -2);

  // The styles of the innermost span come from several levels at once: bold, colour, wrapping and
  // shadow from the th, the fixed-width font from the pre, the size from the document.
  THtmlBlock& th = Bloc(FDocument, hbTh);
  THtmlInLine& pre = *th.AddInlineChild(hiPre);
  THtmlInLine& dansPre = *pre.AddInlineChild(hiSpan);
  Style(th, u"color", u"red");
  Style(th, u"white-space", u"nowrap");
  SondeNoeudHtml(th).ShadowText() = SetOn;
  SondeNoeudHtml(th).ShadowSize() = TSize{1, 2};
  THtmlInLine& saisie = *th.AddInlineChild(hiInput);
  pre.InheritStyles();
  dansPre.InheritStyles();
  saisie.InheritStyles();
  EXPECT_TRUE(dansPre.FontStyles().Contient(fsBold));
  EXPECT_TRUE(SondeNoeudHtml(dansPre).PreStyle());
  // The flag marks what lies inside a pre; the pre node itself does not carry it.
  EXPECT_FALSE(SondeNoeudHtml(pre).PreStyle());
  EXPECT_EQ(dansPre.FontName(), u"Courier New");
  EXPECT_EQ(dansPre.FontSize(), 8);
  EXPECT_EQ(SondeNoeudHtml(dansPre).Colors()[fcsFont], RGB(255, 0, 0));
  EXPECT_EQ(SondeNoeudHtml(saisie).Colors()[fcsFont], clNone);  // inputs keep their own
  EXPECT_EQ(SondeNoeudHtml(dansPre).WhiteSpace(), whsNoWrap);
  EXPECT_EQ(SondeNoeudHtml(dansPre).ShadowSize(), (TSize{1, 2}));
  EXPECT_EQ(SondeNoeudHtml(dansPre).TxtOverflow(), toaEllipsis);  // the document's
}

TEST_F(NoeudHtml, PercentHeightsNeedAnAncestorWithAHeight) {
  THtmlBlock& div = Bloc(FDocument, hbDiv);
  Style(div, u"height", u"80px");
  THtmlInLine& moitie = *div.AddInlineChild(hiSpan);
  Style(moitie, u"height", u"50%");
  moitie.InheritStyles();
  EXPECT_EQ(SondeNoeudHtml(moitie).RelativeHCHeight(), &div);
  FDocument.SetZoomFactor(1.5f);
  // Half of 80 is 40, times the zoom of 1.5 makes 60. The result exceeds the area's height of 10:
  // a height relative to an ancestor is not cut to the area.
  EXPECT_EQ(moitie.GetBoxSize(TRect{0, 0, 300, 10}, false), (TSize{0, 60}));

  THtmlBlock& table = Bloc(FDocument, hbTable);
  THtmlBlock& cellule = Bloc(table, hbTd);
  THtmlInLine& perdu = *cellule.AddInlineChild(hiSpan);
  Style(perdu, u"height", u"50%");
  THtmlBlock& haut = Bloc(cellule, hbDiv);
  Style(haut, u"height", u"40px");
  THtmlInLine& garde = *haut.AddInlineChild(hiSpan);
  Style(garde, u"height", u"25%");
  Style(table, u"height", u"0px");
  perdu.InheritStyles();
  garde.InheritStyles();
  // Neither the cell nor the table, whose height is 0px, gives anything to take 50% of, so the
  // percentage is dropped rather than kept without a reference.
  EXPECT_EQ(SondeNoeudHtml(perdu).HeightPerCent(), 0);
  EXPECT_EQ(SondeNoeudHtml(perdu).RelativeHCHeight(), nullptr);
  EXPECT_EQ(SondeNoeudHtml(garde).HeightPerCent(), 25);
  // The nearest ancestor with a height serves, here the inner div with its 40px, even though the
  // table further up has none.
  EXPECT_EQ(SondeNoeudHtml(garde).RelativeHCHeight(), &haut);
}

TEST_F(NoeudHtml, BoxMetrics) {
  FDocument.SetZoomFactor(1.5f);
  FDocument.SetCanvasFontRatio(1.25);
  THtmlBlock& div = Bloc(FDocument, hbDiv);
  // Truncated after the zoom: 7 x 1.5 = 10.5 gives 10. The font ratio plays no part in RealSize.
  EXPECT_EQ(div.RealSize(7), 10);
  EXPECT_EQ(div.RealDPISize(7), 13);  // Trunc(7 x 1.5 x 1.25)
  THtmlInLine seul(hiSpan);
  // Without a document there is no zoom to apply, and the size comes back unchanged.
  EXPECT_EQ(seul.RealSize(7), 7);
  SondeNoeudHtml sonde(div);
  // The sides are given as top, right, bottom, left. Margins and paddings mix pixels and
  // percentages on purpose, to show which one is used for each side.
  DefinirBorduresPixels(sonde.MarginPixels(), 2, 4, 6, 0);
  sonde.MarginPerCent() = TRect{10, 50, 20, 50};
  DefinirBorduresPixels(sonde.PaddingPixels(), 3, 0, 5, 8);
  sonde.PaddingPerCent() = TRect{0, 0, 30, 0};
  EXPECT_EQ(div.GetMarginLeft(250), 25);
  // Pixels win over the percentage: 4 x 1.5 = 6, and not 20% of 250. The left margin has no pixels
  // and so takes its 10%, 25, without zoom.
  EXPECT_EQ(div.GetMarginRight(250), 6);
  EXPECT_EQ(div.GetMarginTop(), 3);  // the percents of top and bottom are not used
  EXPECT_EQ(div.GetMarginBottom(), 9);
  EXPECT_EQ(div.GetPaddingLeft(250), 12);
  EXPECT_EQ(div.GetPaddingRight(250), 75);
  EXPECT_EQ(div.GetPaddingTop(), 3);  // unzoomed
  EXPECT_EQ(div.GetPaddingBottom(), 5);
  DefinirBorduresPixels(sonde.BorderPixels(), 1, 3, 2, 0);
  // The widest side counts, after the zoom: 3 x 1.5 = 4.5 gives 4.
  EXPECT_EQ(div.GetMaxBorderWidth(), 4);
  // What a block loses below its content: bottom padding, widest border and bottom margin, each as
  // its own method returns it.
  EXPECT_EQ(div.LostBottom(), 5 + 4 + 9);

  // The area measures 100 by 50 and the zoom is 1.5: 40 gives 60, 200 would give 300 and is cut to
  // 100, and 33% of 100 is 33 without zoom. Remplir fills a dimension left at 0 with the area's
  // and does not touch one that is set.
  const struct {
    int32_t Largeur, LargeurPourcent, Hauteur;
    bool Remplir;
    TSize Taille;
  } cas[] = {
      {40, 0, 20, false, {60, 30}}, {200, 0, 200, false, {100, 50}}, {0, 33, 0, false, {33, 0}},
      {0, 0, 0, true, {100, 50}},   {0, 0, 0, false, {0, 0}},        {40, 0, 0, true, {60, 50}},
  };
  for (const auto& c : cas) {
    // One div serves for all the cases, so the three sizes are written anew each time, zeros
    // included; otherwise a case would keep those of the one before.
    div.SetWidth(c.Largeur);
    sonde.WidthPerCent() = c.LargeurPourcent;
    div.SetHeight(c.Hauteur);
    EXPECT_EQ(div.GetBoxSize(TRect{10, 10, 110, 60}, c.Remplir), c.Taille) << c.Largeur << " " << c.Hauteur;
  }
}

TEST_F(NoeudHtml, TheNearestBlockDecidesTheLineHeight) {
  THtmlBlock& div = Bloc(FDocument, hbDiv);
  THtmlInLine& span = *div.AddInlineChild(hiSpan);
  EXPECT_EQ(span.GetLineHeight(12, 3), 15);
  SondeNoeudHtml sonde(div);
  sonde.LineHFactor() = 1.5;
  // The factor applies to the sum of both arguments: 1.5 x (12 + 3) = 22.5 gives 22.
  EXPECT_EQ(span.GetLineHeight(12, 3), 22);
  sonde.LineHPerCent() = 150;
  // The percentage goes before the factor, which is still set, and leaves the second argument out:
  // 150% of 13 = 19.5 gives 19.
  EXPECT_EQ(span.GetLineHeight(13, 3), 19);
  sonde.LineHeight() = 10;
  FDocument.SetZoomFactor(2);
  // A fixed height goes before both of the others and follows the zoom: 10 x 2 = 20, whatever the
  // arguments.
  EXPECT_EQ(span.GetLineHeight(13, 3), 20);
  THtmlInLine seul(hiSpan);
  EXPECT_EQ(seul.GetLineHeight(12, 3), 15);
}

TEST_F(NoeudHtml, OverflowIsClippedOnlyWithAHeightAndNotInPrint) {
  THtmlBlock& div = Bloc(FDocument, hbDiv);
  Style(div, u"overflow", u"hidden");
  // Without a height there is nothing to overflow: the declaration alone does not clip.
  EXPECT_FALSE(div.ClipsOverflow());
  div.SetHeight(30);
  EXPECT_TRUE(div.ClipsOverflow());
  FDocument.SetDrawOptions(TypeDrawOptions{doPrintMode});
  // In print mode the same block, with its height still set, lets its content run on instead of
  // cutting it.
  EXPECT_FALSE(div.ClipsOverflow());
  EXPECT_FALSE(div.HasExplicitHAlign());
  for (StringView alignement : {u"right", u"center", u"justify"}) {
    Style(div, u"text-align", alignement);
    EXPECT_TRUE(div.HasExplicitHAlign()) << UTF8Encode(alignement);
  }
}

TEST_F(NoeudHtml, ZonesJoinTheDrawnRectanglesElseTheChildren) {
  THtmlBlock& div = Bloc(FDocument, hbDiv);
  THtmlInLine& a = *div.AddInlineChild(hiSpan);
  THtmlInLine& b = *div.AddInlineChild(hiSpan);
  EXPECT_EQ(div.ZoneRect(), TRect{});
  // The rectangles are set by hand in place of a layout. The second one of a reaches further left
  // and down than the first, so the union has to take in more than the first of each node.
  a.Rects() = {TRect{10, 10, 20, 20}, TRect{0, 30, 5, 40}};
  b.Rects() = {TRect{50, 5, 60, 8}};
  EXPECT_EQ(div.ZoneRect(), (TRect{0, 5, 60, 40}));
  div.Rects() = {TRect{1, 2, 3, 4}};
  // Once the block has rectangles of its own, they alone count: the children, although they lie
  // outside, are no longer joined.
  EXPECT_EQ(div.ZoneRect(), (TRect{1, 2, 3, 4}));
}

// The steps pile up on one span, from the weakest rule to the strongest: own colour, the
// document's override, selection, then the disabled state. Earlier settings are left in place, so
// each check also proves that the newer rule wins.
TEST_F(NoeudHtml, FontAndFrameColoursFollowTheDocument) {
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  EXPECT_EQ(span.ColorFont(), GetCouleurTexte(true));  // the document's window text, themed
  span.SetColorFont(RGB(1, 2, 3));
  EXPECT_EQ(span.ColorFont(), RGB(1, 2, 3));
  span.SetColorFont(RGB(255, 0, 0));
  // Pure red is exchanged for the theme's red while the automatic colours are on; once they are
  // turned off below, the declared value comes back as it is.
  EXPECT_EQ(span.ColorFont(), GetCouleurRouge());
  SondeNoeudHtml::CouleursAutoSeules(FDocument, false);
  EXPECT_EQ(span.ColorFont(), RGB(255, 0, 0));
  FDocument.SetOverrideFontColor(RGB(9, 9, 9));
  EXPECT_EQ(span.ColorFont(), RGB(9, 9, 9));
  span.SetSelected(true);
  EXPECT_EQ(span.ColorFont(), clHighlightText);
  EXPECT_EQ(span.ColorFrame(), clHighlightText);
  FDocument.SetVCLEnabled(false);
  EXPECT_EQ(span.ColorFont(), clGrayText);
  EXPECT_EQ(span.ColorFrame(), RGB(128, 128, 128));
  SondeNoeudHtml::CouleursAutoSeules(FDocument, true);
  // With automatic colours on again, the disabled text and frame come from the theme's functions
  // instead of the fixed system colours.
  EXPECT_EQ(span.ColorFont(), GetCouleurTexte(false));
  EXPECT_EQ(span.ColorFrame(), GetCouleurFondGris());
  THtmlInLine seul(hiSpan);
  seul.SetColorFrame(RGB(4, 5, 6));
  EXPECT_EQ(seul.ColorFrame(), RGB(4, 5, 6));
}

TEST_F(NoeudHtml, DebuggingTexts) {
  THtmlBlock& div = Bloc(FDocument, hbDiv);
  THtmlInLine& span = *div.AddInlineChild(hiSpan);
  // Three blanks per level, and the text ends with the indentation of the next level down, ready
  // for what DebugLine writes after it.
  EXPECT_EQ(span.GetDepth(), u"<html>\r\n   <div>\r\n      <span>\r\n         ");
  EXPECT_EQ(FDocument.GetDepth(), u"<html>\r\n   ");
  // With false the path of ancestors is left out; the mark remains because the span has not yet
  // been declared fully visible.
  EXPECT_EQ(span.DebugLine(false), u" OVERFLW!");
  span.SetId(u"n1");
  span.SetFullyVisible(true);
  Style(span, u"overflow", u"hidden");
  EXPECT_EQ(span.DebugLine(true), u"<html>\r\n   <div>\r\n      <span>\r\n           ID: n1  Overflow: hidden");

  EXPECT_EQ(span.InfosToString(), u"");
  span.SetFontName(u"Verdana");
  span.SetFontStyles({fsBold, fsItalic});
  Style(span, u"background-color", u"#FFFF00");
  Style(span, u"color", u"black");  // not the document's window text: shown
  span.SetColorFrame(RGB(1, 2, 3));
  Style(span, u"width", u"40px");
  Style(span, u"border", u"1px solid");
  Style(span, u"margin", u"1px 2px 3px 4px");
  Style(span, u"margin-top", u"10%");
  Style(span, u"padding-left", u"5");
  Style(span, u"padding-right", u"7%");
  Style(span, u"text-align", u"justify");
  span.Rects() = {TRect{1, 2, 30, 40}, TRect{0, 0, 1, 1}};
  // Sides are printed left first, unlike their declaration: "1px 2px 3px 4px" reads [4,1,2,3]. The
  // font size shows 0, as the node has none of its own and InheritStyles was not called, and the
  // first rectangle alone is written.
  EXPECT_EQ(span.InfosToString(),
            u"[Verdana 0], font-weight:bold; font-style:italic;, Bkg Yellow, Bordr #010203, FtClr Black, width:40, "
            u"BordPx[1,1,1,1], MargPx[4,1,2,3], Marg%[0,10,0,0], PaddPx[5,0,0,0], Padd%[0,0,7,0], "
            u"DrawRect[1,2,30,40], align: justify");
  Style(span, u"color", u"nonsense");  // the document's colour: not shown
  Style(span, u"width", u"50%");
  // The percentage does not erase the 40px declared earlier, so both widths appear, and they
  // follow the frame colour directly since the text colour is gone.
  EXPECT_NE(span.InfosToString().find(u"Bordr #010203, width:40, width:50%, "), String::npos);
}

TEST_F(NoeudHtml, ZoomsOutsideTheRangeAreIgnoredAndNearWholeNumbersSnap) {
  // The rows depend on their order, as the document keeps its zoom between them: 0.2 and 9.0 are
  // refused and leave the 3.0 reached from 2.95. The bounds 0.25 and 8 are themselves accepted.
  const struct {
    float Zoom;
    float Retenu;
  } cas[] = {{1.25f, 1.25f}, {2.05f, 2.0f}, {2.95f, 3.0f}, {0.2f, 3.0f}, {9.0f, 3.0f}, {0.25f, 0.25f}, {8.0f, 8.0f}};
  for (const auto& c : cas) {
    FDocument.SetZoomFactor(c.Zoom);
    EXPECT_FLOAT_EQ(FDocument.ZoomFactor(), c.Retenu) << c.Zoom;
  }
}

TEST_F(NoeudHtml, TitlesAreStoredEscaped) {
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  span.SetTitle(u"a < b & \"c\"");
  EXPECT_EQ(span.Title(), u"a < b & \"c\"");
  // SetAttribute receives the text as written in a source, entities included, while SetTitle takes
  // plain text. Title gives plain text back in both cases.
  span.SetAttribute(u"", PositionMot(AttributsHtml, u"title"), u"x &gt; y");
  EXPECT_EQ(span.Title(), u"x > y");
}

}  // namespace
}  // namespace orv
