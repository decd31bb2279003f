/*
 * Checks the helpers that draw a printed page: placing, cutting, wrapping and shrinking text,
 * drawing borders, resizing rectangles and copying pictures. Many tests call a helper on a
 * recording canvas, then read the operations back, where an entry holds the points, the text and
 * the tools in force when it was drawn. Text positions are computed from the canvas's own
 * measures, so they follow the font in use. The cut and the wrap are also compared with separate
 * reference functions over many widths.
 */
#include "printing/dessin/ImpressionDessin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Graphics.h"
#include "printing/tests/reference/DecoupeReference.h"

namespace orv {
namespace {

// A page recorded at a printer's 600 dpi, written in DejaVu Sans 10 points.
class ImpressionDessinEssai : public testing::Test {
protected:
  ImpressionDessinEssai() {
    FCanvas.Font().SetName(u"DejaVu Sans");
    // Ten points at 600 dpi is 10 * 600 / 72 = 83.3, rounded to 83. The sign is negative because a
    // negative height measures the characters without the internal leading.
    FCanvas.Font().SetHeight(-83);
  }

  // Keeps the drawing order, which the tests rely on when they index the result. The entries are
  // copies, so they outlive a later Vider.
  std::vector<TEnregistrementCanvas> Textes() const {
    std::vector<TEnregistrementCanvas> textes;
    for (const TEnregistrementCanvas& e : FCanvas.Enregistrements()) {
      if (e.Operation == TOperationCanvas::TextOut) textes.push_back(e);
    }
    return textes;
  }

  // The shortest text of 'm's at least ALargeur pixels wide.
  String MotDeLargeur(int ALargeur) {
    // The loop ends because an 'm' adds width each time; the result passes the width asked by less
    // than about one letter.
    String mot;
    while (FCanvas.TextWidth(mot) < ALargeur) mot += u'm';
    return mot;
  }

