#include <gtest/gtest.h>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/PiktFontCodes.h"
#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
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

  // The nodes of one inline type, in the order of the flat list.
  std::vector<THtmlInLine*> EnLignes(TypeHtmlInLine AType) const {
    std::vector<THtmlInLine*> noeuds;
    for (THtmlContent* noeud : FDocument.FlatChildNodes())
      if (auto* enLigne = dynamic_cast<THtmlInLine*>(noeud); enLigne != nullptr && enLigne->InLineType() == AType)
        noeuds.push_back(enLigne);
    return noeuds;
  }
  static bool DansUnRect(const THtmlContent& ANoeud, int AX, int AY) {
    for (const TRect& r : ANoeud.Rects())
      if (AX >= r.Left && AX < r.Right && AY >= r.Top && AY < r.Bottom) return true;
    return false;
  }

  TBitmap FBitmap;
  int32_t h = 0;
};

// The anti-aliasing switch set for one test, put back after.
class SansAntiCrenelage {
public:
  explicit SansAntiCrenelage(bool ASans) : FAvant(RestrictionsApiWindows().SansGDIPlus) {
    RestrictionsApiWindows().SansGDIPlus = ASans;
  }
  ~SansAntiCrenelage() { RestrictionsApiWindows().SansGDIPlus = FAvant; }

private:
  bool FAvant;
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

// A table without cells, or past the cap on cells, is drawn as nothing; what
// follows it is drawn.
TEST_F(DessinDocumentHtml, AnEmptyOrOversizedTableLeavesTheRestOfTheDocumentDrawn) {
  // A thousand cells a thousand rows high over a thousand rows: a million
  // places and more.
  String grande = u"<table><tr>";
  for (int i = 0; i < 1000; ++i) grande += u"<td rowspan=\"1001\">x</td>";
  grande += u"</tr>";
  for (int i = 0; i < 1000; ++i) grande += u"<tr><td>y</td></tr>";
  grande += u"</table>";
  const struct {
    const char* Cas;
    String Table;
  } cas[] = {
      {"empty", u"<table></table>"},
      {"rows without cells", u"<table><tr></tr><tr></tr></table>"},
      {"past the cap", grande},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TypeDrawErrors erreurs;
    const TRect r = Dessiner(u"<p>avant</p>" + c.Table + u"<p>après</p>", {}, erreurs);
    EXPECT_TRUE(erreurs.EstVide());
    const std::vector<THtmlInLine*> textes = Textes();
    ASSERT_FALSE(textes.empty());
    const THtmlInLine& apres = *textes.back();
    ASSERT_EQ(SondeNoeudHtml(const_cast<THtmlInLine&>(apres)).TexteBrut(), u"après");
    ASSERT_FALSE(apres.Rects().empty());
    const TRect place = apres.Rects().front();
    EXPECT_GT(place.Width(), 0);
    EXPECT_GT(place.Top, textes.front()->Rects().front().Top);
    EXPECT_LE(place.Bottom, r.Bottom);
  }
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

// Blanks collapse across inline elements as in running text: one space between two words, never
// none and never two, whichever element holds it.
TEST_F(DessinDocumentHtml, ABlankAcrossInlineElementsSeparatesTheWordsOnce) {
  TypeDrawErrors erreurs;
  // Where the last word starts, and where the next one would: plain text is the yardstick.
  const auto bornes = [&](StringView ASource) {
    Dessiner(ASource, {}, erreurs);
    const THtmlInLine* dernier = Textes().back();
    const TRect mot = dernier->Rects().back();
    return std::pair{mot.Left, mot.Right};
  };
  const auto [debutAttendu, finAttendue] = bornes(u"un deux trois");
  const StringView sources[] = {
      u"<span>un </span><span>deux</span><span> trois</span>",
      u"<span>un </span><span> deux </span><span> trois</span>",
      u"<span>un</span> <span>deux</span> <span>trois</span>",
      u"un <span> deux </span> trois",
      u"<span>un <span> <span> deux</span></span></span><span> </span> trois",
  };
  for (StringView source : sources) {
    SCOPED_TRACE(UTF8Encode(source));
    const auto [debut, fin] = bornes(source);
    EXPECT_EQ(debut, debutAttendu);
    EXPECT_EQ(fin, finAttendue);
  }
  // A block's line still starts without its blank.
  EXPECT_EQ(bornes(u"<p><span> trois</span></p>").first, bornes(u"<p>trois</p>").first);
}

TEST_F(DessinDocumentHtml, ControlsTakeTheirSizeOnTheLine) {
  const TSize m{FBitmap.Canvas().TextWidth(u"M"), FBitmap.Canvas().TextHeight(u"M")};
  // The control's rectangle is its size grown by the pen width (1 pixel at 96 DPI).
  struct TCas {
    StringView Source;
    int32_t Largeur;
    int32_t Hauteur;
  };
  const TCas cas[] = {
      {u"<input type=\"text\" size=\"10\">", 10 * m.cx + 6 + 2, m.cy + 2 + 2},
      // Short texts take the least width of a field, five "M".
      {u"<input type=\"text\" value=\"a\">", 5 * m.cx + 2, m.cy + 2 + 2},
      // A button without caption nor picture is square.
      {u"<input type=\"button\">", m.cy + 2 + 2, m.cy + 2 + 2},
      {u"<input type=\"checkbox\">", 11, 11},
      {u"<input type=\"radio\">", 13, 13},
      {u"<input type=\"toggleswitch\">", 2 * m.cy, m.cy},
  };
  TypeDrawErrors erreurs;
  for (const TCas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Source));
    Dessiner(c.Source, {}, erreurs);
    EXPECT_FALSE(erreurs.Contient(deNotFinished));
    const auto entrees = EnLignes(hiInput);
    ASSERT_EQ(entrees.size(), 1u);
    ASSERT_EQ(entrees[0]->Rects().size(), 2u);
    EXPECT_EQ(entrees[0]->Rects()[0].Width(), c.Largeur);
    EXPECT_EQ(entrees[0]->Rects()[0].Height(), c.Hauteur);
  }
  // A hidden input takes no room; one that passes the right edge starts the next line, and the
  // text after it follows it there.
  Dessiner(u"a<input type=\"hidden\" value=\"xxxxxxxx\">b", {}, erreurs);
  EXPECT_EQ(Textes().at(1)->Rects().at(0).Left, Textes().at(0)->Rects().at(0).Right);
  Dessiner(u"debut <input type=\"text\" size=\"20\"> fin", {}, erreurs, TRect{0, 0, 20 * m.cx, 200});
  const TRect champ = EnLignes(hiInput).at(0)->Rects().at(0);
  // At the line's start, the frame's pen width stands out of the area.
  EXPECT_EQ(champ.Left, FDocument.DocMargin() - 1);
  EXPECT_GT(champ.Top, Textes().at(0)->Rects().at(0).Bottom - 2);
  EXPECT_GE(Textes().at(1)->Rects().at(0).Top, champ.Top);
}

