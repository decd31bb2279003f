#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "foundation/properties/PiktFontCodes.h"
#include "foundation/text/Base64Ansi.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ImagePng.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/html/BalisesPikt.h"
#include "ui/tests/SondeNoeudHtml.h"

namespace orv {
namespace {

// The drawing's area: its left edge is x0 of the layout rules.
constexpr TRect kZone{3, 3, 397, 2000};

String PngEmbarque(int32_t ALargeur, int32_t AHauteur) {
  TPixelsPng pixels;
  pixels.Largeur = ALargeur;
  pixels.Hauteur = AHauteur;
  pixels.TypeCouleur = 2;  // RGB
  pixels.Couleurs.assign(static_cast<size_t>(3 * ALargeur * AHauteur), 0x80);
  TBytesStream flux;
  EcrirePng(flux, pixels);
  return u"data:image/png;base64," + EncoderBase64(flux.Bytes());
}

// A document read from its source and laid out on a bitmap at 96 DPI in the pinned fonts.
class MiseEnPageHtml : public NoeudsHtmlEssai {
protected:
  MiseEnPageHtml() {
    FBitmap.SetSize(400, 300);
    // The metrics of the document's font ("Arial" 8).
    TCanvas& canvas = FBitmap.Canvas();
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(8);
    h = canvas.TextHeight(u" ");
    H = canvas.TextHeight(u"M");
    B = RendreImpair(H / 3, true);
  }

  THtmlDocument::TResultatMiseEnPage Disposer(StringView ASource, TypeDrawOptions AOptions = {}, TRect AZone = kZone) {
    return Disposer(ASource, FBitmap.Canvas(), AOptions, AZone);
  }
  THtmlDocument::TResultatMiseEnPage Disposer(StringView ASource, TCanvas& ACanvas, TypeDrawOptions AOptions = {},
                                              TRect AZone = kZone) {
    FDocument.SetHTMLString(ASource);
    EXPECT_TRUE(FDocument.PrepareDocument());
    return FDocument.LayoutDocument(ACanvas, AZone, AOptions);
  }
  // The text runs, in the order of the source.
  std::vector<THtmlInLine*> Textes() const {
    std::vector<THtmlInLine*> textes;
    for (THtmlContent* noeud : FDocument.FlatChildNodes())
      if (auto* texte = dynamic_cast<THtmlInLine*>(noeud); texte != nullptr && texte->InLineType() == hiText)
        textes.push_back(texte);
    return textes;
  }
  int32_t Largeur(StringView ATexte) {
    TCanvas& canvas = FBitmap.Canvas();
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetStyle({});
    canvas.Font().SetSize(8);
    return canvas.TextWidth(ATexte);
  }
  // A white page the size of the bitmap, under the layout.
  void PageBlanche(int ALargeur, int AHauteur) {
    FBitmap.SetSize(ALargeur, AHauteur);
    FBitmap.Canvas().Brush().SetColor(clWhite);
    FBitmap.Canvas().FillRect(TRect{0, 0, ALargeur, AHauteur});
  }