  TCanvasEnregistreur FCanvas{600};
};

TEST_F(ImpressionDessinEssai, WritesATextAtTheNinePlacesOfItsRectangleWithoutBackground) {
  const TRect r{100, 200, 1101, 701};
  const TSize t = FCanvas.TextExtent(u"Abc");
  FCanvas.Brush().SetStyle(bsSolid);
  struct Cas {
    TAlignment Horizontal, Vertical;
    TPoint Attendu;
  };
  // The sums are those of the opposite edges: 100 + 1101 = 1201 across and 200 + 701 = 901 down.
  // With a text 200 wide, the centred one starts at (1201 - 200) / 2 = 500, the half pixel being
  // dropped.
  const Cas cas[] = {
      {taLeftJustify, taLeftJustify, {100, 200}},
      {taRightJustify, taLeftJustify, {1101 - t.cx, 200}},
      {taCenter, taLeftJustify, {(1201 - t.cx) / 2, 200}},
      {taLeftJustify, taRightJustify, {100, 701 - t.cy}},
      {taRightJustify, taRightJustify, {1101 - t.cx, 701 - t.cy}},
      {taCenter, taRightJustify, {(1201 - t.cx) / 2, 701 - t.cy}},
      {taLeftJustify, taCenter, {100, (901 - t.cy) / 2}},
      {taRightJustify, taCenter, {1101 - t.cx, (901 - t.cy) / 2}},
      {taCenter, taCenter, {(1201 - t.cx) / 2, (901 - t.cy) / 2}},
  };
  for (const Cas& un : cas) {
    FCanvas.Vider();
    TDessinImp::EcrireTexte(FCanvas, r, u"Abc", un.Horizontal, un.Vertical, false, u".");
    const auto textes = Textes();
    ASSERT_EQ(textes.size(), 1u);
    EXPECT_EQ(textes[0].Points.at(0), un.Attendu) << int(un.Horizontal) << " " << int(un.Vertical);
    // The brush was set solid before the loop, so a clear one here shows that the helper changes
    // it for the writing; the check after the loop shows that it is put back.
    EXPECT_EQ(textes[0].Outils.StyleBrosse, bsClear);
  }
  EXPECT_EQ(FCanvas.Brush().Style(), bsSolid);
}

TEST_F(ImpressionDessinEssai, ATurnedTextIsCentredOnItsHeightAcrossAndItsWidthUpwards) {
  // The angle is in tenths of a degree, so 900 is a quarter turn and the text runs up the page.
  const std::unique_ptr<TFont> turned = TDessinImp::CreerPoliceInclinee(FCanvas.Font(), 900);
  FCanvas.SetFont(*turned);
  const TSize t = FCanvas.TextExtent(u"Total");
  TDessinImp::EcrireTexte(FCanvas, TRect{0, 0, 400, 2000}, u"Total", taCenter, taCenter, false, u".");
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 1u);
  // The starting point is at the bottom of the text, hence the plus sign. With a text 300 wide and
  // 100 high, it is (150, 1150): the writing climbs from 1150 to 850, centred on 1000, and takes
  // 100 pixels around 200 across.
  EXPECT_EQ(textes[0].Points.at(0), (TPoint{(400 - t.cy) / 2, (2000 + t.cx) / 2}));
  EXPECT_EQ(textes[0].Outils.OrientationPolice, 900);
}

TEST_F(ImpressionDessinEssai, ATurnedFontKeepsTheModelAndItsWeight) {
  TFont modele;
  modele.SetPixelsPerInch(600);
  modele.SetName(u"Arial");
  modele.SetHeight(-120);
  modele.SetStyle({fsBold, fsItalic});
  modele.SetColor(clRed);
  // The result is a separate font owned by the caller; apart from the angle, what is checked below
  // must equal the model.
  const std::unique_ptr<TFont> police = TDessinImp::CreerPoliceInclinee(modele, 900);
  EXPECT_EQ(police->Orientation(), 900);
  EXPECT_EQ(police->Height(), -120);
  EXPECT_EQ(police->PixelsPerInch(), 600);
  EXPECT_TRUE(police->Style().Contient(fsBold));
  EXPECT_TRUE(police->Style().Contient(fsItalic));
  EXPECT_EQ(police->Color(), clRed);
  EXPECT_EQ(police->Name(), u"Arial");
}

TEST_F(ImpressionDessinEssai, ACutTextNeverPassesItsWidthAndEndsWithTheMark) {
  const String texte = u"Établissement Jean-Moulin, classe de 2nde B";
  const int pleine = FCanvas.TextWidth(texte);
  // The full width is the last one that leaves the text whole, and one pixel less must already cut
  // it. Widths 1 and 0 are narrower than the mark itself.
  for (int largeur : {pleine, pleine - 1, pleine / 2, 300, 60, 1, 0}) {
    const String coupe = TDessinImp::CouperTexte(FCanvas, largeur, texte, u".");
    if (largeur >= pleine) {
      EXPECT_EQ(coupe, texte);
      continue;
    }
    // A cut text is not empty, even at width 0, since the mark stays; back() relies on that.
    EXPECT_EQ(coupe.back(), u'.');
    // The mark alone may pass a width narrower than itself: nothing is left to drop.
    if (coupe != u".") EXPECT_LE(FCanvas.TextWidth(coupe), largeur) << largeur;
    // What stands before the mark must be the beginning of the source, with no character changed
    // or skipped.
    EXPECT_EQ(coupe.substr(0, coupe.size() - 1), texte.substr(0, coupe.size() - 1));
  }
  EXPECT_EQ(TDessinImp::CouperTexte(FCanvas, 1, texte, u"."), u".");
  // An empty text already fits a width of 0, so it comes back without a mark.
  EXPECT_EQ(TDessinImp::CouperTexte(FCanvas, 0, u"", u"."), u"");
}

TEST_F(ImpressionDessinEssai, TheSearchedCutIsTheOneByOneCutOnKernedPairs) {
  // Pairs that kerning or ligatures would bring closer, and marks that are not a dot.
  const String textes[] = {u"AVAVAVAVAVAVAV",
                           u"To Ty Te Tr Yo",
                           u"WAVE Wavy LTA",
                           u"office affine fflux",
                           u"e\u0301te\u0301 cafe\u0301",
                           u"iiiiiiiiiiiiiiiWWWWW",
                           u"1111111111.....",
                           u"Kerbel — Orvalis"};
  for (const String& texte : textes) {
    for (StringView marque : {StringView(u"."), StringView(u"..."), StringView(u"…"), StringView(u"")}) {
      // Starts at 0, where nothing fits, and climbs by 7 pixels to at most the full width, so that
      // cuts fall at many places inside each text. The empty mark is tried too, where the cut is a
      // bare beginning of the text.
      for (int largeur = 0; largeur <= FCanvas.TextWidth(texte); largeur += 7) {
        EXPECT_EQ(TDessinImp::CouperTexte(FCanvas, largeur, texte, marque),
                  test::CouperTexteUnParUn(FCanvas, largeur, texte, marque))
            << UTF8Encode(texte) << " " << largeur;
      }
    }
  }
}

TEST_F(ImpressionDessinEssai, TheSearchedWrapIsTheWordByWordWrap) {
  // The texts bring together runs of spaces, separators that touch, words joined by hyphens, a
  // word wider than several of the columns and a text of one letter.
  const String textes[] = {u"Les élèves de la classe de Terminale B ont cours de mathématiques le lundi",
                           u"AVAVAV To Ty WAVE office affine     fflux   LTA",
                           u"anticonstitutionnellement-intergouvernementalisation-a-b-c",
                           u"court mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm fin",
                           u"- - -- a -b c- d",
                           u"x"};
  for (const String& texte : textes) {
    for (StringView separateurs : {StringView(u" "), StringView(u" -"), StringView(u"-")}) {
      for (int largeur : {1, 60, 150, 400, 777, 1500, 4000}) {
        for (bool couper : {false, true}) {
          // Both lists start empty for each combination, so a difference comes from that
          // combination alone.
          std::vector<String> cherchees;
          std::vector<String> reference;
          const bool r1 = TDessinImp::DecomposerTexte(FCanvas, texte, largeur, separateurs, &cherchees, couper);
          const bool r2 = test::DecomposerTexteUnParUn(FCanvas, texte, largeur, separateurs, &reference, couper);
          EXPECT_EQ(cherchees, reference) << UTF8Encode(texte) << " " << largeur << " " << couper;
          // The returned flag must agree as well as the lines, since callers can act on it.
          EXPECT_EQ(r1, r2) << UTF8Encode(texte) << " " << largeur << " " << couper;
        }
      }
    }
  }
}

TEST_F(ImpressionDessinEssai, TheFontSizeThatFitsLeavesTheFontAsItWas) {
  // The first rectangle has no width (10 to 10) and the second no height (400 to 400): the size is
  // 0 in both cases, and the canvas font stays untouched.
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(FCanvas, TRect{10, 10, 10, 400}, u"Texte"), 0);
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(FCanvas, TRect{10, 400, 900, 400}, u"Texte"), 0);
  EXPECT_EQ(FCanvas.Font().Height(), -83);
  // Room enough: the height itself; a lower rectangle: its height.
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(FCanvas, TRect{0, 0, 5000, 500}, u"Texte"), 83);
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(FCanvas, TRect{0, 0, 5000, 40}, u"Texte"), 40);
  // Too narrow: a height at which it fits.
  const TRect etroit{0, 0, 300, 500};
  const int taille = TDessinImp::CalculerTaillePolice(FCanvas, etroit, u"Un texte bien trop long");
  EXPECT_LT(taille, 83);
  EXPECT_EQ(FCanvas.Font().Height(), -83);
  // The size comes back as a positive number of pixels and must be negated to serve as a character
  // height. Measuring with it proves that the text fits in the 300 pixels.
  FCanvas.Font().SetHeight(-taille);
  EXPECT_LE(FCanvas.TextWidth(u"Un texte bien trop long"), 300);
}