TEST_F(DessinDocumentHtml, WithoutAntiAliasingControlsDrawOnThePlainCanvas) {
  const StringView source =
      u"<input type=\"checkbox\" checked><input type=\"radio\"><input type=\"toggleswitch\" checked>"
      u"<input type=\"chips\" value=\"puce\"><input type=\"text\" value=\"texte\"><input type=\"button\" value=\"ok\">"
      u"<select><option>un</option></select><textarea>zone</textarea>";
  for (const bool sans : {false, true}) {
    SCOPED_TRACE(sans);
    SansAntiCrenelage commutateur(sans);
    TCanvasEnregistreur canvas;
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(8);
    FDocument.SetHTMLString(source);
    TypeDrawErrors erreurs;
    FDocument.Draw(canvas, TRect{0, 0, 600, 200}, {}, erreurs);
    const auto& faits = canvas.Enregistrements();
    const auto anticrenele = std::count_if(faits.begin(), faits.end(), [](const TEnregistrementCanvas& AE) {
      return AE.Operation == TOperationCanvas::DessinGP;
    });
    if (sans)
      EXPECT_EQ(anticrenele, 0);
    else
      EXPECT_GT(anticrenele, 0);
  }
  // Alone, the switch paints nothing without anti-aliasing: its room stays the background.
  SansAntiCrenelage commutateur(true);
  TypeDrawErrors erreurs;
  Dessiner(u"<input type=\"toggleswitch\" checked>", {}, erreurs);
  const TRect r = EnLignes(hiInput).at(0)->Rects().at(0);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) ASSERT_EQ(FBitmap.Canvas().Pixels(x, y), FDocument.CouleurFenetre());
}