  TBitmap FBitmap;
  int32_t h = 0;  // text height
  int32_t H = 0;  // height of "M"
  int32_t B = 0;  // bullet size
};

TEST_F(MiseEnPageHtml, ParagraphsAreOneEmptyLineApart) {
  const struct {
    const char* Cas;
    TypeDrawOptions Options;
    int32_t Ecart;
  } cas[] = {
      {"normal", {}, 2 * (h + 6)},
      {"compact", TypeDrawOptions{doCompactMode}, h + 6},
      {"compact, measuring", TypeDrawOptions{doCompactMode, doCalcSize}, h + 6},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    const auto resultat = Disposer(u"<p>un</p><p>deux</p>", c.Options);
    EXPECT_TRUE(resultat.Complete);
    const auto textes = Textes();
    ASSERT_EQ(textes.size(), 2u);
    ASSERT_FALSE(textes[0]->Rects().empty());
    ASSERT_FALSE(textes[1]->Rects().empty());
    EXPECT_EQ(textes[1]->Rects()[0].Top - textes[0]->Rects()[0].Top, c.Ecart);
    EXPECT_EQ(textes[0]->Rects()[0].Left, kZone.Left);
  }
}

TEST_F(MiseEnPageHtml, FontSizesAndTheForcedSize) {
  const auto hauteur = [&](int ATaille) {
    TCanvas& canvas = FBitmap.Canvas();
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(ATaille);
    return canvas.TextHeight(u" ");
  };
  const struct {
    const char* Cas;
    StringView Source;
    TypeDrawOptions Options;
    int32_t Hauteur;
  } cas[] = {
      {"points", u"<span style=\"font-size: 16pt\">A</span>", {}, hauteur(16)},
      {"pixels", u"<span style=\"font-size: 24px\">A</span>", {}, hauteur(18)},
      {"forced", u"<span style=\"font-size: 16pt\">A</span>", TypeDrawOptions{doForceFontSize}, h},
      {"forced, overridden", u"<span overrideftsize style=\"font-size: 16pt\">A</span>",
       TypeDrawOptions{doForceFontSize}, hauteur(16)},
      {"heading", u"<h1>A</h1>", TypeDrawOptions{doForceFontSize}, hauteur(16)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    ASSERT_TRUE(Disposer(c.Source, c.Options).Complete);
    EXPECT_EQ(Textes().at(0)->Rects().at(0).Height(), c.Hauteur);
  }
}

TEST_F(MiseEnPageHtml, OrderedListReservesOneAndAHalfTheWidthOfItsLastNumber) {
  String source = u"<ol>";
  for (int i = 1; i <= 12; ++i) source += u"<li>item</li>";
  source += u"</ol>";
  // A canvas with a device that keeps its calls: the numbers' places are read back.
  TMetafile image;
  TMetafileCanvas canvas(image);
  ASSERT_TRUE(Disposer(source, canvas).Complete);
  const int32_t colonne = static_cast<int32_t>(std::trunc(1.5 * Largeur(u"12")));
  const int32_t marqueur = kZone.Left + H + colonne + B;
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 12u);
  for (const THtmlInLine* texte : textes) {
    ASSERT_EQ(texte->Rects().size(), 1u);
    EXPECT_EQ(texte->Rects()[0].Left, marqueur + B);
  }
  std::vector<String> numeros;
  for (const TEnregistrementCanvas& e : image.Enregistrements()) {
    if ((e.Operation != TOperationCanvas::TextOut && e.Operation != TOperationCanvas::TextRect) || e.Texte.empty() ||
        e.Texte.back() != u'.')
      continue;
    numeros.push_back(e.Texte);
    EXPECT_EQ(e.Points.at(0).X + Largeur(e.Texte), marqueur) << UTF8Encode(e.Texte);
  }
  ASSERT_EQ(numeros.size(), 12u);
  EXPECT_EQ(numeros.front(), u"1.");
  EXPECT_EQ(numeros.back(), u"12.");
}

TEST_F(MiseEnPageHtml, NestedListGivesTheOuterListItsNumberingBack) {
  TMetafile image;
  TMetafileCanvas canvas(image);
  ASSERT_TRUE(Disposer(u"<ol><li>a</li><li>b<ul><li>c</li><li>d</li></ul></li><li>e</li></ol>", canvas).Complete);
  std::vector<String> numeros;
  for (const TEnregistrementCanvas& e : image.Enregistrements())
    if (e.Operation == TOperationCanvas::TextOut || e.Operation == TOperationCanvas::TextRect)
      if (!e.Texte.empty() && e.Texte.back() == u'.') numeros.push_back(e.Texte);
  EXPECT_EQ(numeros, (std::vector<String>{u"1.", u"2.", u"3."}));
  // The inner list's bullets are drawn, two squares (its depth's); the third item stands where the
  // first does.
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 5u);
  EXPECT_EQ(textes[4]->Rects().at(0).Left, textes[0]->Rects().at(0).Left);
  EXPECT_GT(textes[2]->Rects().at(0).Left, textes[0]->Rects().at(0).Left);
  EXPECT_EQ(std::count_if(image.Enregistrements().begin(), image.Enregistrements().end(),
                          [&](const TEnregistrementCanvas& AE) {
                            return AE.Operation == TOperationCanvas::Rectangle && AE.Rect.Width() == B &&
                                   AE.Rect.Height() == B;
                          }),
            2);
}

TEST_F(MiseEnPageHtml, CentredListIsMeasuredWithoutCountingItsItemsTwice) {
  TMetafile image;
  TMetafileCanvas canvas(image);
  ASSERT_TRUE(Disposer(u"<ol style=\"text-align: center\"><li>un</li><li>deux</li></ol>", canvas).Complete);
  std::vector<String> numeros;
  for (const TEnregistrementCanvas& e : image.Enregistrements())
    if (e.Operation == TOperationCanvas::TextOut || e.Operation == TOperationCanvas::TextRect)
      if (!e.Texte.empty() && e.Texte.back() == u'.') numeros.push_back(e.Texte);
  EXPECT_EQ(numeros, (std::vector<String>{u"1.", u"2."}));
  // Each item's line is centred in the room right of its number.
  const int32_t contenu = kZone.Left + H + static_cast<int32_t>(std::trunc(1.5 * Largeur(u"2"))) + 2 * B;
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 2u);
  for (const THtmlInLine* texte : textes) {
    const int32_t largeur = Largeur(texte->ClearText());
    EXPECT_EQ(texte->Rects().at(0).Left, contenu + (kZone.Right - contenu - largeur) / 2);
  }
}