TEST_F(ImpressionDessinEssai, AFittedTextShrinksNoFurtherThanTheMinimumAndPutsTheFontBack) {
  const TRect etroit{0, 0, 200, 500};
  // Far too long for 200 pixels, this text would need a font smaller than the minimum, so the
  // shrinking stops at 30.
  TDessinImp::EcrireTexteAjuste(FCanvas, etroit, u"Un texte bien trop long", 30, taLeftJustify, taLeftJustify, false,
                                u".");
  TDessinImp::EcrireTexteAjuste(FCanvas, TRect{0, 0, 1000, 500}, u"Court", 30, taLeftJustify, taLeftJustify, false,
                                u".");
  // With a minimum of 0 the same long text is written at the full 83 pixels: zero means no
  // shrinking, not shrinking without limit.
  TDessinImp::EcrireTexteAjuste(FCanvas, etroit, u"Un texte bien trop long", 0, taLeftJustify, taLeftJustify, false,
                                u".");
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 3u);
  EXPECT_EQ(textes[0].Outils.HauteurPolice, -30);
  EXPECT_EQ(textes[1].Outils.HauteurPolice, -83);
  EXPECT_EQ(textes[2].Outils.HauteurPolice, -83);
  EXPECT_EQ(FCanvas.Font().Height(), -83);
}