// Every input kind and the select and text area, in rows: normal, hovered, disabled, checked or
// pressed; buttons with pictograms; then two text areas, the second disabled; anti-aliased, then
// plain.
TEST_F(DessinDocumentHtml, FormControlsReferenceImages) {
  String source;
  const StringView etats[] = {u"", u"", u" disabled", u" checked"};
  for (const StringView etat : etats) {
    if (!source.empty()) source += u"<br>";
    for (const StringView type : {u"checkbox", u"radio", u"toggleswitch"})
      source += u"<input type=\"" + String(type) + u"\"" + String(etat) + u">";
    source += u"<input type=\"text\" value=\"Texte\"" + String(etat) + u">";
    source += u"<input type=\"chips\" value=\"Puce\"" + String(etat) + u">";
    source += u"<input type=\"submit\" value=\"Valider\"" + String(etat) + u">";
    source += u"<input type=\"flat\" value=\"Plat\"" + String(etat) + u">";
    source += u"<input type=\"button\"" + String(etat) + u">";
    source += u"<select" + String(etat) + u"><option>Choix</option><option>Autre choix</option></select>";
  }
  // Buttons with a pictogram: alone (square), beside their caption, pressed.
  const String pikt = String(u" piktcode=\"") + static_cast<char16_t>(C_icon_encouragement) + u"\"";
  source += u"<br><input type=\"button\"" + pikt + u"><input type=\"submit\" value=\"Pikt\"" + pikt +
            u"><input type=\"flat\" value=\"Enfonce\"" + pikt + u">";
  source +=
      u"<br><textarea cols=\"8\" rows=\"1\">Zone</textarea> <textarea cols=\"8\" rows=\"1\" disabled>Grise</textarea>";
  for (const bool sans : {false, true}) {
    SCOPED_TRACE(sans);
    SansAntiCrenelage commutateur(sans);
    TBitmap bitmap;
    bitmap.SetSize(520, 220);
    bitmap.Canvas().Font().SetName(u"Arial");
    bitmap.Canvas().Font().SetSize(8);
    FDocument.SetHTMLString(source);
    ASSERT_TRUE(FDocument.PrepareDocument());
    // The second row is under the mouse; the lists show the text the program gives them.
    const auto entrees = EnLignes(hiInput);
    ASSERT_EQ(entrees.size(), 35u);
    for (size_t i = 8; i < 16; ++i) entrees[i]->Over = true;
    for (const size_t i : {24, 25, 26, 27, 28, 29, 30, 31, 34}) entrees[i]->SetDown(true);
    const auto listes = EnLignes(hiSelect);
    ASSERT_EQ(listes.size(), 4u);
    listes[1]->Over = true;
    for (THtmlInLine* liste : listes) liste->SetClearText(u"Choix");
    TypeDrawErrors erreurs;
    FDocument.Draw(bitmap.Canvas(), TRect{0, 0, 520, 220}, {}, erreurs);
    EXPECT_FALSE(erreurs.Contient(deNotFinished));
    EXPECT_TRUE(ComparerAvecReference(bitmap, sans ? "controles-html-simples" : "controles-html-anticreneles"));
  }
}

// Buttons and a chip with a picture of the program's resources: alone (square), beside the caption
// on the side the alignment gives.
TEST_F(DessinDocumentHtml, PictureButtonsReferenceImage) {
  DeclarerRessourcesDessin();
  Ref<IGestionCacheImages> cache = Creer<TGestionCacheImages>(true);
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionCacheImages::IID}, Ref<IInterface>(cache.get()));
  const StringView source =
      u"<input type=\"button\" resourceid=\"CocheVerte\"><input type=\"submit\" value=\"Image\" "
      u"resourceid=\"CocheVerte\"><input type=\"flat\" value=\"Gauche\" style=\"text-align: left\" "
      u"resourceid=\"CocheVerte\"><input type=\"chips\" value=\"Puce\" resourceid=\"CocheVerte\">";
  TypeDrawErrors erreurs;
  Dessiner(source, {}, erreurs, TRect{0, 0, 300, 40});
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  const auto entrees = EnLignes(hiInput);
  ASSERT_EQ(entrees.size(), 4u);
  for (THtmlInLine* entree : entrees) {
    ASSERT_NE(entree->Png(), nullptr);
    EXPECT_GT(entree->InputGraphicWidth(), 0);
  }
  // Caption, picture and the space between them, a space on each side, the pen on each side.
  EXPECT_EQ(entrees[1]->Rects().at(0).Width(),
            FBitmap.Canvas().TextWidth(u"Image") + entrees[1]->InputGraphicWidth() + 3 + 2 * 3 + 2);
  EXPECT_EQ(entrees[0]->Rects().at(0).Width(), entrees[0]->Rects().at(0).Height());
  TBitmap bande;
  bande.SetSize(300, 40);
  bande.Canvas().CopyRect(TRect{0, 0, 300, 40}, FBitmap.Canvas(), TRect{0, 0, 300, 40});
  EXPECT_TRUE(ComparerAvecReference(bande, "boutons-image-html"));
}

