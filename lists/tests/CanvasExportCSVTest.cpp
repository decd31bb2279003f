/*
 * Checks the canvas that stands in for a real one while a grid cell is exported: drawing calls are
 * recorded and turned into the cell's text, width, picture, element record or HTML. Each test
 * builds the canvas from a recording reference canvas, two margins and an export mode, which
 * decides what is collected. PrepareNextCellExportCSV must come before a cell's drawing calls,
 * since it sets the rectangle that widths are counted from and clears what the previous cell left.
 * The getters then answer for that cell alone.
 */
#include "lists/cells/CanvasExportCSV.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Graphics.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/TexteHtml.h"

namespace orv {
namespace {

TEST(CanvasExportCSV, TextOutKeepsTheTrimmedTextWithItsWidth) {
  TCanvasEnregistreur reference;
  reference.Font().SetSize(9);
  const int tailleReference = reference.Font().Size();
  auto canvas = TCanvasExportCSV::CreateCanvas(reference, 4, 2, meCSV);
  EXPECT_FALSE(canvas->HandleAllocated());
  canvas->Font().SetSize(20);
  canvas->PrepareNextCellExportCSV(Rect(10, 0, 110, 20));
  // The blanks around the text are dropped before it is stored and measured, yet the position
  // stays the one passed in.
  canvas->TextOut(15, 3, u"  abc ");

  ASSERT_EQ(canvas->Textes().size(), 1u);
  EXPECT_EQ(canvas->Textes()[0].Texte, u"abc");
  EXPECT_EQ(canvas->Textes()[0].Position, (TPoint{15, 3}));
  // Measured in the canvas's own font (20 points), on the reference canvas.
  TCanvasEnregistreur mesure;
  mesure.Font().SetSize(20);
  const TSize attendue = mesure.TextExtent(u"abc");
  EXPECT_EQ(canvas->Textes()[0].Taille.cx, attendue.cx);
  // Guards the width check above: it proves something only if 20 points really measures wider than
  // the reference's 9.
  EXPECT_GT(attendue.cx, reference.TextExtent(u"abc").cx);
  // The reference keeps its own font.
  EXPECT_EQ(reference.Font().Size(), tailleReference);
  EXPECT_EQ(canvas->GetTexte(), u"abc");
  // Right edge of the text (15 + its width), less the cell's left edge (10), plus the first margin
  // (4). The second margin, 2, plays no part for text.
  EXPECT_EQ(canvas->GetWidth(), 15 + attendue.cx - 10 + 4);
  // Still recorded as a call.
  ASSERT_EQ(canvas->Enregistrements().size(), 1u);
  EXPECT_EQ(canvas->Enregistrements()[0].Operation, TOperationCanvas::TextOut);
}

TEST(CanvasExportCSV, EachCellStartsEmpty) {
  TCanvasEnregistreur reference;
  auto canvas = TCanvasExportCSV::CreateCanvas(reference, 0, 3, meInfosCell);
  canvas->PrepareNextCellExportCSV(Rect(0, 0, 200, 20));
  canvas->TextOut(2, 2, u"un");
  canvas->TextRect(Rect(0, 0, 200, 20), 120, 2, u"deux");
  // Text made only of blanks adds nothing, not even a separator, so the result stays "un deux".
  canvas->TextOut(2, 2, u"   ");
  TBitmap image;
  image.SetSize(8, 8);
  canvas->Draw(180, 2, image);
  EXPECT_EQ(canvas->GetTexte(), u"un deux");
  ASSERT_TRUE(canvas->FGraphic);
  EXPECT_EQ(canvas->FGraphic->Width(), 8);
  // The picture reaches furthest right, at 180 + 8 = 188, and here the second margin (3) is added.
  EXPECT_EQ(canvas->GetWidth(), 188 + 3);

  canvas->PrepareNextCellExportCSV(Rect(50, 0, 100, 20));
  EXPECT_EQ(canvas->GetTexte(), u"");
  EXPECT_EQ(canvas->GetWidth(), 0);
  EXPECT_FALSE(canvas->FGraphic);
  // An updated rectangle counts towards the width without any text: 80 - 50 = 30, with no margin.
  canvas->UpdateRect(Rect(50, 0, 80, 20));
  EXPECT_EQ(canvas->GetWidth(), 30);
}

TEST(CanvasExportCSV, TextsDrawnAtOnePlaceCountSideBySide) {
  TCanvasEnregistreur reference;
  auto canvas = TCanvasExportCSV::CreateCanvas(reference, 0, 0, meCalcSize);
  canvas->PrepareNextCellExportCSV(Rect(0, 0, 300, 20));
  canvas->TextOut(5, 2, u"premier");
  canvas->TextOut(5, 2, u"second");
  const int h = reference.TextHeight(u"0");
  // Drawn at the same x, the two texts would overlap, so their widths are added up, with the
  // height of "0" as the gap between them.
  EXPECT_EQ(canvas->GetWidth(), 5 + reference.TextExtent(u"premier").cx + reference.TextExtent(u"second").cx + h);
  // Measuring keeps no text of its own.
  EXPECT_EQ(canvas->GetTexte(), u"");
  // Apart, they only widen the extent.
  canvas->PrepareNextCellExportCSV(Rect(0, 0, 300, 20));
  canvas->TextOut(5, 2, u"a");
  canvas->TextOut(200, 2, u"b");
  EXPECT_EQ(canvas->GetWidth(), 200 + reference.TextExtent(u"b").cx);
}

TEST(CanvasExportCSV, SkinPicturesBecomeElementsOfTheCell) {
  TCanvasEnregistreur reference;
  auto canvas = TCanvasExportCSV::CreateCanvas(reference, 0, 2, meCalcInfoCell);
  TKBPngImage png;
  png.SetSize(6, 6);
  png.FNomRessource = u"PNG_AVANT";
  canvas->PrepareNextCellExportCSV(Rect(0, 0, 200, 20));
  canvas->Draw(1, 1, png);
  // This text separates the pictures: the one before it goes to the left elements, the one after
  // it to the right.
  canvas->TextOut(10, 2, u"texte");
  png.FNomRessource = u"PNG_APRES";
  canvas->Draw(150, 1, png);
  const TypeInfosCell& infos = canvas->InfoCell();
  EXPECT_EQ(infos.FDrawCell, dwCustom);
  ASSERT_EQ(infos.FLeftElementInfos.size(), 1u);
  EXPECT_EQ(infos.FLeftElementInfos[0].FText, u"PNG_AVANT");
  ASSERT_EQ(infos.FRightElementInfos.size(), 1u);
  EXPECT_EQ(infos.FRightElementInfos[0].FText, u"PNG_APRES");
  // The statistics form joins the resource names and leaves out the drawn text.
  EXPECT_EQ(infos.ToString(iceStat), u"PNG_AVANT PNG_APRES");
  // Outside the two modes that collect pictures the record stays empty.
  auto csv = TCanvasExportCSV::CreateCanvas(reference, 0, 2, meCSV);
  csv->PrepareNextCellExportCSV(Rect(0, 0, 200, 20));
  csv->Draw(1, 1, png);
  EXPECT_FALSE(csv->InfoCell().Initialized());
}

TEST(CanvasExportCSV, HtmlAfterTextsEncodesThemAndMarksTheText) {
  TCanvasEnregistreur reference;
  // These modes ignore HTML altogether; only meCalcInfoCell, tested below, takes it in.
  for (TModeExport mode : {meCSV, meCalcSize, meInfosCell}) {
    auto canvas = TCanvasExportCSV::CreateCanvas(reference, 0, 0, mode);
    canvas->PrepareNextCellExportCSV(Rect(0, 0, 10, 10));
    canvas->AjouterHtml(u"<i>y</i>");
    EXPECT_TRUE(canvas->Html().empty()) << int(mode);
    EXPECT_FALSE(canvas->InfoCell().Initialized()) << int(mode);
  }
  auto canvas = TCanvasExportCSV::CreateCanvas(reference, 0, 0, meCalcInfoCell);
  canvas->PrepareNextCellExportCSV(Rect(0, 0, 300, 20));
  canvas->TextOut(0, 0, u"a<b");
  canvas->TextOut(100, 0, u"c&d");
  // Read before the HTML arrives, because the marked text must carry the width of the plain texts
  // alone.
  const int largeur = canvas->RectEnregistre().Width();
  canvas->AjouterHtml(u"<i>y</i>");
  EXPECT_EQ(canvas->GetTexte(), MarquerTexteHtml(u"a&lt;b c&amp;d <i>y</i>", largeur));
  EXPECT_EQ(canvas->InfoCell().FDrawCell, dwHtml);
  // The record holds the raw HTML only, without the texts drawn earlier.
  EXPECT_EQ(canvas->InfoCell().FTexte, u"<i>y</i>");
  // Texts after the HTML are encoded, not measured.
  canvas->TextOut(250, 0, u"e>f");
  EXPECT_EQ(canvas->RectEnregistre().Width(), largeur);
  EXPECT_EQ(canvas->GetTexte(), MarquerTexteHtml(u"a&lt;b c&amp;d <i>y</i> e&gt;f", largeur));
}

}  // namespace
}  // namespace orv