TEST_F(ImpressionDessinEssai, TwoTextsOnALineShrinkOnlyPastTheRatioAndNeverBelowTheMinimum) {
  const String gauche = u"Liste des utilisateurs";
  const String droite = u"12/03/2026 10:15";
  // The width both texts take side by side at full size, with one space between them.
  const int besoin = FCanvas.TextWidth(gauche) + FCanvas.TextWidth(droite) + FCanvas.TextWidth(u" ");
  const int moitie = besoin / 2;
  struct Cas {
    int Largeur;
    int Minimum;
    int HauteurAttendue;
  };
  // At double width there is room and the font stays at 83. At half, the ratio is about 2 and
  // floor(83 / 2) gives 41. At a twentieth, 83 / 20 would give about 4, so the font stops at the
  // minimum, passed here as the negative height -30.
  const Cas cas[] = {
      {besoin * 2, 10, -83},
      {moitie, 10, -static_cast<int>(std::floor(83 / (static_cast<double>(besoin) / moitie)))},
      {besoin / 20, -30, -30},
  };
  for (const Cas& un : cas) {
    // The helper leaves its shrunk font on the canvas, unlike EcrireTexteAjuste, so the height
    // must be set again before each case.
    FCanvas.Font().SetHeight(-83);
    FCanvas.Vider();
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(FCanvas, TRect{0, 0, un.Largeur, 100}, droite, gauche, un.Minimum,
                                                  taCenter);
    EXPECT_EQ(FCanvas.Font().Height(), un.HauteurAttendue) << un.Largeur;
    const auto textes = Textes();
    // The right text is written last, or alone when the left one has no room, so back() is the
    // right one in both situations.
    ASSERT_FALSE(textes.empty());
    // The right text ends at the right edge, the left one (when there is room) starts at the left.
    EXPECT_EQ(textes.back().Points.at(0).X + FCanvas.TextWidth(textes.back().Texte), un.Largeur) << un.Largeur;
    if (textes.size() == 2) EXPECT_EQ(textes[0].Points.at(0).X, 0);
  }
  // Guards the middle case: its expected height must lie strictly between full size and the
  // minimum, otherwise it would not test the ratio.
  EXPECT_GT(cas[1].HauteurAttendue, -83);
  EXPECT_LT(cas[1].HauteurAttendue, -10);
}

TEST_F(ImpressionDessinEssai, AFrameIsOneClosedOutlineAndSingleEdgesComeInOrder) {
  const TRect r{10, 20, 110, 220};
  // The top edge is asked for along with the frame, yet one operation is expected: the frame
  // already covers it. The first corner comes again at the end to close the outline.
  TDessinImp::EncadrerRect(FCanvas, r, TypeTraitsCellule{impTraitCadre, impTraitHaut});
  ASSERT_EQ(FCanvas.Enregistrements().size(), 1u);
  const TEnregistrementCanvas& contour = FCanvas.Enregistrements()[0];
  EXPECT_EQ(contour.Operation, TOperationCanvas::Polyline);
  EXPECT_EQ(contour.Points, (std::vector<TPoint>{{10, 20}, {110, 20}, {110, 220}, {10, 220}, {10, 20}}));

  FCanvas.Vider();
  // The edges are asked for in another order than they are drawn in: top, right, bottom, left,
  // clockwise from the top left corner.
  TDessinImp::EncadrerRect(FCanvas, r, TypeTraitsCellule{impTraitGauche, impTraitBas, impTraitDroite, impTraitHaut});
  std::vector<std::pair<TPoint, TPoint>> traits;
  for (const TEnregistrementCanvas& e : FCanvas.Enregistrements()) {
    ASSERT_EQ(e.Operation, TOperationCanvas::LineTo);
    // PenPos is where the pen stood when the line began, and the recorded point is where it ended;
    // together they give the whole segment.
    traits.emplace_back(e.Outils.PenPos, e.Points.at(0));
  }
  EXPECT_EQ(traits,
            (std::vector<std::pair<TPoint, TPoint>>{
                {{10, 20}, {110, 20}}, {{110, 20}, {110, 220}}, {{110, 220}, {10, 220}}, {{10, 220}, {10, 20}}}));
}