TEST_F(DessinDocumentHtml, RedrawingACheckedBoxChangesOnlyItsRectangles) {
  for (const StringView type : {u"checkbox", u"radio"}) {
    for (const bool sans : {false, true}) {
      SCOPED_TRACE(UTF8Encode(String(type) + (sans ? u" plain" : u" anti-aliased")));
      SansAntiCrenelage commutateur(sans);
      TypeDrawErrors erreurs;
      Dessiner(u"<p style=\"background-color: #FFEEDD\">avant <input type=\"" + String(type) + u"\"> apres</p>", {},
               erreurs);
      THtmlInLine* boite = EnLignes(hiInput).at(0);
      const auto avant = Pixels();
      boite->SetChecked(true);
      FDocument.ReDrawNode(FBitmap.Canvas(), *boite);
      const auto apres = Pixels();
      // A round button's edge may reach one pixel past its square.
      const int marge = String(type) == u"radio" ? 1 : 0;
      TRect premier = boite->Rects().at(0);
      premier = TRect{premier.Left - marge, premier.Top - marge, premier.Right + marge, premier.Bottom + marge};
      int changes = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
          const size_t i = static_cast<size_t>(y * 300 + x);
          if (avant[i] == apres[i]) continue;
          ++changes;
          const bool dedans = (x >= premier.Left && x < premier.Right && y >= premier.Top && y < premier.Bottom) ||
                              DansUnRect(*boite, x, y);
          ASSERT_TRUE(dedans) << x << "," << y;
        }
      EXPECT_GT(changes, 0) << "the mark is drawn";
      // Drawn whole, the checked box looks the same as redrawn alone.
      TBitmap entier;
      entier.SetSize(300, 200);
      entier.Canvas().Brush().SetColor(RGB(10, 200, 30));
      entier.Canvas().FillRect(TRect{0, 0, 300, 200});
      entier.Canvas().Font().SetName(u"Arial");
      entier.Canvas().Font().SetSize(8);
      FDocument.Draw(entier.Canvas(), kRectDessin, {}, erreurs);
      for (int y = premier.Top; y < premier.Bottom; ++y)
        for (int x = premier.Left; x < premier.Right; ++x)
          ASSERT_EQ(entier.Canvas().Pixels(x, y), FBitmap.Canvas().Pixels(x, y)) << x << "," << y;
    }
  }
}

