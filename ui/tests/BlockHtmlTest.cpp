/*
 * Builds HTML nodes by hand in the document the fixture supplies, gives them attributes and style
 * declarations through its helpers, and checks what the blocks make of them. Some values are set
 * as a child is added or a declaration is read, while others need InheritStyles run on the nodes
 * first. Protected state is read and changed through SondeNoeudHtml. Line records are filled while
 * the document measures and read back while it paints, so the draw options set on the document
 * decide what several calls do. The last fixture skips the layout, sets rectangles directly and
 * checks the painted pixels or the recorded strokes.
 */
#include "ui/html/BlockHtml.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/tests/SondeNoeudHtml.h"

namespace orv {
namespace {

using BlockHtml = NoeudsHtmlEssai;

// Heading sizes are steps added to the base font size: 8 for h1, 2 for h4 and 0 for h6, which is
// still bold.
TEST_F(BlockHtml, ChildrenTakeTheDefaultsOfTheirTag) {
  THtmlBlock& h1 = *FDocument.AddBlockChild(hbH1);
  EXPECT_EQ(h1.FontStyles(), TFontStyles{fsBold});
  EXPECT_EQ(SondeNoeudHtml(h1).DeltaFtSize(), 8);
  EXPECT_EQ(SondeNoeudHtml(*FDocument.AddBlockChild(hbH4)).DeltaFtSize(), 2);
  THtmlBlock& h6 = *FDocument.AddBlockChild(hbH6);
  EXPECT_EQ(h6.FontStyles(), TFontStyles{fsBold});
  EXPECT_EQ(SondeNoeudHtml(h6).DeltaFtSize(), 0);
  // Text in a heading inherits both.
  THtmlInLine& texte = *h1.AddInlineChild(hiText);
  // The text node is read after this call, which brings the heading's bold and its size step of 8
  // down to it.
  texte.InheritStyles();
  EXPECT_TRUE(texte.FontStyles().Contient(fsBold));
  EXPECT_EQ(SondeNoeudHtml(texte).DeltaFtSize(), 8);

  THtmlBlock& table = *FDocument.AddBlockChild(hbTable);
  // The alignment has to be set before the row is added: the row is checked without any
  // InheritStyles call, so it takes its parent's value on creation.
  Style(table, u"text-align", u"right");
  THtmlBlock& ligne = *table.AddBlockChild(hbTr);
  EXPECT_EQ(SondeNoeudHtml(ligne).HAlign(), haRight);  // from its parent
  // A header cell and a caption start centred, whatever their parent says: the row and the table
  // above them are both aligned right.
  EXPECT_EQ(SondeNoeudHtml(*ligne.AddBlockChild(hbTh)).HAlign(), haCenter);
  EXPECT_EQ(SondeNoeudHtml(*table.AddBlockChild(hbCaption)).HAlign(), haCenter);

  SondeNoeudHtml cadre(*FDocument.AddBlockChild(hbFieldSet));
  EXPECT_EQ(cadre.BorderPixels().Elements, (std::array<int32_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(cadre.BorderStyles()[bLeft], psSolid);
  // The expected colour is asked of the theme and not written as a constant, so the check holds
  // whichever theme is active.
  EXPECT_EQ(cadre.BorderColors()[bBottom], GetCouleurBordure());
  // Three sides start with 7 pixels of padding and one with none.
  EXPECT_EQ(cadre.PaddingPixels().Elements, (std::array<int32_t, 4>{7, 0, 7, 7}));

  // Same refusal as for inline children.
  SondeNoeudHtml(h6).State() = closed;
  // A node whose state is closed takes no more children: the call throws instead of returning a
  // node.
  EXPECT_THROW(h6.AddBlockChild(hbDiv), Exception);
}

TEST_F(BlockHtml, RoutinesAndTags) {
  // Aucune marks the blocks without a drawing routine of their own, such as rows, cells and the
  // legend. Division serves both div and p, and List serves both kinds of list.
  const std::pair<TypeHtmlBlock, TDrawHbNodeFunc> routines[] = {
      {hbDiv, TDrawHbNodeFunc::Division},      {hbP, TDrawHbNodeFunc::Division},
      {hbTable, TDrawHbNodeFunc::Table},       {hbH3, TDrawHbNodeFunc::Heading},
      {hbUl, TDrawHbNodeFunc::List},           {hbOl, TDrawHbNodeFunc::List},
      {hbLi, TDrawHbNodeFunc::ListItem},       {hbBlockquote, TDrawHbNodeFunc::Blockquote},
      {hbFieldSet, TDrawHbNodeFunc::FieldSet}, {hbCaption, TDrawHbNodeFunc::Caption},
      {hbTr, TDrawHbNodeFunc::Aucune},         {hbTd, TDrawHbNodeFunc::Aucune},
      {hbHead, TDrawHbNodeFunc::Aucune},       {hbLegend, TDrawHbNodeFunc::Aucune}};
  for (const auto& [type, routine] : routines)
    EXPECT_EQ(FDocument.AddBlockChild(type)->DrawFunc(), routine) << UTF8Encode(MotsHtmlBlock[type]);

  TypeHtmlBlock bloc = hbDiv;
  EXPECT_TRUE(THtmlBlock::GetBlockTypeFromTag(u"fieldset", bloc));
  EXPECT_EQ(bloc, hbFieldSet);
  // Tag names are compared with their case, so DIV is not found. The output variable is left alone
  // on failure and still holds the field set from the call before.
  EXPECT_FALSE(THtmlBlock::GetBlockTypeFromTag(u"DIV", bloc));
  EXPECT_EQ(bloc, hbFieldSet);
  TypeHtmlInLine enligne = hiSpan;
  EXPECT_TRUE(THtmlBlock::GetInLineTypeFromTag(u"piktfont", enligne));
  EXPECT_EQ(enligne, hiPiktFont);
  // The two lookups keep separate tables: div is a block tag and is not found among the inline
  // ones.
  EXPECT_FALSE(THtmlBlock::GetInLineTypeFromTag(u"div", enligne));
}

TEST_F(BlockHtml, Attributes) {
  THtmlBlock& cellule = *FDocument.AddBlockChild(hbTd);
  // A span of 0 or 1 is stored as 0, and a minus sign is dropped, so -3 gives 3. The order matters
  // for the last entry: x comes after 2, so the 0 expected there shows that unreadable text resets
  // the span and does not keep the former value.
  const std::pair<StringView, int32_t> etendues[] = {{u"0", 0}, {u"1", 0}, {u"-3", 3}, {u"2", 2}, {u"x", 0}};
  for (const auto& [valeur, attendu] : etendues) {
    Attribut(cellule, u"colspan", valeur);
    Attribut(cellule, u"rowspan", valeur);
    EXPECT_EQ(cellule.ColSpan(), attendu) << UTF8Encode(valeur);
    EXPECT_EQ(cellule.RowSpan(), attendu) << UTF8Encode(valeur);
  }
  THtmlBlock& ul = *FDocument.AddBlockChild(hbUl);
  Attribut(ul, u"type", u"square");
  EXPECT_EQ(SondeNoeudHtml(ul).UlAttribute(), Square);
  Attribut(ul, u"type", u"A");  // not a list style: unchanged
  EXPECT_EQ(SondeNoeudHtml(ul).UlAttribute(), Square);
  THtmlBlock& ol = *FDocument.AddBlockChild(hbOl);
  Attribut(ol, u"type", u"i");
  EXPECT_EQ(SondeNoeudHtml(ol).OlAttribute(), RomanLower);
  // The reverse of the case above: a bullet style given to a numbered list leaves its lower-case
  // roman numbering in place.
  Attribut(ol, u"type", u"square");
  EXPECT_EQ(SondeNoeudHtml(ol).OlAttribute(), RomanLower);

  // style is ignored on head elements and captions.
  for (TypeHtmlBlock type : {hbDiv, hbTd, hbCaption, hbHead, hbMeta, hbScript, hbLink}) {
    THtmlBlock& noeud = *FDocument.AddBlockChild(type);
    Style(noeud, u"width", u"40px");
    // Of the types tried, div and td take the 40 pixels, and the others keep a width of 0.
    const bool prend = type == hbDiv || type == hbTd;
    EXPECT_EQ(noeud.Width(), prend ? 40 : 0) << UTF8Encode(noeud.TypeToString());
  }
}

TEST_F(BlockHtml, BlockDeclarations) {
  THtmlBlock& div = *FDocument.AddBlockChild(hbDiv);
  SondeNoeudHtml sonde(div);
  // The expected angles are what is left after whole half turns: 450 - 2 * 180 = 90 and 1000 - 5 *
  // 180 = 100. A negative angle keeps its sign. The entries run on the same block in this order,
  // so scale(2) is expected to leave the -30 set just before it.
  const std::pair<StringView, int32_t> angles[] = {
      {u"rotate(450deg)", 90}, {u"rotate(1000deg)", 100}, {u"rotate(-30deg)", -30}, {u"scale(2)", -30}};
  for (const auto& [valeur, attendu] : angles) {
    Style(div, u"transform", valeur);
    EXPECT_EQ(div.TextAngle(), attendu) << UTF8Encode(valeur);
  }
  Style(div, u"line-height", u"12px");
  EXPECT_EQ(sonde.LineHeight(), 12);
  // A line height is kept in one of three places according to how it is written: pixels, per cent
  // or a bare factor.
  Style(div, u"line-height", u"150%");
  EXPECT_EQ(sonde.LineHPerCent(), 150);
  // A comma is accepted as the decimal separator. Reading a factor also puts the pixel height back
  // to 0, so the 12 set earlier does not linger beside the 1.5.
  Style(div, u"line-height", u"1,5");
  EXPECT_DOUBLE_EQ(sonde.LineHFactor(), 1.5);
  EXPECT_EQ(sonde.LineHeight(), 0);
  Style(div, u"list-style-type", u"Arrow");
  EXPECT_EQ(sonde.UlAttribute(), Arrow);
  // On an inline node the same declarations do nothing.
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  Style(span, u"transform", u"rotate(-30deg)");
  EXPECT_EQ(span.TextAngle(), 0);
}

TEST_F(BlockHtml, TableColoursAndCellPadding) {
  // A header cell in a table without background: theme grey and theme text, its own font colour
  // replaced; a background on its row or its table replaces the grey.
  THtmlBlock& table = *FDocument.AddBlockChild(hbTable);
  // The zero has to be given: a table without this attribute passes a padding of 1 to its cells,
  // as the second table below shows.
  Attribut(table, u"cellpadding", u"0");
  THtmlBlock& ligne = *table.AddBlockChild(hbTr);
  THtmlBlock& entete = *ligne.AddBlockChild(hbTh);
  Style(entete, u"color", u"#123456");
  THtmlBlock& cellule = *ligne.AddBlockChild(hbTd);
  THtmlBlock& celluleFond = *ligne.AddBlockChild(hbTd);
  Style(celluleFond, u"background-color", u"#00FF00");
  // Backgrounds and the header's theme colours are settled in InheritStyles, so it must run on the
  // nodes once all declarations are in place and before any colour is read.
  for (THtmlContent* noeud : FDocument.FlatChildNodes()) noeud->InheritStyles();
  EXPECT_EQ(entete.ColorBack(), GetCouleurFondGris());
  EXPECT_EQ(SondeNoeudHtml(entete).Colors()[fcsFont], GetCouleurTexte(true));
  // An ordinary cell gets no grey: without a background on itself, its row or its table it stays
  // at clNone.
  EXPECT_EQ(cellule.ColorBack(), clNone);
  EXPECT_EQ(celluleFond.ColorBack(), RGB(0, 255, 0));
  for (const THtmlBlock* b : {&ligne, &entete, &cellule, &celluleFond}) EXPECT_EQ(b->CellPadding(), 0);
  EXPECT_EQ(entete.GetPaddingLeft(100), 0);

  THtmlBlock& tableFond = *FDocument.AddBlockChild(hbTable);
  Style(tableFond, u"background-color", u"#0000FF");
  THtmlBlock& ligneFond = *tableFond.AddBlockChild(hbTr);
  THtmlBlock& enteteTable = *ligneFond.AddBlockChild(hbTh);
  THtmlBlock& ligneRouge = *tableFond.AddBlockChild(hbTr);
  Style(ligneRouge, u"background-color", u"#FF0000");
  THtmlBlock& enteteLigne = *ligneRouge.AddBlockChild(hbTh);
  THtmlBlock& celluleLigne = *ligneRouge.AddBlockChild(hbTd);
  // This pass goes over the first table's nodes again as well, but none of them is read after it.
  for (THtmlContent* noeud : FDocument.FlatChildNodes()) noeud->InheritStyles();
  // The row has no background of its own, so the table's blue reaches the header cell through it.
  EXPECT_EQ(enteteTable.ColorBack(), RGB(0, 0, 255));
  // The nearest background wins: the row's red hides the table's blue, for header and ordinary
  // cells alike.
  EXPECT_EQ(enteteLigne.ColorBack(), RGB(255, 0, 0));
  EXPECT_EQ(celluleLigne.ColorBack(), RGB(255, 0, 0));
  EXPECT_EQ(enteteTable.CellPadding(), 1);
  // A cell's padding adds its table's, scaled.
  FDocument.SetZoomFactor(2);
  SondeNoeudHtml(enteteTable).PaddingPixels()[bLeft] = 3;
  // At zoom 2 the cell's own 3 pixels become 6, and the table's padding of 1 becomes 2.
  EXPECT_EQ(enteteTable.GetPaddingLeft(100), 6 + 2);
  // The bottom has no padding of its own here, so only the table's 1 * 2 remains. The row below
  // gets 0, because the table's padding is added for cells and not for rows.
  EXPECT_EQ(enteteTable.GetPaddingBottom(), 2);
  EXPECT_EQ(ligneFond.GetPaddingBottom(), 0);
}

TEST_F(BlockHtml, CellBordersAtMostHalfTheirTablesAndTableLayouts) {
  THtmlBlock& table = *FDocument.AddBlockChild(hbTable);
  Style(table, u"border", u"4px solid red");
  THtmlBlock& cellule = *table.AddBlockChild(hbTd);
  Style(cellule, u"border", u"3px solid red");
  // The cell sits directly in the table, so its 3 pixels are cut to half of the table's 4.
  EXPECT_EQ(cellule.GetMaxBorderWidth(), 2);
  THtmlBlock& ligne = *table.AddBlockChild(hbTr);
  THtmlBlock& celluleLigne = *ligne.AddBlockChild(hbTd);
  Style(celluleLigne, u"border", u"3px solid red");
  // Here the cell's parent is a row without a border, and the 3 pixels stay.
  EXPECT_EQ(celluleLigne.GetMaxBorderWidth(), 3);

  // Without a table manager the layout reads as fixed, but the debug line does not name it.
  EXPECT_EQ(table.TableLayout(), TTableManager::tlFixed);
  EXPECT_FALSE(table.DebugLine(false).ends_with(u"Fixed"));
  auto gestionnaire = std::make_unique<TTableManager>(table);
  // The layout must be set before the manager is moved into the table, since the local pointer is
  // empty afterwards.
  gestionnaire->Layout = TTableManager::tlCollapsed;
  table.SetTableManager(std::move(gestionnaire));
  EXPECT_EQ(table.TableLayout(), TTableManager::tlCollapsed);
  EXPECT_TRUE(table.DebugLine(false).ends_with(u" Collapsed"));
}

// AddLineInfo turns the free width at the end of a line into an offset or into word spacing. Right
// alignment shifts by the whole 100 and centring by half. Justified text with 4 words has 3 gaps:
// 100 / 3 = 33 pixels each, and the remainder of 1 goes to the modulo. One word, the last line of
// a block, or a line ended by br or hr is not stretched.
TEST_F(BlockHtml, LineInformation) {
  // Free width 100 in each case: content rectangle right 150, line ending at x 50.
  const TRect zone{0, 0, 150, 400};
  const TPoint fin{50, 10};
  struct Cas {
    const char* Nom;
    TypeHAlignment Alignement;
    int32_t Mots;
    bool Dernier;
    TypeHtmlInLine Fin;
    THtmlBlock::TypeLineInfo Attendu;
  };
  const Cas cas[] = {
      {"right", haRight, 4, false, hiText, {100, 0, 0, 0}},
      {"centre", haCenter, 4, false, hiText, {50, 0, 0, 0}},
      {"justify", haJustify, 4, false, hiText, {0, 33, 1, 1}},
      {"justify, one word", haJustify, 1, false, hiText, {0, 0, 0, 0}},
      {"justify, last line", haJustify, 4, true, hiText, {0, 0, 0, 0}},
      {"justify, ending with br", haJustify, 4, false, hiBr, {0, 0, 0, 0}},
      {"justify, ending with hr", haJustify, 4, false, hiHr, {0, 0, 0, 0}},
      {"left", haLeft, 4, false, hiText, {0, 0, 0, 0}},
  };
  // Measuring mode: in it StartLinesInfo begins an empty list, whereas while painting it keeps the
  // list already made.
  FDocument.SetDrawOptions(TypeDrawOptions{doCalcSize});
  for (const Cas& c : cas) {
    THtmlBlock& p = *FDocument.AddBlockChild(hbP);
    SondeNoeudHtml(p).HAlign() = c.Alignement;
    // The node passed as the end of the line matters by its type: br and hr prevent justification.
    THtmlInLine& dernier = *p.AddInlineChild(c.Fin);
    p.AddLineInfo(&dernier, zone, fin);  // no list yet: nothing recorded
    EXPECT_EQ(p.LinesInfo(), nullptr);
    p.StartLinesInfo();
    p.SetWordsCount(c.Mots);
    p.SetEndingBlock(c.Dernier);
    p.AddLineInfo(&dernier, zone, fin);
    ASSERT_EQ(p.LinesInfo()->size(), 1u) << c.Nom;
    const THtmlBlock::TypeLineInfo& info = p.LinesInfo()->front();
    EXPECT_EQ(info.LineOffsetX, c.Attendu.LineOffsetX) << c.Nom;
    EXPECT_EQ(info.WordSpacingX, c.Attendu.WordSpacingX) << c.Nom;
    EXPECT_EQ(info.LineModulo, c.Attendu.LineModulo) << c.Nom;
    EXPECT_EQ(info.TmpLineModulo, c.Attendu.TmpLineModulo) << c.Nom;
    // Recording a line puts the word count back to 0, so the next line counts from nothing.
    EXPECT_EQ(p.WordsCount(), 0) << c.Nom;
  }

  // Against the area the block's children are laid out in, its padding already off: the same for
  // an inner line and for the last one, which ends in the parent's area; the given area before the
  // children are laid out.
  THtmlBlock& div = *FDocument.AddBlockChild(hbDiv);
  SondeNoeudHtml(div).HAlign() = haRight;
  Style(div, u"padding-right", u"20px");
  div.StartLinesInfo();
  div.AddLineInfo(nullptr, zone, fin);
  const TRect interieur{0, 0, 130, 400};
  // Before this call the offset is 150 - 50 = 100. From here on the right edge is the noted 130,
  // which gives 130 - 50 = 80 whichever area is passed, so the padding is taken off once and not
  // twice.
  div.NoterZoneLignes(interieur);
  div.AddLineInfo(nullptr, interieur, fin);
  div.AddLineInfo(nullptr, zone, fin);
  ASSERT_EQ(div.LinesInfo()->size(), 3u);
  EXPECT_EQ((*div.LinesInfo())[0].LineOffsetX, 100);
  EXPECT_EQ((*div.LinesInfo())[1].LineOffsetX, 80);
  EXPECT_EQ((*div.LinesInfo())[2].LineOffsetX, 80);

  // Read back in order, zeros past the end; the modulo consumed while drawing comes back.
  THtmlBlock& justifie = *FDocument.AddBlockChild(hbP);
  SondeNoeudHtml(justifie).HAlign() = haJustify;
  justifie.StartLinesInfo();
  for (int i = 0; i < 2; ++i) {
    // The count is set on each pass because AddLineInfo clears it.
    justifie.SetWordsCount(4);
    justifie.AddLineInfo(nullptr, zone, TPoint{50 - i, 0});
  }
  justifie.StartLinesInfo();  // measuring: starts again from nothing
  EXPECT_TRUE(justifie.LinesInfo()->empty());
  justifie.SetWordsCount(4);
  justifie.AddLineInfo(nullptr, zone, fin);
  FDocument.SetDrawOptions(TypeDrawOptions{});
  justifie.StartLinesInfo();  // painting: kept
  ASSERT_EQ(justifie.LinesInfo()->size(), 1u);
  SondeNoeudHtml(justifie).HAlign() = haRight;
  justifie.AddLineInfo(nullptr, zone, TPoint{140, 0});
  // Plays the part of drawing, which uses up the temporary remainder. ResetLinesModulo then
  // restores it from LineModulo, here 100 % 3 = 1, so the same records can serve another painting.
  const_cast<THtmlBlock::TypeLineInfo&>(justifie.LinesInfo()->front()).TmpLineModulo = 0;
  justifie.ResetLinesModulo();
  EXPECT_EQ(justifie.LinesInfo()->front().TmpLineModulo, 1);
  // Set to false so that the check further down shows NextLineInfo turning it on.
  FDocument.SetFirstOfTheLine(false);
  const THtmlBlock::TypeLineInfo premiere = justifie.NextLineInfo();
  EXPECT_EQ(premiere.LineOffsetX, 0);
  EXPECT_EQ(premiere.WordSpacingX, 0);
  EXPECT_TRUE(FDocument.FirstOfTheLine());
  // The record added while painting: aligned right with the line ending at 140, it leaves 150 -
  // 140 = 10.
  EXPECT_EQ(justifie.NextLineInfo().LineOffsetX, 10);
  EXPECT_EQ(justifie.NextLineInfo().LineOffsetX, 0);
  justifie.ClearLinesInfo();  // painting: kept
  EXPECT_EQ(justifie.LinesInfo()->size(), 2u);
}

// A field set framed at the rectangles the layout would give it, with and without a legend, drawn
// on a white bitmap at zoom 1.
class CadreFieldSet : public NoeudsHtmlEssai {
protected:
  // The bitmap holds two cells of 120 pixels side by side, one for each frame. It is filled with
  // white first, so that the comparison with the reference does not depend on what a new bitmap
  // contains.
  void SetUp() override {
    FBitmap.SetSize(2 * 120, 70);
    TCanvas& canvas = FBitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, FBitmap.Width(), FBitmap.Height()});
    FDocument.SetCanvas(&canvas);
    SondeNoeudHtml::CouleursAutoSeules(FDocument, false);
  }
  THtmlBlock& FieldSet(const TRect& ACadre, const TRect* ALegende) {
    THtmlBlock& cadre = *FDocument.AddBlockChild(hbFieldSet);
    Style(cadre, u"border-color", u"#2050C0");
    // The rectangles are set by hand because no layout runs here. DrawBorders needs them to draw
    // the frame around a legend.
    cadre.Rects() = {ACadre, ACadre};
    if (ALegende != nullptr) {
      THtmlBlock& legende = *cadre.AddBlockChild(hbLegend);
      legende.Rects() = {*ALegende};
      // The legend's text, as the layout would draw it over the border.
      FBitmap.Canvas().Brush().SetColor(RGB(255, 160, 0));
      // This goes to the bitmap even when the document draws on another canvas, so it does not
      // show up among recorded strokes.
      FBitmap.Canvas().FillRect(*ALegende);
    }
    return cadre;
  }
  TBitmap FBitmap;
};

TEST_F(CadreFieldSet, FramedAroundItsLegendOrWhole) {
  const TRect legende{30, 5, 70, 19};
  THtmlBlock& avec = FieldSet(TRect{10, 12, 110, 60}, &legende);
  THtmlBlock& sans = FieldSet(TRect{130, 12, 230, 60}, nullptr);
  TPoint plume;
  int32_t maxX = 0;
  EXPECT_TRUE(avec.DrawNodeBorders(plume, maxX));
  EXPECT_TRUE(sans.DrawNodeBorders(plume, maxX));
  // Drawing borders reports that the block has some but does not widen the line: maxX is left as
  // it was.
  EXPECT_EQ(maxX, 0);
  // The top border is open over the legend, closed without one.
  EXPECT_EQ(FBitmap.Canvas().Pixels(50, 11), RGB(255, 160, 0));
  // With a legend the top line lies one pen width above the rectangle, at 12 - 1 = 11. Without one
  // it lies on the rectangle's own top, 12.
  EXPECT_EQ(FBitmap.Canvas().Pixels(20, 11), RGB(0x20, 0x50, 0xC0));
  EXPECT_EQ(FBitmap.Canvas().Pixels(180, 12), RGB(0x20, 0x50, 0xC0));
  EXPECT_TRUE(ComparerAvecReference(FBitmap, "cadre-fieldset-html"));
}

TEST_F(CadreFieldSet, StrokesOfTheFrameAroundALegend) {
  TCanvasEnregistreur canvas;
  // Replaces the bitmap's canvas set in SetUp, so that the calls are recorded instead of painted.
  FDocument.SetCanvas(&canvas);
  FDocument.SetZoomFactor(2);
  FDocument.SetLineSpacingPx(1);
  const TRect legende{30, 5, 70, 19};
  THtmlBlock& cadre = FieldSet(TRect{10, 12, 110, 60}, &legende);
  cadre.DrawBorders();
  const auto& e = canvas.Enregistrements();
  ASSERT_GE(e.size(), 3u);
  // Pen 2 (the 1-pixel border zoomed, within the line spacing at zoom 2), y = 12 - 2.
  EXPECT_EQ(e[0].Operation, TOperationCanvas::Polyline);
  EXPECT_EQ(e[0].Outils.EpaisseurPlume, 2);
  // One open line that starts left of the legend and goes round the frame to its right. The gap is
  // the legend widened by 2 on each side: 30 - 2 = 28 and 70 + 2 = 72. Right and bottom are drawn
  // one pixel inside the rectangle, at 110 - 1 = 109 and 60 - 1 = 59.
  EXPECT_EQ(e[0].Points, (std::vector<TPoint>{{28, 10}, {10, 10}, {10, 59}, {109, 59}, {109, 10}, {72, 10}}));
  // The background's line under it, left and right of the legend.
  EXPECT_EQ(e[1].Operation, TOperationCanvas::LineTo);
  // The strip between the raised border and the rectangle's top is covered in the background
  // colour. It starts 2 pixels inside the left border and stops at the legend's gap.
  EXPECT_EQ(e[1].Outils.PenPos, (TPoint{12, 12}));
  EXPECT_EQ(e[1].Points, (std::vector<TPoint>{{28, 12}}));
  EXPECT_EQ(e[1].Outils.CouleurPlume, clWhite);
  EXPECT_EQ(e[2].Outils.PenPos, (TPoint{72, 12}));
  EXPECT_EQ(e[2].Points, (std::vector<TPoint>{{107, 12}}));
  // Without drawn rectangles, the plain borders.
  THtmlBlock& vide = *FDocument.AddBlockChild(hbFieldSet);
  canvas.Vider();
  vide.DrawBorders();
  EXPECT_TRUE(canvas.Enregistrements().empty());
}

}  // namespace
}  // namespace orv