TEST_F(MiseEnPageHtml, RunsThatOverflowTheirArea) {
  const String texte = u"un deux trois quatre";
  const int32_t largeur = Largeur(u"un deux") + 2;
  const TRect zone{kZone.Left, kZone.Top, kZone.Left + largeur, kZone.Bottom};

  // Not wrapping, overflow hidden: cut at the area's edge, the rest of the run left out.
  auto resultat =
      Disposer(u"<div style=\"white-space: nowrap; overflow: hidden; height: 20px\">" + texte + u"</div>", {}, zone);
  EXPECT_TRUE(resultat.Complete);
  THtmlInLine* run = Textes().at(0);
  ASSERT_EQ(run->Rects().size(), 2u);
  EXPECT_EQ(run->Rects()[1].Right, zone.Right);
  EXPECT_FALSE(run->FullyVisible());

  // Not wrapping, overflow visible: the whole run on its line, past the edge.
  resultat = Disposer(u"<div style=\"white-space: nowrap\">" + texte + u"</div>", {}, zone);
  EXPECT_TRUE(resultat.Complete);
  run = Textes().at(0);
  ASSERT_EQ(run->Rects().size(), 4u);
  EXPECT_EQ(run->Rects()[3].Top, run->Rects()[0].Top);
  EXPECT_EQ(resultat.MaxX, zone.Left + Largeur(texte));

  // The area's last line keeps the chunk that does not fit, cut; the next one finds no line.
  resultat = Disposer(texte, {}, TRect{zone.Left, zone.Top, zone.Left + Largeur(u"un trois"), zone.Top + h});
  EXPECT_FALSE(resultat.Complete);
  run = Textes().at(0);
  ASSERT_EQ(run->Rects().size(), 2u);
  EXPECT_EQ(run->Rects()[1].Top, run->Rects()[0].Top);
  EXPECT_FALSE(run->FullyVisible());
  EXPECT_FALSE(FDocument.FullyVisible());
}

TEST_F(MiseEnPageHtml, ChunksBreakAfterTheirSeparators) {
  for (const StringView texte : {u"a,b", u"a-b", u"mot?suite", u"fin)puis", u"x\u00BBy"}) {
    SCOPED_TRACE(UTF8Encode(texte));
    const size_t coupure = texte.find_first_of(u",-?)\u00BB") + 1;
    // The chunks are measured one by one: kerning across the break is not counted.
    const int32_t largeur = Largeur(texte.substr(0, coupure)) + Largeur(texte.substr(coupure));
    // One pixel short: the second chunk goes to the next line, at the left edge.
    Disposer(texte, {}, TRect{kZone.Left, kZone.Top, kZone.Left + largeur - 1, kZone.Bottom});
    auto rects = Textes().at(0)->Rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].Left, kZone.Left);
    EXPECT_EQ(rects[1].Left, kZone.Left);
    EXPECT_EQ(rects[1].Top - rects[0].Top, h + 6);
    // Wide enough: one line.
    Disposer(texte, {}, TRect{kZone.Left, kZone.Top, kZone.Left + largeur, kZone.Bottom});
    rects = Textes().at(0)->Rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].Top, rects[0].Top);
    EXPECT_EQ(rects[1].Left, kZone.Left + Largeur(texte.substr(0, coupure)));
  }
  // The whole text one pixel too wide for the area, as one sees it.
  for (const StringView texte : {u"a,b", u"a-b"}) {
    Disposer(texte, {}, TRect{kZone.Left, kZone.Top, kZone.Left + Largeur(texte) - 1, kZone.Bottom});
    const auto rects = Textes().at(0)->Rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].Top - rects[0].Top, h + 6) << UTF8Encode(texte);
  }
}