TEST_F(DessinDocumentHtml, HitTestsFindControlsBeforeTheirLink) {
  TypeDrawErrors erreurs;
  Dessiner(u"<p><a href=\"x\">lien <input type=\"checkbox\"></a></p><p>suite</p>", {}, erreurs);
  THtmlInLine* boite = EnLignes(hiInput).at(0);
  THtmlInLine* lien = EnLignes(hiA).at(0);
  const TRect r = boite->Rects().at(0);
  const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  THtmlContent* noeud = nullptr;
  ASSERT_TRUE(FDocument.HitTest(centre.X, centre.Y, noeud));
  EXPECT_EQ(noeud, boite);
  THtmlInLine* enLigne = nullptr;
  ASSERT_TRUE(FDocument.HitTestInline(centre.X, centre.Y, TypeHtmlsInLine{hiA}, enLigne));
  EXPECT_EQ(enLigne, lien);
  EXPECT_FALSE(FDocument.HitTestInline(centre.X, centre.Y, TypeHtmlsInLine{hiSelect}, enLigne));
  EXPECT_EQ(enLigne, nullptr);
  THtmlBlock* bloc = nullptr;
  THtmlBlock* const paragraphe = static_cast<THtmlBlock*>(FDocument.ChildNodes().at(0).get());
  ASSERT_TRUE(FDocument.HitTestBlock(centre.X, centre.Y, TypeHtmlsBlock{hbP}, bloc));
  EXPECT_EQ(bloc, paragraphe);
  EXPECT_FALSE(FDocument.HitTestBlock(centre.X, centre.Y, TypeHtmlsBlock{hbTable}, bloc));
  EXPECT_EQ(bloc, nullptr);
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLignes;
  FDocument.GetContentsAt(centre, blocs, enLignes);
  EXPECT_EQ(blocs, std::vector<THtmlBlock*>{paragraphe});
  EXPECT_EQ(enLignes, (std::vector<THtmlInLine*>{lien, boite}));
  // In the document's bottom margin, under every block: the document itself, and nothing under
  // the point.
  const TPoint marge{kRectDessin.Left + 20, FDocument.Rects().at(0).Bottom - 1};
  ASSERT_TRUE(FDocument.HitTest(marge.X, marge.Y, noeud));
  EXPECT_EQ(noeud, &FDocument);
  FDocument.GetContentsAt(marge, blocs, enLignes);
  EXPECT_TRUE(blocs.empty() && enLignes.empty());
}

TEST_F(DessinDocumentHtml, SearchHighlightsTheWordsAsWritten) {
  struct TCas {
    StringView Source;
    std::vector<String> Mots;
    TypeSearchSensitives Sensibles;
    std::vector<String> Trouves;
  };
  const TCas cas[] = {
      {u"<p>Un été chaud</p>", {u"ETE"}, {}, {u"été"}},
      // Written with combining accents: exactly the three letters and their accents.
      {u"<p>Un e\u0301te\u0301 chaud</p>", {u"ETE"}, {}, {u"e\u0301te\u0301"}},
      {u"<p>été chaud</p>", {u"ete"}, {}, {u"été"}},
      // Found at the start of a run that has siblings after it: the rest stays just after the span.
      {u"<p>été <b>chaud</b> fin</p>", {u"ete"}, {}, {u"été"}},
      {u"<p>Un été chaud</p>", {u"ETE"}, TypeSearchSensitives{ssCaseSensitive}, {}},
      {u"<p>Un été chaud</p>", {u"ete"}, TypeSearchSensitives{ssDiacriticsSensitive}, {}},
      {u"<p>Un été chaud</p>", {u"été"}, TypeSearchSensitives{ssCaseSensitive, ssDiacriticsSensitive}, {u"été"}},
      // Two words in one run, one twice; the spans come word after word, each from the last run.
      {u"<p>le chat et le chien</p>", {u"le", u"chien"}, {}, {u"le", u"le", u"chien"}},
      {u"<p>aaa</p>", {u"a"}, {}, {u"a", u"a", u"a"}},
      {u"<p>texte</p>", {u""}, {}, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Source));
    FDocument.SetHTMLString(c.Source);
    ASSERT_TRUE(FDocument.PrepareDocument());
    const String texte = THtmlDocument::GetNodeText(&FDocument);
    const std::vector<THtmlInLine*> spans = FDocument.SearchWords(c.Mots, c.Sensibles);
    std::vector<String> trouves;
    for (THtmlInLine* span : spans) {
      EXPECT_EQ(span->InLineType(), hiSpan);
      EXPECT_EQ(span->ColorBack(), RGB(1, 116, 228));
      trouves.push_back(THtmlDocument::GetNodeText(span));
    }
    std::sort(trouves.begin(), trouves.end());
    std::vector<String> attendus = c.Trouves;
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(trouves, attendus);
    EXPECT_EQ(FDocument.WordsSelected(), !spans.empty());
    // Nothing of the text is lost nor moved.
    EXPECT_EQ(THtmlDocument::GetNodeText(&FDocument), texte);
    EXPECT_EQ(FDocument.VerifierListePlate(), u"");
  }
  // The runs around the highlight, in order under the paragraph.
  FDocument.SetHTMLString(u"<p>Un été chaud</p>");
  FDocument.SearchWords({u"ETE"}, {});
  const auto& enfants = FDocument.ChildNodes().at(0)->ChildNodes();
  ASSERT_EQ(enfants.size(), 3u);
  EXPECT_EQ(THtmlDocument::GetNodeText(enfants[0].get()), u"Un ");
  EXPECT_EQ(static_cast<THtmlInLine&>(*enfants[1]).InLineType(), hiSpan);
  EXPECT_EQ(THtmlDocument::GetNodeText(enfants[1].get()), u"été");
  EXPECT_EQ(THtmlDocument::GetNodeText(enfants[2].get()), u" chaud");
  // Drawn, the highlight shows in its colour.
  TypeDrawErrors erreurs;
  FDocument.Draw(FBitmap.Canvas(), kRectDessin, {}, erreurs);
  const TRect r = static_cast<THtmlInLine&>(*enfants[1]).ZoneRect();
  ASSERT_GT(r.Width(), 0);
  EXPECT_EQ(FBitmap.Canvas().Pixels(r.Left, r.Top), RGB(1, 116, 228));
  // Searching again starts from the source: the old highlights go.
  EXPECT_TRUE(FDocument.SearchWords({u"zzz"}, {}).empty());
  EXPECT_EQ(FDocument.ChildNodes().at(0)->ChildNodes().size(), 1u);
  EXPECT_FALSE(FDocument.WordsSelected());
}