TEST_F(ImpressionDessinEssai, AWordWiderThanTheColumnContinuesOnTheNextLinesOrEndsCut) {
  const String mot = MotDeLargeur(2000);
  std::vector<String> lignes;
  EXPECT_TRUE(TDessinImp::DecomposerTexte(FCanvas, mot, 100, u" ", &lignes, true));
  // A word of 2000 pixels in lines of at most 100 needs about twenty of them, so ten is a loose
  // lower bound that does not depend on the exact letter width.
  ASSERT_GT(lignes.size(), 10u);
  String ensemble;
  for (const String& ligne : lignes) {
    EXPECT_LE(FCanvas.TextWidth(ligne), 100);
    ensemble += ligne;
  }
  // Joining the lines gives the word back, so the split loses no character and adds neither hyphen
  // nor mark.
  EXPECT_EQ(ensemble, mot);

  // Without cutting words: one line, one character too wide, that the drawing cuts with the mark.
  lignes.clear();
  TDessinImp::DecomposerTexte(FCanvas, mot, 100, u" ", &lignes, false);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_GT(FCanvas.TextWidth(lignes[0]), 100);
  EXPECT_LE(FCanvas.TextWidth(lignes[0].substr(0, lignes[0].size() - 1)), 100);

  const TRect colonne{0, 0, 100, 1000};
  // The column is 1000 pixels high and could hold more lines, yet the word stays on one, cut with
  // the mark, because the last argument refuses to split words.
  EXPECT_TRUE(
      TDessinImp::EcrireTexteMultiligne(FCanvas, colonne, mot, taLeftJustify, taLeftJustify, 0, u" ", u".", false));
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 1u);
  EXPECT_EQ(textes[0].Texte.back(), u'.');
  EXPECT_LE(FCanvas.TextWidth(textes[0].Texte), 100);
}

TEST_F(ImpressionDessinEssai, WordsWrapAtTheSeparatorsAndEachParagraphStartsALine) {
  std::vector<String> lignes;
  // The column is exactly as wide as the first expected line, so "la" must go to the next one.
  const int largeur = FCanvas.TextWidth(u"Les élèves de");
  // Blanks at both ends of the text are dropped, and the line break starts a new line whatever
  // room is left.
  EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(FCanvas, u"  Les élèves de la classe\r\nsont absents  ",
                                                           largeur, u" ", &lignes, false));
  EXPECT_EQ(lignes, (std::vector<String>{u"Les élèves de", u"la classe", u"sont absents"}));
  // Without a list to receive the lines the call returns false instead of writing through the null
  // pointer.
  EXPECT_FALSE(TDessinImp::DecomposerTexte(FCanvas, u"x", 10, u" ", nullptr, false));
  lignes.clear();
  // An empty text still counts as one paragraph and gives one empty line.
  EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(FCanvas, u"", 100, u" ", &lignes, false));
  EXPECT_EQ(lignes, (std::vector<String>{u""}));
}

TEST_F(ImpressionDessinEssai, TwelveLinesInTenLineHeightsShowTenTheLastRunningOnCut) {
  String texte;
  for (int i = 1; i <= 12; ++i) {
    if (i > 1) texte += u"\r\n";
    // The numbers run from 11 to 22, so the labels have the same number of characters and the
    // tenth line is "Ligne 20".
    texte += u"Ligne " + UTF8ToString(std::to_string(i + 10));
  }
  // The font height plus the spacing of 4 passed below gives 87 pixels a line. The rectangle is
  // 870 + 43 = 913 high: ten whole lines, and the half line left over shows nothing.
  const int hauteurLigne = 83 + 4;
  const TRect r{0, 0, FCanvas.TextWidth(u"Ligne 20"), 10 * hauteurLigne + hauteurLigne / 2};
  EXPECT_TRUE(TDessinImp::EcrireTexteMultiligne(FCanvas, r, texte, taLeftJustify, taLeftJustify, 4, u" ", u".", false));
  const auto textes = Textes();
  ASSERT_EQ(textes.size(), 10u);
  EXPECT_EQ(textes[0].Texte, u"Ligne 11");
  EXPECT_EQ(textes[8].Texte, u"Ligne 19");
  // "Ligne 20 Ligne 21" cut to the width.
  EXPECT_EQ(textes[9].Texte, TDessinImp::CouperTexte(FCanvas, r.Width(), u"Ligne 20 Ligne 21", u"."));
  EXPECT_EQ(textes[9].Texte.back(), u'.');
  for (size_t i = 0; i < textes.size(); ++i) {
    // Each line centred in its own band, from the top.
    const int haut = static_cast<int>(i) * hauteurLigne;
    EXPECT_EQ(textes[i].Points.at(0).Y, (2 * haut + hauteurLigne - FCanvas.TextHeight(u"L")) / 2) << i;
  }
}

