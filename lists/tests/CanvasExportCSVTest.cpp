#include "lists/cells/CanvasExportCSV.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Graphics.h"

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
  canvas->TextOut(15, 3, u"  abc ");

  ASSERT_EQ(canvas->Textes().size(), 1u);
  EXPECT_EQ(canvas->Textes()[0].Texte, u"abc");
  EXPECT_EQ(canvas->Textes()[0].Position, (TPoint{15, 3}));
  // Measured in the canvas's own font (20 points), on the reference canvas.
  TCanvasEnregistreur mesure;
  mesure.Font().SetSize(20);
  const TSize attendue = mesure.TextExtent(u"abc");
  EXPECT_EQ(canvas->Textes()[0].Taille.cx, attendue.cx);
  EXPECT_GT(attendue.cx, reference.TextExtent(u"abc").cx);
  // The reference keeps its own font.
  EXPECT_EQ(reference.Font().Size(), tailleReference);
  EXPECT_EQ(canvas->GetTexte(), u"abc");
  EXPECT_EQ(canvas->GetWidth(), 15 + attendue.cx - 10 + 4);
  // Still recorded as a call.
  ASSERT_EQ(canvas->Enregistrements().size(), 1u);
  EXPECT_EQ(canvas->Enregistrements()[0].Operation, TOperationCanvas::TextOut);
}

TEST(CanvasExportCSV, EachCellStartsEmpty) {
  TCanvasEnregistreur reference;
  auto canvas = TCanvasExportCSV::CreateCanvas(reference, 0, 3, meInfosCell);
  canvas->PrepareNextCellExportCSV(Rect(0, 0, 50, 20));
  canvas->TextOut(2, 2, u"un");
  canvas->TextRect(Rect(0, 0, 50, 20), 20, 2, u"deux");
  canvas->TextOut(2, 2, u"   ");
  TBitmap image;
  image.SetSize(8, 8);
  canvas->Draw(30, 2, image);
  canvas->AjouterHtml(u"<b>x</b>");
  EXPECT_EQ(canvas->GetTexte(), u"un deux");
  ASSERT_TRUE(canvas->FGraphic);
  EXPECT_EQ(canvas->FGraphic->Width(), 8);
  EXPECT_EQ(canvas->Html(), u"<b>x</b>");
  EXPECT_GE(canvas->GetWidth(), 38 + 3);

  canvas->PrepareNextCellExportCSV(Rect(50, 0, 100, 20));
  EXPECT_EQ(canvas->GetTexte(), u"");
  EXPECT_EQ(canvas->GetWidth(), 0);
  EXPECT_FALSE(canvas->FGraphic);
  EXPECT_EQ(canvas->Html(), u"");
  canvas->UpdateRect(Rect(50, 0, 80, 20));
  EXPECT_EQ(canvas->GetWidth(), 30);
}

TEST(CanvasExportCSV, HtmlIsKeptInTheCellContentModesOnly) {
  TCanvasEnregistreur reference;
  for (TModeExport mode : {meCSV, meCalcSize, meCalcInfoCell, meInfosCell}) {
    auto canvas = TCanvasExportCSV::CreateCanvas(reference, 0, 0, mode);
    canvas->PrepareNextCellExportCSV(Rect(0, 0, 10, 10));
    canvas->AjouterHtml(u"<i>y</i>");
    EXPECT_EQ(canvas->Html().empty(), mode == meCSV || mode == meCalcSize) << int(mode);
  }
}

}  // namespace
}  // namespace orv