TEST_F(MiseEnPageHtml, JustifiedParagraphSpreadsItsFirstLineToTheRightEdge) {
  const String texte = u"un deux trois quatre cinq six sept huit neuf dix";
  // Two lines: the area is a little narrower than the whole text.
  const TRect zone{kZone.Left, kZone.Top, kZone.Left + Largeur(texte) * 2 / 3, kZone.Bottom};
  ASSERT_TRUE(
      Disposer(u"<p style=\"text-align: justify\">" + texte + u"</p>", TypeDrawOptions{doViewerMode}, zone).Complete);
  THtmlInLine& run = *Textes().at(0);
  const auto& rects = run.Rects();
  const auto& mots = run.TextArray();
  ASSERT_EQ(rects.size(), mots.size());
  size_t dernierPremiereLigne = 0;
  while (dernierPremiereLigne + 1 < rects.size() && rects[dernierPremiereLigne + 1].Top == rects[0].Top)
    ++dernierPremiereLigne;
  ASSERT_LT(dernierPremiereLigne + 1, rects.size()) << "one line only";
  // The chunk, its blank included, ends exactly at the content's right edge.
  EXPECT_EQ(rects[dernierPremiereLigne].Left + Largeur(mots[dernierPremiereLigne]), zone.Right);
  // Gaps spread evenly: none differs from another by more than the one pixel of the remainder.
  int32_t petit = INT32_MAX;
  int32_t grand = 0;
  for (size_t i = 0; i < dernierPremiereLigne; ++i) {
    const int32_t ecart = rects[i + 1].Left - rects[i].Left - Largeur(mots[i]);
    petit = std::min(petit, ecart);
    grand = std::max(grand, ecart);
  }
  EXPECT_GT(grand, 0);
  EXPECT_LE(grand - petit, 1);
  // The last line is left aligned, its words at their own widths.
  EXPECT_EQ(rects[dernierPremiereLigne + 1].Left, zone.Left);
  for (size_t i = dernierPremiereLigne + 1; i + 1 < rects.size(); ++i)
    EXPECT_EQ(rects[i + 1].Left - rects[i].Left, Largeur(mots[i]));
}

TEST_F(MiseEnPageHtml, PicturesTakeTheirSizeRules) {
  const struct {
    const char* Cas;
    float Zoom;
    String Source;
    int32_t Largeur, Hauteur;
  } cas[] = {
      {"width only", 1, u"<img style=\"width: 100px\" src=\"" + PngEmbarque(200, 50) + u"\">", 100, 25},
      {"height only", 1, u"<img style=\"height: 100px\" src=\"" + PngEmbarque(200, 50) + u"\">", 400, 100},
      {"both", 1, u"<img style=\"width: 30px; height: 20px\" src=\"" + PngEmbarque(200, 50) + u"\">", 30, 20},
      {"own size at zoom 2", 2, u"<img src=\"" + PngEmbarque(16, 16) + u"\">", 32, 32},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    FDocument.SetZoomFactor(c.Zoom);
    FDocument.SetHTMLString(c.Source);
    FDocument.SetZoomFactor(c.Zoom);
    ASSERT_TRUE(FDocument.PrepareDocument());
    const auto resultat = FDocument.LayoutDocument(FBitmap.Canvas(), TRect{0, 0, 1000, 1000}, {});
    EXPECT_TRUE(resultat.Complete);
    const auto& rects = FDocument.FlatChildNodes().at(0)->Rects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (TRect{0, 0, c.Largeur, c.Hauteur}));
    EXPECT_EQ(resultat.Pen.X, c.Largeur);
  }
  FDocument.SetZoomFactor(1);
  // Wider than the area: it does not fit and the layout stops there.
  FDocument.SetHTMLString(u"<img style=\"width: 100px\" src=\"" + PngEmbarque(200, 50) + u"\">");
  ASSERT_TRUE(FDocument.PrepareDocument());
  EXPECT_FALSE(FDocument.LayoutDocument(FBitmap.Canvas(), TRect{0, 0, 99, 1000}, {}).Complete);
  EXPECT_FALSE(FDocument.FullyVisible());
}

