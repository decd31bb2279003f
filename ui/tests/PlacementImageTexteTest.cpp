#include "ui/pictograms/PlacementImageTexte.h"

#include <gtest/gtest.h>

#include "platform/vcl/CanvasEnregistreur.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// In R = (0, 0, 100, 20) with a spacing of 2 and a text of (30, 14) unless said; each row's
// rectangles worked out by hand from the placement's steps. The 16 x 16 picture gives a picture
// box of 12 x 12 and takes 18 pixels beside the text.
TEST(PlacementImageTexte, Table) {
  TBitmap image16;
  image16.SetSize(16, 16);
  TBitmap image40;
  image40.SetSize(16, 40);
  struct Cas {
    const char* Nom;
    String Texte;
    TSize Taille;
    bool TroisPoints;
    const TGraphic* Image;
    bool Limiter;
    int Disposition;
    TAlignment AlignTexte;
    TAlignment AlignImage;
    bool ImageDabord;
    TRect X;
    TRect P;
  };
  const Cas cas[] = {
      // Nothing: no text box, a picture box of -2e each way, moved down by (20 + 4) div 2.
      {"rien", u"", {30, 14}, false, nullptr, false, 0, taLeftJustify, taLeftJustify, false, {}, {0, 12, -4, 8}},
      // Three dots of text height 16: 12 x 12, against the right edge, moved down by 4.
      {"trois points",
       u"",
       {30, 16},
       true,
       nullptr,
       false,
       0,
       taLeftJustify,
       taRightJustify,
       false,
       {},
       {88, 4, 100, 16}},
      // Both left, text first: the text reaches the picture, which follows it at 2 pixels.
      {"gauche gauche",
       u"abc",
       {30, 14},
       false,
       &image16,
       false,
       0,
       taLeftJustify,
       taLeftJustify,
       false,
       {0, 0, 86, 20},
       {88, 4, 100, 16}},
      {"gauche gauche image d'abord",
       u"abc",
       {30, 14},
       false,
       &image16,
       true,
       0,
       taLeftJustify,
       taLeftJustify,
       true,
       {14, 0, 44, 20},
       {0, 4, 12, 16}},
      {"droite droite image d'abord",
       u"abc",
       {30, 14},
       false,
       &image16,
       true,
       1,
       taRightJustify,
       taRightJustify,
       true,
       {70, 0, 100, 20},
       {58, 4, 70, 16}},
      // Layout 2, both centred: the two overlap in the middle.
      {"disposition 2",
       u"abc",
       {30, 14},
       false,
       &image16,
       true,
       2,
       taCenter,
       taCenter,
       false,
       {35, 0, 65, 20},
       {44, 4, 56, 16}},
      // A picture 40 high is cut to R's height first: 16 - 4 high.
      {"image haute", u"", {30, 14}, false, &image40, false, 0, taLeftJustify, taCenter, false, {}, {44, 2, 56, 18}},
      {"disposition 1 gauche centre",
       u"abc",
       {30, 14},
       false,
       &image16,
       true,
       1,
       taLeftJustify,
       taCenter,
       false,
       {0, 0, 30, 20},
       {45, 4, 57, 16}},
      // Layout 0, text right: too little room on the left, the picture stands against the text.
      {"disposition 0 droite centre",
       u"abc",
       {30, 14},
       false,
       &image16,
       false,
       0,
       taRightJustify,
       taCenter,
       false,
       {14, 0, 100, 20},
       {4, 4, 16, 16}},
  };
  TCanvasEnregistreur canvas;
  for (const Cas& c : cas) {
    TypeImageEtTexte elements;
    elements.Texte = c.Texte;
    elements.TailleTexte = c.Taille;
    elements.TroisPoints = c.TroisPoints;
    elements.Image = c.Image;
    elements.Espace = 2;
    elements.Limiter = c.Limiter;
    elements.Disposition = c.Disposition;
    elements.AlignTexte = c.AlignTexte;
    elements.AlignImage = c.AlignImage;
    elements.ImageDabord = c.ImageDabord;
    TRect x, p;
    CalculerRectsImageTexte(canvas, TRect{0, 0, 100, 20}, elements, x, p);
    EXPECT_EQ(x, c.X) << c.Nom;
    EXPECT_EQ(p, c.P) << c.Nom;
  }
  EXPECT_TRUE(canvas.Enregistrements().empty());
}

// Drawn: nothing for nothing; layout 2 draws the text first, under the picture; the others the
// picture first.
TEST(PlacementImageTexte, DrawingOrder) {
  TBitmap image16;
  image16.SetSize(16, 16);
  TCanvasEnregistreur canvas;
  TypeImageEtTexte elements;
  elements.Espace = 2;
  elements.TailleTexte = TSize{30, 14};
  TRect x, p;
  DessinerImageEtTexte(canvas, TRect{0, 0, 100, 20}, elements, clNone, {otUneLigne}, x, p);
  EXPECT_TRUE(canvas.Enregistrements().empty());

  elements.Texte = u"abc";
  elements.Image = &image16;
  elements.Limiter = true;
  elements.AlignTexte = taCenter;
  elements.AlignImage = taCenter;
  auto ordre = [&] {
    std::vector<TOperationCanvas> operations;
    for (const TEnregistrementCanvas& e : canvas.Enregistrements())
      if (e.Operation == TOperationCanvas::TextOut || e.Operation == TOperationCanvas::TextRect)
        operations.push_back(TOperationCanvas::TextOut);
      else if (e.Operation == TOperationCanvas::Draw || e.Operation == TOperationCanvas::StretchDraw)
        operations.push_back(TOperationCanvas::Draw);
    return operations;
  };
  elements.Disposition = 2;
  DessinerImageEtTexte(canvas, TRect{0, 0, 100, 20}, elements, clNone, {otUneLigne}, x, p);
  EXPECT_EQ(ordre(), (std::vector<TOperationCanvas>{TOperationCanvas::TextOut, TOperationCanvas::Draw}));
  ASSERT_FALSE(canvas.Enregistrements().empty());
  EXPECT_EQ(canvas.Enregistrements().back().Rect.Left, 44);  // the picture at its own size at P's corner
  canvas.Vider();
  elements.Disposition = 0;
  DessinerImageEtTexte(canvas, TRect{0, 0, 100, 20}, elements, clNone, {otUneLigne}, x, p);
  EXPECT_EQ(ordre(), (std::vector<TOperationCanvas>{TOperationCanvas::Draw, TOperationCanvas::TextOut}));

  // A pictogram on a white disc gives the font its colour.
  DeclarerPictogrammes();
  ChargerPolicePikt();
  canvas.Vider();
  canvas.Font().SetColor(clBlack);
  elements.Image = nullptr;
  elements.Info = TypeInfoChar::CreateBasic(C_icon_bug, clRed, efsNormal, rNormal);
  elements.Info.AvecRondBlancDessous = true;
  DessinerImageEtTexte(canvas, TRect{0, 0, 100, 20}, elements, clNone, {otUneLigne}, x, p);
  EXPECT_EQ(canvas.Font().Color(), clRed);
}

}  // namespace
}  // namespace orv