TEST_F(ImpressionDessinEssai, ARectangleLowerThanALineDrawsNothing) {
  // At 80 pixels the rectangle is lower than the 83 of the font, so not even the first line is
  // drawn. The second call has the height but only blanks to write, and returns false too.
  EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(FCanvas, TRect{0, 0, 1000, 80}, u"Deux\r\nlignes", taLeftJustify,
                                                 taLeftJustify, 0, u" ", u".", true));
  EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(FCanvas, TRect{0, 0, 1000, 800}, u"   ", taLeftJustify, taLeftJustify,
                                                 0, u" ", u".", true));
  EXPECT_TRUE(FCanvas.Enregistrements().empty());
}

TEST_F(ImpressionDessinEssai, ShrinkingARectangleKeepsItsCentre) {
  // A factor of 0.8 takes 20 pixels off the width and 10 off the height, half on each side: 10 and
  // 5.
  EXPECT_EQ(TDessinImp::ReduireRect(TRect{0, 0, 100, 50}, 0.8), (TRect{10, 5, 90, 45}));
  // 0.5 pixel each side rounds to even: nothing moves.
  EXPECT_EQ(TDessinImp::ReduireRect(TRect{0, 0, 10, 10}, 0.9), (TRect{0, 0, 10, 10}));
  // Shrunk past nothing, the right and bottom edges stop on the left and top ones.
  EXPECT_EQ(TDessinImp::ReduireRect(TRect{0, 0, 10, 10}, -1), (TRect{10, 10, 10, 10}));
}

TEST_F(ImpressionDessinEssai, AFontTakesAResolutionKeepingItsPoints) {
  TFont police;
  police.SetSize(10);
  EXPECT_TRUE(TDessinImp::AdapterResolutionFont(600, police));
  EXPECT_EQ(police.PixelsPerInch(), 600);
  EXPECT_EQ(police.Size(), 10);
  EXPECT_EQ(police.Height(), -83);
  // The second call finds the font already at 600 dpi, so false means that there was nothing to
  // change.
  EXPECT_FALSE(TDessinImp::AdapterResolutionFont(600, police));
}

TEST(ImpressionDessinImage, AGreyPictureTakesTheWeightedSumInItsThreeChannels) {
  TBitmap source;
  source.SetSize(3, 1);
  const TColor couleurs[] = {RGB(200, 100, 50), RGB(10, 20, 30), RGB(255, 0, 128)};
  for (int x = 0; x < 3; ++x) source.Canvas().SetPixels(x, 0, couleurs[x]);
  TBitmap page;
  page.SetSize(3, 1);
  // The rectangle has the size of the picture, so there is no scaling and the pixels can be
  // compared one to one.
  TDessinImp::DessinerImageSurCanvas(page.Canvas(), TRect{0, 0, 3, 1}, &source, true, kCouleurFondParDefaut);
  for (int x = 0; x < 3; ++x) {
    const TColor c = couleurs[x];
    const double somme = 0.3 * GetRValue(c) + 0.59 * GetGValue(c) + 0.11 * GetBValue(c);
    // Halves go to the even number under the default rounding mode: the first colour sums to 60 +
    // 59 + 5.5 = 124.5 and gives 124, where rounding up would give 125. The second gives 3 + 11.8
    // + 3.3 = 18.1, so 18.
    const int gris = static_cast<int>(std::nearbyint(somme));
    EXPECT_EQ(page.Canvas().Pixels(x, 0), RGB(gris, gris, gris)) << x;
  }
  // In colour the pixels come through.
  TDessinImp::DessinerImageSurCanvas(page.Canvas(), TRect{0, 0, 3, 1}, &source, false, clWhite);
  EXPECT_EQ(page.Canvas().Pixels(0, 0), couleurs[0]);
  // A null picture draws nothing: the pixel keeps the colour left by the call before.
  TDessinImp::DessinerImageSurCanvas(page.Canvas(), TRect{0, 0, 3, 1}, nullptr, false, clWhite);
  EXPECT_EQ(page.Canvas().Pixels(0, 0), couleurs[0]);
}

}  // namespace
}  // namespace orv