TEST_F(DessinDocumentHtml, PlainTextOfReadAndUnreadDocuments) {
  struct TCas {
    StringView Source;
    bool Decoder;
    bool Filtrer;
    StringView Attendu;
  };
  const TCas cas[] = {
      {u"  a  b", true, true, u"a b"},
      {u"<b>x</b>&amp;", false, false, u" x &"},
      {u"<b>x</b>&amp;", true, false, u"x&"},
      {u"<p>un</p><p>deux <i>trois</i></p>", true, false, u"undeux trois"},
      // An entity the table does not know stays as written.
      {u"a &zzz; b", false, false, u"a &zzz; b"},
      {u"\r\n\t x\t\t\r\ny", false, true, u"x\ny"},
      {u"   ", false, true, u" "},
      {u"", true, true, u""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Source));
    FDocument.SetHTMLString(c.Source);
    EXPECT_EQ(FDocument.ToPlainText(c.Decoder, c.Filtrer), c.Attendu);
  }
  // Kept until the source changes.
  FDocument.SetHTMLString(u"<b>avant</b>");
  EXPECT_EQ(FDocument.ToPlainText(true, false), u"avant");
  FDocument.SetHTMLString(u"<b>apres</b>");
  EXPECT_EQ(FDocument.ToPlainText(true, false), u"apres");
}

TEST_F(DessinDocumentHtml, TextAreaHoldsItsTextOnItsBackground) {
  TypeDrawErrors erreurs;
  Dessiner(u"<textarea cols=\"10\" rows=\"2\" disabled>dedans</textarea>apres", {}, erreurs);
  THtmlInLine* zone = EnLignes(hiTextArea).at(0);
  const TRect r = zone->Rects().at(0);
  EXPECT_EQ(FBitmap.Canvas().Pixels(r.Left + 2, r.Bottom - 2), RGB(245, 245, 245));
  EXPECT_EQ(FBitmap.Canvas().Pixels(r.Left, r.Top), FDocument.CouleurFondDesactive());
  const TRect texte = Textes().at(0)->Rects().at(0);
  EXPECT_GE(texte.Left, r.Left + 6);
  EXPECT_GE(texte.Top, r.Top + 3);
  EXPECT_LE(texte.Bottom, r.Bottom);
  // What follows goes after the area.
  EXPECT_GE(Textes().at(1)->Rects().at(0).Left, r.Right);
  // A select: its text part and its arrow part side by side.
  Dessiner(u"<select><option>un</option><option>deux trois</option></select>", {}, erreurs);
  THtmlInLine* liste = EnLignes(hiSelect).at(0);
  ASSERT_EQ(liste->Rects().size(), 2u);
  EXPECT_EQ(liste->Rects()[0].Right, liste->Rects()[1].Left);
  EXPECT_GE(liste->Rects()[0].Width(), FBitmap.Canvas().TextWidth(u"deux trois"));
}

}  // namespace
}  // namespace orv