TEST_F(MiseEnPageHtml, PictogramIsASquareOfTheTextHeight) {
  const String source = ConstruireBalisePiktSimple(C_icon_encouragement, clRed, u"", 0, u"") + u"suite";
  ASSERT_TRUE(Disposer(source).Complete);
  const auto& noeuds = FDocument.FlatChildNodes();
  ASSERT_EQ(noeuds.at(0)->TypeToString(), u"piktfont");
  EXPECT_EQ(noeuds[0]->Rects(), (std::vector<TRect>{{kZone.Left, kZone.Top, kZone.Left + h, kZone.Top + h}}));
  EXPECT_EQ(Textes().at(0)->Rects().at(0).Left, kZone.Left + h);
  // Without a device it takes no room.
  TCanvasEnregistreur canvas;
  ASSERT_TRUE(Disposer(source, canvas).Complete);
  EXPECT_TRUE(FDocument.FlatChildNodes().at(0)->Rects().empty());
}

TEST_F(MiseEnPageHtml, TextTurnedByNinetyDegreesAdvancesByItsHeight) {
  ASSERT_TRUE(Disposer(u"<div style=\"transform: rotate(90deg)\">abcdef<b>ghijkl</b></div>").Complete);
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 2u);
  const TRect premier = textes[0]->Rects().at(0);
  const TRect second = textes[1]->Rects().at(0);
  EXPECT_EQ(second.Left - premier.Left, h);
  EXPECT_EQ(premier.Width(), h);
  EXPECT_EQ(premier.Height(), Largeur(u"abcdef"));
  EXPECT_EQ(second.Top, premier.Top);
}

// The turned runs, each framed by the box the layout gave it: the text must stay inside.
TEST_F(MiseEnPageHtml, TurnedTextReferenceImage) {
  PageBlanche(90, 330);
  ASSERT_TRUE(Disposer(u"<div style=\"transform: rotate(90deg)\">quatre-vingt-dix</div>"
                       u"<div style=\"transform: rotate(270deg)\">deux-cent-soixante-dix</div>"
                       u"<div style=\"transform: rotate(45deg)\">quarante-cinq</div>"
                       u"<div style=\"transform: rotate(180deg)\">cent-quatre-vingt</div>",
                       {}, TRect{3, 3, 87, 327})
                  .Complete);
  FBitmap.Canvas().Brush().SetColor(clRed);
  for (const THtmlInLine* texte : Textes()) FBitmap.Canvas().FrameRect(texte->Rects().at(0));
  EXPECT_TRUE(ComparerAvecReference(FBitmap, "texte-tourne-html"));
}

TEST_F(MiseEnPageHtml, RecordingCanvasPlacesNoText) {
  TCanvasEnregistreur canvas;
  const auto resultat = Disposer(u"<p>un <b>deux</b></p><div>trois</div>", canvas);
  EXPECT_TRUE(resultat.Complete);
  std::vector<String> ecrits;
  for (const TEnregistrementCanvas& e : canvas.Enregistrements()) {
    if (e.Operation != TOperationCanvas::TextOut) continue;
    ecrits.push_back(e.Texte);
    EXPECT_EQ(e.Points.at(0), (TPoint{0, 0}));
  }
  EXPECT_EQ(ecrits, (std::vector<String>{u"un ", u"deux", u"trois"}));
  for (const THtmlInLine* texte : Textes()) EXPECT_TRUE(texte->Rects().empty());
  // Measuring writes nothing.
  canvas.Vider();
  Disposer(u"<p>un</p>", canvas, TypeDrawOptions{doCalcSize});
  EXPECT_TRUE(canvas.Enregistrements().empty());
}

TEST_F(MiseEnPageHtml, LineHeightWithoutContentRaises) {
  const auto hauteurSansContenu = [&] {
    try {
      FDocument.CurrentLineHeight();
    } catch (const EContentException& e) {
      return e.Message() == u"Null content !";
    }
    return false;
  };
  EXPECT_TRUE(hauteurSansContenu());
  // The layout tells the height of the line it ended on, and gives the canvas back.
  const auto resultat = Disposer(u"un <b>deux</b>");
  EXPECT_EQ(resultat.LineHeight, h);
  EXPECT_EQ(resultat.Pen.Y, kZone.Top);
  EXPECT_GT(resultat.Pen.X, kZone.Left + Largeur(u"un deux"));
  EXPECT_EQ(FDocument.Canvas(), nullptr);
}

