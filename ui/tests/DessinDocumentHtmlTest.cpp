#include <gtest/gtest.h>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Graphics.h"
#include "ui/html/InLineHtml.h"
#include "ui/tests/SondeNoeudHtml.h"

namespace orv {
namespace {

constexpr TRect kRectDessin{10, 20, 290, 180};

// A document drawn through its entry on a 300 x 200 bitmap at 96 DPI in the pinned fonts.
class DessinDocumentHtml : public NoeudsHtmlEssai {
protected:
  DessinDocumentHtml() {
    FBitmap.SetSize(300, 200);
    TCanvas& canvas = FBitmap.Canvas();
    canvas.Brush().SetColor(RGB(10, 200, 30));
    canvas.FillRect(TRect{0, 0, 300, 200});
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(8);
    h = canvas.TextHeight(u" ");
  }

  TRect Dessiner(StringView ASource, TypeDrawOptions AOptions, TypeDrawErrors& AErreurs, TRect ARect = kRectDessin) {
    FDocument.SetHTMLString(ASource);
    return FDocument.Draw(FBitmap.Canvas(), ARect, AOptions, AErreurs);
  }
  std::vector<TColor> Pixels() {
    std::vector<TColor> pixels;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) pixels.push_back(FBitmap.Canvas().Pixels(x, y));
    return pixels;
  }
  std::vector<THtmlInLine*> Textes() const {
    std::vector<THtmlInLine*> textes;
    for (THtmlContent* noeud : FDocument.FlatChildNodes())
      if (auto* texte = dynamic_cast<THtmlInLine*>(noeud); texte != nullptr && texte->InLineType() == hiText)
        textes.push_back(texte);
    return textes;
  }