// As deep as the reader lets a text go: every block with a background lays its content out twice,
// and the routines recurse along the tree.
TEST_F(MiseEnPageHtml, DeepNestingWithBackgroundsLaysOut) {
  constexpr int kDivisions = kProfondeurMaxHtml / 2;
  constexpr int kSpans = kProfondeurMaxHtml - kDivisions - 1;
  String source;
  for (int i = 0; i < kDivisions; ++i) source += u"<div style=\"background-color: #eeeeee; padding-left: 1px\">";
  for (int i = 0; i < kSpans; ++i) source += u"<span style=\"background-color: #dddddd\">";
  source += u"fond";
  const auto resultat = Disposer(source, {}, TRect{0, 0, 400, 300});
  EXPECT_TRUE(resultat.Complete);
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 1u);
  ASSERT_EQ(textes[0]->Rects().size(), 1u);
  EXPECT_EQ(textes[0]->Rects()[0].Left, kDivisions);
}

TEST_F(MiseEnPageHtml, NestedBulletsReferenceImage) {
  PageBlanche(240, 130);
  String source;
  const StringView mots[] = {u"disque", u"carré", u"cercle", u"tiret", u"flèche", u"disque encore"};
  for (const StringView mot : mots) source += u"<ul><li>" + String(mot);
  for (size_t i = 0; i < std::size(mots); ++i) source += u"</li></ul>";
  ASSERT_TRUE(Disposer(source, {}, TRect{3, 3, 237, 127}).Complete);
  EXPECT_TRUE(ComparerAvecReference(FBitmap, "puces-imbriquees-html"));
}

TEST_F(MiseEnPageHtml, RuleFieldSetScriptsAndShadowReferenceImage) {
  PageBlanche(240, 190);
  const auto resultat = Disposer(
      u"<div>avant</div><hr><fieldset><legend>Légende</legend>dans le cadre</fieldset>"
      u"<div>H<sub>2</sub>O et x<sup>2</sup></div>"
      u"<div style=\"text-shadow: 2px 2px #a0a0a0\">ombré</div>",
      {}, TRect{3, 3, 237, 187});
  EXPECT_TRUE(resultat.Complete);
  EXPECT_TRUE(ComparerAvecReference(FBitmap, "mise-en-page-html"));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST_F(MiseEnPageHtml, AnAlignedBlocksLinesTakeItsSidePaddingsOffOnce) {
  // Content from 3 + 20 to 203 - 30; five or six lines.
  constexpr TRect kEtroite{3, 3, 203, 2000};
  static constexpr int32_t kGauche = 23, kDroite = 173;
  const int32_t blanc = Largeur(u" ");
  struct Cas {
    const char16_t* Alignement;
    // Checks one line: its left edge and the right edge of its text.
    std::function<void(int32_t AGauche, int32_t ADroite)> Verifier;
  };
  const Cas cas[] = {
      {u"left", [](int32_t AG, int32_t) { EXPECT_EQ(AG, kGauche); }},
      {u"right", [blanc](int32_t, int32_t AD) { EXPECT_EQ(AD, kDroite - blanc); }},
      {u"center",
       [blanc](int32_t AG, int32_t AD) {
         // As much room on each side, to the blank the right edge leaves out.
         EXPECT_LE(std::abs((AG - kGauche) - (kDroite - AD - blanc)), blanc + 1);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Alignement));
    PageBlanche(400, 300);
    Disposer(u"<div style=\"padding-left: 20px; padding-right: 30px; text-align: " + String(c.Alignement) +
                 u"\">un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze quinze seize "
                 u"dix-sept dix-huit dix-neuf vingt vingt-et-un vingt-deux</div>",
             {}, kEtroite);
    // The lines, by their top: the left of their first word, the right of their last.
    std::map<int32_t, std::pair<int32_t, int32_t>> lignes;
    for (THtmlInLine* texte : Textes())
      for (const TRect& r : texte->Rects()) {
        auto [it, nouvelle] = lignes.try_emplace(r.Top, r.Left, r.Right);
        if (!nouvelle) it->second = {std::min(it->second.first, r.Left), std::max(it->second.second, r.Right)};
      }
    ASSERT_GE(lignes.size(), 4u);
    for (const auto& [haut, bords] : lignes) {
      SCOPED_TRACE(haut);
      EXPECT_GE(bords.first, kGauche);
      EXPECT_LE(bords.second, kDroite);
      c.Verifier(bords.first, bords.second);
    }
  }
}

}  // namespace
}  // namespace orv