  TBitmap FBitmap;
  int32_t h = 0;
};

TEST_F(DessinDocumentHtml, AnEmptySourceGivesNoHeightAndIsNotReady) {
  TypeDrawErrors erreurs;
  for (const TypeDrawOptions options : {TypeDrawOptions{}, TypeDrawOptions{doCalcSize}}) {
    const TRect r = Dessiner(u"", options, erreurs);
    EXPECT_EQ(r.Top, kRectDessin.Top);
    EXPECT_EQ(r.Height(), 0);
    EXPECT_TRUE(erreurs.Contient(deNotFinished));
    EXPECT_FALSE(FDocument.DocumentReady());
    EXPECT_FALSE(FDocument.DocumentLoaded());
  }
}

TEST_F(DessinDocumentHtml, TheRectangleUsedHoldsTheTextAndTheMargin) {
  TypeDrawErrors erreurs;
  const int32_t marge = FDocument.DocMargin();
  const int32_t largeur = FBitmap.Canvas().TextWidth(u"abc");
  for (const TypeDrawOptions options : {TypeDrawOptions{doCalcSize}, TypeDrawOptions{}}) {
    const TRect r = Dessiner(u"abc", options, erreurs);
    EXPECT_FALSE(erreurs.Contient(deNotFinished));
    EXPECT_EQ(r.Left, kRectDessin.Left);
    EXPECT_EQ(r.Top, kRectDessin.Top);
    // The unfinished line counts with its height.
    EXPECT_EQ(r.Bottom, kRectDessin.Top + 2 * marge + h);
    EXPECT_EQ(r.Right, kRectDessin.Left + 2 * marge + largeur);
    EXPECT_EQ(FDocument.DocumentLoaded(), !options.Contient(doCalcSize));
  }
  EXPECT_EQ(Textes().at(0)->Rects().at(0).Left, kRectDessin.Left + marge);
  EXPECT_EQ(Textes().at(0)->Rects().at(0).Top, kRectDessin.Top + marge);
}

TEST_F(DessinDocumentHtml, MeasuringPaintsNothingAndPaintingFillsTheBackground) {
  TypeDrawErrors erreurs;
  int appels = 0;
  FDocument.SetOnBackgroundReady([&](THtmlDocument&, TCanvas&, const TRect& ARect) {
    ++appels;
    EXPECT_EQ(ARect, kRectDessin);
  });
  const auto avant = Pixels();
  Dessiner(u"<p>un texte <b>gras</b></p><ul><li>item</li></ul>", TypeDrawOptions{doCalcSize}, erreurs);
  EXPECT_EQ(Pixels(), avant);
  EXPECT_EQ(appels, 0);

  Dessiner(u"<p>un texte</p>", TypeDrawOptions{doDoNotEraseBkg}, erreurs);
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(FBitmap.Canvas().Pixels(kRectDessin.Right - 1, kRectDessin.Bottom - 1), RGB(10, 200, 30));

  Dessiner(u"<p>un texte</p>", {}, erreurs);
  EXPECT_EQ(appels, 2);
  EXPECT_EQ(FBitmap.Canvas().Pixels(kRectDessin.Right - 1, kRectDessin.Bottom - 1), FDocument.CouleurFenetre());
  EXPECT_EQ(FBitmap.Canvas().Pixels(kRectDessin.Right, kRectDessin.Bottom), RGB(10, 200, 30));
}

TEST_F(DessinDocumentHtml, TheCanvasToolsComeBackAsTheyWere) {
  TCanvas& canvas = FBitmap.Canvas();
  canvas.Pen().SetColor(clRed);
  canvas.Pen().SetWidth(3);
  canvas.Pen().SetStyle(psDash);
  canvas.Brush().SetColor(clBlue);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Font().SetName(u"Courier New");
  canvas.Font().SetSize(13);
  canvas.Font().SetColor(clLime);
  canvas.Font().SetStyle(TFontStyles{fsItalic});
  const TOutilsCanvas avant = canvas.Outils();
  TypeDrawErrors erreurs;
  const StringView source = u"<p style=\"color: red\">un <b>texte</b></p><hr><ol><li>item</li></ol>";
  for (const TypeDrawOptions options : {TypeDrawOptions{}, TypeDrawOptions{doCalcSize}, TypeDrawOptions{doPrintMode}}) {
    Dessiner(source, options, erreurs);
    EXPECT_EQ(canvas.Outils(), avant);
  }
  // A paging error reaches the caller with the canvas as it was.
  FDocument.SetPagesHeights({});
  try {
    Dessiner(source, TypeDrawOptions{doMultiPages}, erreurs);
    ADD_FAILURE() << "no error";
  } catch (const EMultiPageException& e) {
    EXPECT_EQ(String(e.Message()),
              u"Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode multi-pages");
  }
  EXPECT_EQ(canvas.Outils(), avant);
}

TEST_F(DessinDocumentHtml, ATooTallDocumentIsNotFinishedAndItsLastNodesNotFullyVisible) {
  String source;
  for (int i = 0; i < 30; ++i) source += u"ligne<br>";
  TypeDrawErrors erreurs;
  Dessiner(source, {}, erreurs);
  EXPECT_TRUE(erreurs.Contient(deNotFinished));
  EXPECT_FALSE(FDocument.FullyVisible());
}

TEST_F(DessinDocumentHtml, MeasuredCutsPaginateThePaintingPageByPage) {
  String source;
  for (int i = 1; i <= 20; ++i) source += u"ligne " + IntToStr(i) + u"<br>";
  const TRect rect{0, 0, 300, 200};
  const int32_t haut = FDocument.DocMargin();
  TypeDrawErrors erreurs;
  FDocument.SetPageSize(100);
  Dessiner(source, TypeDrawOptions{doCalcSize, doMultiPages}, erreurs, rect);
  const std::vector<int32_t> coupes = FDocument.SuggestedCuts();
  ASSERT_GE(coupes.size(), 2u);

  // Where each line stands in one tall page.
  FDocument.SetPagesHeights({});
  Dessiner(source, {}, erreurs, TRect{0, 0, 300, 2000});
  ASSERT_FALSE(erreurs.Contient(deNotFinished));
  std::vector<int32_t> hauts;
  for (THtmlInLine* texte : Textes())
    if (!texte->Rects().empty()) hauts.push_back(texte->Rects()[0].Top);
  ASSERT_EQ(hauts.size(), 20u);
  // Each cut is the top of a line, that line crosses the bottom of the page the last cut began.
  int32_t debutPage = haut;
  for (const int32_t coupe : coupes) {
    SCOPED_TRACE(coupe);
    EXPECT_NE(std::find(hauts.begin(), hauts.end(), coupe), hauts.end());
    EXPECT_LE(coupe - debutPage, 100);
    EXPECT_GT(coupe + h - debutPage, 100);
    debutPage = coupe;
  }

  // Painting with those pages: one drawing per page, each page starting with the line at its cut.
  std::vector<int32_t> hauteurs;
  int32_t precedente = haut;
  for (const int32_t coupe : coupes) {
    hauteurs.push_back(coupe - precedente);
    precedente = coupe;
  }
  hauteurs.push_back(100);
  FDocument.SetPagesHeights(hauteurs);
  size_t pages = 0;
  do {
    ASSERT_LT(pages, 2 * hauteurs.size()) << "the pages never end";
    // The same document page after page: reading the source again would start the pages over.
    FDocument.Draw(FBitmap.Canvas(), rect, TypeDrawOptions{doMultiPages}, erreurs);
    if (pages > 0) {
      const auto textes = Textes();
      const auto premier = std::find_if(textes.begin(), textes.end(), [&](THtmlInLine* ATexte) {
        return !ATexte->Rects().empty() && ATexte->Rects()[0].Top >= haut;
      });
      ASSERT_NE(premier, textes.end());
      EXPECT_EQ((*premier)->Rects()[0].Top, haut);
    }
    ++pages;
  } while (erreurs.Contient(deNotFinished));
  EXPECT_EQ(pages, coupes.size() + 1);
  EXPECT_EQ(FDocument.PageIndex(), static_cast<int32_t>(coupes.size()));
}

TEST_F(DessinDocumentHtml, HitTestsFindTheInnermostNodeAndItsLink) {
  TypeDrawErrors erreurs;
  THtmlContent* noeud = nullptr;
  EXPECT_FALSE(FDocument.HitTest(50, 50, noeud));
  EXPECT_EQ(noeud, nullptr);
  Dessiner(u"<p><a href=\"x\">avant <b>gras</b></a> fin</p>", {}, erreurs);
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 3u);
  const TRect gras = textes[1]->Rects().at(0);
  ASSERT_TRUE(FDocument.HitTest(gras.Left + 1, gras.Top + 1, noeud));
  EXPECT_EQ(noeud, textes[1]);
  THtmlInLine* lien = THtmlDocument::GetAHrefParent(noeud);
  ASSERT_NE(lien, nullptr);
  EXPECT_EQ(lien->InLineType(), hiA);
  EXPECT_EQ(THtmlDocument::GetNodeText(lien), u"avant gras");
  EXPECT_EQ(THtmlDocument::GetAHrefParent(textes[2]), nullptr);
  // Outside the drawing: nothing.
  EXPECT_FALSE(FDocument.HitTest(kRectDessin.Right + 5, kRectDessin.Bottom + 5, noeud));
  EXPECT_EQ(noeud, nullptr);
}

}  // namespace
}  // namespace orv
