/*
 * Checks how text is split into lines, cut with dots, stripped of its access-key marks and placed
 * in a rectangle, then how canvases handle text in paths, turned text and blending with a constant
 * opacity. Expected widths are measured in the font of the layout instead of being written as
 * numbers, so the cases don't depend on exact glyph widths. Positions, clipping and font styles
 * are read back from a recording canvas; where pixels count, the tests draw on a bitmap and
 * examine it.
 */
#include "platform/vcl/MiseEnPageTexte.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/GraphicsQt.h"

namespace orv {
namespace {

// DejaVu Sans at 13 pixels, kept for the whole program.
const TFont& MiseEnPagePolice() {
  // Built at the first call and not deleted, so references to it stay valid until the program
  // ends.
  static const TFont* const police = [] {
    auto* p = new TFont;
    p->SetName(u"DejaVu Sans");
    // A negative height is that of the characters, without the internal leading that a positive
    // one would include.
    p->SetHeight(-13);
    return p;
  }();
  return *police;
}

// Measures the text as it stands: an & counts as a character here, unlike in a layout without
// DT_NOPREFIX.
int MiseEnPageLargeur(StringView ATexte) {
  TCanvasEnregistreur mesure;
  mesure.SetFont(MiseEnPagePolice());
  return mesure.TextWidth(ATexte);
}

std::vector<String> MiseEnPageLignes(StringView ATexte, int ALargeur, unsigned AFormat) {
  std::vector<String> lignes;
  for (const TLigneTexte& l : MiseEnPageTexte(ATexte, ALargeur, AFormat, MiseEnPagePolice()).Lignes)
    lignes.push_back(l.Texte);
  return lignes;
}

// The box of the pixels that are not white (empty when there are none).
TRect MiseEnPageBoiteEncre(const TBitmap& ABitmap) {
  const QImage& image = ImageQt(ABitmap);
  // The box starts inside out, so the first dark pixel sets all four sides. Right and Bottom are
  // exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
  TRect boite{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
        boite.Left = std::min(boite.Left, x);
        boite.Top = std::min(boite.Top, y);
        boite.Right = std::max(boite.Right, x + 1);
        boite.Bottom = std::max(boite.Bottom, y + 1);
      }
  // An untouched Left means that no pixel was found; the inside-out box must not reach the caller.
  return boite.Left == INT32_MAX ? TRect{} : boite;
}

TEST(MiseEnPageTexte, LinesBreakAtLineEndsAndBlanksThatFit) {
  struct Cas {
    const char16_t* Texte;
    int Largeur;
    unsigned Format;
    std::vector<String> Lignes;
  };
  // The exact width of the two words, which shows that a line as wide as the limit still fits.
  const int ab = MiseEnPageLargeur(u"aaa bbb");
  // A break swallows the blanks around it, and a word wider than the limit keeps a line of its
  // own, so zero and negative widths give one word per line. Without DT_WORDBREAK the width breaks
  // nothing. A \r\n is one line end; an empty line between two others is kept, but a line end
  // closing the text adds none. DT_SINGLELINE drops the line ends and wins over DT_WORDBREAK.
  const Cas cas[] = {
      {u"aaa bbb ccc", ab, DT_WORDBREAK, {u"aaa bbb", u"ccc"}},
      {u"aaa bbb ccc", MiseEnPageLargeur(u"aaa") - 1, DT_WORDBREAK, {u"aaa", u"bbb", u"ccc"}},
      {u"aaa bbb ccc", 0, DT_WORDBREAK, {u"aaa", u"bbb", u"ccc"}},
      {u"aaa   bbb ccc", -40, DT_WORDBREAK, {u"aaa", u"bbb", u"ccc"}},
      {u"aaa bbb ccc", 1, 0, {u"aaa bbb ccc"}},
      {u"un\r\ndeux\rtrois\nquatre", 1000, 0, {u"un", u"deux", u"trois", u"quatre"}},
      {u"un\r\n\r\ndeux\n", 1000, 0, {u"un", u"", u"deux"}},
      {u"un\r\ndeux", 1000, DT_SINGLELINE | DT_WORDBREAK, {u"undeux"}},
      {u"aaa bbb\r\nccc ddd", ab, DT_WORDBREAK, {u"aaa bbb", u"ccc ddd"}},
      {u"", 100, DT_WORDBREAK, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::u16string(c.Texte).size());
    EXPECT_EQ(MiseEnPageLignes(c.Texte, c.Largeur, c.Format), c.Lignes);
  }
}

TEST(MiseEnPageTexte, EllipsisEndsWhatDoesNotFit) {
  struct Cas {
    const char16_t* Texte;
    int Largeur;
    unsigned Format;
    std::vector<String> Lignes;
  };
  // One pixel less than three dots leaves room for two. At width 0 the result is still one line,
  // an empty one, not an empty list.
  const int points = MiseEnPageLargeur(u"...");
  const Cas cas[] = {
      // Only what fits of the ellipsis itself.
      {u"Bonjour", points - 1, DT_END_ELLIPSIS, {u".."}},
      {u"Bonjour", 0, DT_END_ELLIPSIS, {u""}},
      // Without an ellipsis flag a lone long word is only cut by the rectangle;
      // with DT_END_ELLIPSIS alone, only the text's last one gets the dots.
      {u"Anticonstitutionnellement fin", MiseEnPageLargeur(u"Antic"), DT_WORDBREAK,
       {u"Anticonstitutionnellement", u"fin"}},
      {u"Anticonstitutionnellement fin", MiseEnPageLargeur(u"Antic"), DT_WORDBREAK | DT_END_ELLIPSIS,
       {u"Anticonstitutionnellement", u"fin"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(MiseEnPageLignes(c.Texte, c.Largeur, c.Format), c.Lignes);

  // Place is a text whose width serves as the limit; it is not the expected result, since the dots
  // need part of that room.
  struct CasCoupe {
    const char16_t* Texte;
    const char16_t* Place;
    unsigned Format;
  };
  const CasCoupe coupes[] = {
      {u"Bonjour tout le monde", u"Bonjour tout", DT_END_ELLIPSIS},
      {u"Anticonstitutionnellement", u"Anticonsti", DT_WORDBREAK | DT_WORD_ELLIPSIS},
      {u"Anticonstitutionnellement", u"Anticonsti", DT_WORDBREAK | DT_END_ELLIPSIS},
  };
  for (const CasCoupe& c : coupes) {
    const int largeur = MiseEnPageLargeur(c.Place);
    const TMiseEnPageTexte mise = MiseEnPageTexte(c.Texte, largeur, c.Format, MiseEnPagePolice());
    ASSERT_EQ(mise.Lignes.size(), 1u);
    const String& ligne = mise.Lignes[0].Texte;
    // Guards the substr calls below: with fewer than three characters, size() - 3 would wrap
    // around and substr would throw. It also demands at least one character before the dots.
    ASSERT_GT(ligne.size(), 3u);
    EXPECT_EQ(ligne.substr(ligne.size() - 3), u"...");
    EXPECT_EQ(String(c.Texte).substr(0, ligne.size() - 3), ligne.substr(0, ligne.size() - 3));
    EXPECT_LE(mise.Lignes[0].Largeur, largeur);
    EXPECT_EQ(mise.Lignes[0].Largeur, MiseEnPageLargeur(ligne));
    // The longest prefix: one character more would not fit.
    const String plus = String(c.Texte).substr(0, ligne.size() - 2) + u"...";
    // A line of 8 characters keeps 5 of the text before its dots; size() - 2 then takes 6, one
    // more than was kept.
    EXPECT_GT(MiseEnPageLargeur(plus), largeur);
  }
}

TEST(MiseEnPageTexte, AccessKeyMarksTakeNoWidth) {
  const TFont& police = MiseEnPagePolice();
  const TMiseEnPageTexte fichier = MiseEnPageTexte(u"&Fichier", 1000, 0, police);
  ASSERT_EQ(fichier.Lignes.size(), 1u);
  EXPECT_EQ(fichier.Lignes[0].Texte, u"Fichier");
  // Souligne is the index of the marked character in the line without its marks, and -1 when the
  // line has none.
  EXPECT_EQ(fichier.Lignes[0].Souligne, 0);
  EXPECT_EQ(fichier.Largeur, MiseEnPageLargeur(u"Fichier"));
  // With DT_NOPREFIX the & is ordinary text and takes its width.
  EXPECT_EQ(MiseEnPageTexte(u"&Fichier", 1000, DT_NOPREFIX, police).Largeur, MiseEnPageLargeur(u"&Fichier"));
  EXPECT_EQ(MiseEnPageLignes(u"A&&B", 1000, 0), std::vector<String>{u"A&B"});
  EXPECT_EQ(MiseEnPageTexte(u"A&&B", 1000, 0, police).Lignes[0].Souligne, -1);
  // A mark with no character after it disappears and underlines nothing.
  EXPECT_EQ(MiseEnPageLignes(u"Fin&", 1000, 0), std::vector<String>{u"Fin"});
  // The mark follows its character onto its line.
  const TMiseEnPageTexte deux = MiseEnPageTexte(u"aaa b&bb", 0, DT_WORDBREAK, police);
  ASSERT_EQ(deux.Lignes.size(), 2u);
  EXPECT_EQ(deux.Lignes[0].Souligne, -1);
  // The index counts from the start of its own line: in "aaa bbb" as a whole the marked letter
  // would be at 5.
  EXPECT_EQ(deux.Lignes[1].Souligne, 1);

  // Drawn: the line, then its key again, underlined.
  TCanvasEnregistreur c;
  c.SetFont(police);
  TRect r{0, 0, 200, 40};
  DrawTextW(c, u"&Fichier", r, DT_LEFT);
  ASSERT_EQ(c.Enregistrements().size(), 2u);
  EXPECT_EQ(c.Enregistrements()[0].Texte, u"Fichier");
  EXPECT_FALSE(c.Enregistrements()[0].Outils.StylePolice.Contient(fsUnderline));
  EXPECT_EQ(c.Enregistrements()[1].Texte, u"F");
  EXPECT_TRUE(c.Enregistrements()[1].Outils.StylePolice.Contient(fsUnderline));
  // The key is drawn over itself at the same point because it is the first letter of the line.
  EXPECT_EQ(c.Enregistrements()[1].Points, c.Enregistrements()[0].Points);
  // The underline is set for the key alone; the caller's font must come back without it.
  EXPECT_FALSE(c.Font().Style().Contient(fsUnderline));
}

TEST(MiseEnPageTexte, MeasuringDrawsNothingAndPlacesTheLines) {
  TCanvasEnregistreur c;
  c.SetFont(MiseEnPagePolice());
  const int ligne = c.TextHeight(u"M");
  // A rectangle of 1 x 1, too small for any of the lines, to show that measuring replaces its
  // right and bottom sides and keeps its top left corner.
  TRect r{10, 20, 11, 21};
  const int hauteur = DrawTextW(c, u"un\r\ndeux\r\ntrois", r, DT_CALCRECT);
  EXPECT_TRUE(c.Enregistrements().empty());
  EXPECT_EQ(hauteur, 3 * ligne);
  const int large = std::max({c.TextWidth(u"un"), c.TextWidth(u"deux"), c.TextWidth(u"trois")});
  EXPECT_EQ(r, (TRect{10, 20, 10 + large, 20 + 3 * ligne}));

  struct Cas {
    unsigned Format;
    TPoint Premier;  // where the first line is written
    int Hauteur;
  };
  const int w = c.TextWidth(u"abc");
  // The returned height runs from the top of the rectangle to the bottom of the text, so it
  // includes the space above. With lines of 16 pixels in the 40 available, DT_VCENTER writes at
  // 100 + 12 and returns 28, while DT_BOTTOM writes at 124 and returns 40.
  const Cas cas[] = {
      {DT_LEFT, {0, 100}, ligne},
      {DT_CENTER, {(60 - w) / 2, 100}, ligne},
      {DT_RIGHT, {60 - w, 100}, ligne},
      {DT_SINGLELINE | DT_VCENTER, {0, 100 + (40 - ligne) / 2}, (40 - ligne) / 2 + ligne},
      {DT_SINGLELINE | DT_BOTTOM, {0, 140 - ligne}, 40},
      {DT_VCENTER, {0, 100}, ligne},  // only with DT_SINGLELINE
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Format);
    c.Vider();
    // Made anew for each case, since DrawTextW can change the rectangle it is given.
    TRect boite{0, 100, 60, 140};
    EXPECT_EQ(DrawTextW(c, u"abc", boite, k.Format), k.Hauteur);
    ASSERT_EQ(c.Enregistrements().size(), 1u);
    EXPECT_EQ(c.Enregistrements()[0].Points, std::vector<TPoint>{k.Premier});
    EXPECT_TRUE(c.Enregistrements()[0].Outils.AvecClip);
    EXPECT_EQ(c.Enregistrements()[0].Outils.Clip, (TRect{0, 100, 60, 140}));
  }
  c.Vider();
  TRect boite{0, 0, 60, 40};
  DrawTextW(c, u"abc", boite, DT_NOCLIP);
  EXPECT_FALSE(c.Enregistrements().at(0).Outils.AvecClip);
  // The clip belongs to the drawing of the text: none is left on the canvas after the calls that
  // used one.
  EXPECT_FALSE(c.Outils().AvecClip);
}

TEST(MiseEnPageTexte, DrawingStaysInTheRectangleUnlessNoClip) {
  for (const bool sansClip : {false, true}) {
    TBitmap bitmap;
    bitmap.SetSize(120, 30);
    bitmap.Canvas().SetFont(MiseEnPagePolice());
    bitmap.Canvas().Font().SetColor(clBlack);
    // With a clear brush the text paints no background, so the box of dark pixels is that of the
    // glyphs.
    bitmap.Canvas().Brush().SetStyle(bsClear);
    TRect r{10, 5, 40, 25};
    DrawTextW(bitmap.Canvas(), u"Bonjour tout le monde", r, sansClip ? DT_NOCLIP : 0u);
    const TRect encre = MiseEnPageBoiteEncre(bitmap);
    // The text starts at the left side with or without clipping; what differs is whether it passes
    // the right side.
    EXPECT_GE(encre.Left, 10);
    if (sansClip)
      EXPECT_GT(encre.Right, 40);
    else
      EXPECT_LE(encre.Right, 40);
  }
}

TEST(MiseEnPageTexte, HugeEmptyAndNegativeInputsLayOut) {
  String long_;
  while (long_.size() < 43679) long_ += u"mot&& ";
  // The loop stops at 43680 characters, 7280 times 6, so this removes the last blank and the text
  // ends with "&&".
  long_.resize(43679);
  // Index 100 is the second & of a pair (100 = 16 x 6 + 4), so a lone mark now stands right before
  // a line end.
  long_[100] = u'\n';
  for (const int largeur : {INT32_MIN, -3, 0, 1, 50, INT32_MAX})
    for (const unsigned format :
         {0u, unsigned{DT_WORDBREAK | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS}, unsigned{DT_SINGLELINE | DT_END_ELLIPSIS}}) {
      const TMiseEnPageTexte mise = MiseEnPageTexte(long_, largeur, format, MiseEnPagePolice());
      EXPECT_FALSE(mise.Lignes.empty());
      EXPECT_TRUE(MiseEnPageTexte(u"", largeur, format, MiseEnPagePolice()).Lignes.empty());
      TCanvasEnregistreur c;
      // Left lies beyond Right, and neither Right - Left nor Bottom - Top fits in an int. What is
      // asked of the result is that Top doesn't end up below Bottom.
      TRect r{INT32_MAX - 5, INT32_MIN, INT32_MIN, INT32_MAX};
      DrawTextW(c, long_, r, format | DT_CALCRECT);
      EXPECT_LE(r.Top, r.Bottom);
    }
}

TEST(TCanvasChemin, TextInAPathGivesItsGlyphOutlines) {
  TBitmap bitmap;
  bitmap.SetSize(40, 30);
  TCanvas& c = bitmap.Canvas();
  c.SetFont(MiseEnPagePolice());
  // No path has been begun yet, so there is none to end.
  EXPECT_FALSE(c.EndPath());
  c.BeginPath();
  c.TextOut(5, 3, u"M");
  EXPECT_TRUE(c.GetPath().empty());  // still open
  EXPECT_FALSE(c.FlattenPath());
  EXPECT_TRUE(c.EndPath());
  EXPECT_EQ(MiseEnPageBoiteEncre(bitmap), TRect{});  // recorded, not drawn
  // Copied before FlattenPath, which replaces the curves of the path with line segments.
  const std::vector<TPointChemin> courbes = c.GetPath();
  ASSERT_TRUE(c.FlattenPath());
  const std::vector<TPointChemin> points = c.GetPath();
  ASSERT_FALSE(points.empty());
  EXPECT_FALSE(courbes.empty());
  const TSize taille = c.TextExtent(u"M");
  // Follows the figures of the path: each must open with a move, go on with lines and end on a
  // point carrying PT_CLOSEFIGURE, after which the next point opens another.
  bool debutFigure = true;
  for (const TPointChemin& p : points) {
    EXPECT_EQ(p.Type & ~PT_CLOSEFIGURE, debutFigure ? PT_MOVETO : PT_LINETO);
    debutFigure = p.Type & PT_CLOSEFIGURE;
    EXPECT_GE(p.Point.X, 5);
    EXPECT_LE(p.Point.X, 5 + taille.cx);
    EXPECT_GE(p.Point.Y, 3);
    EXPECT_LE(p.Point.Y, 3 + taille.cy);
  }
  EXPECT_TRUE(points.back().Type & PT_CLOSEFIGURE);

  c.BeginPath();
  c.TextOut(0, 0, u"  ");
  c.EndPath();
  c.FlattenPath();
  // Blanks have a width but no outline. The empty result also shows that BeginPath dropped the
  // earlier path.
  EXPECT_TRUE(c.GetPath().empty());
}

TEST(TCanvasChemin, TurnedTextKeepsItsUnturnedExtent) {
  TBitmap bitmap;
  bitmap.SetSize(80, 80);
  TCanvas& c = bitmap.Canvas();
  c.SetFont(MiseEnPagePolice());
  c.Font().SetColor(clBlack);
  c.Brush().SetStyle(bsClear);
  const TSize droit = c.TextExtent(u"Orvalis");
  // In tenths of a degree, counterclockwise when positive: -900 is a quarter turn clockwise, so
  // the text reads downwards.
  c.Font().SetOrientation(-900);
  EXPECT_EQ(c.TextExtent(u"Orvalis"), droit);
  c.TextOut(40, 5, u"Orvalis");
  const TRect encre = MiseEnPageBoiteEncre(bitmap);
  EXPECT_GT(encre.Bottom - encre.Top, encre.Right - encre.Left);

  // The lines of DrawTextW turn about the rectangle's corner: reading down,
  // the next line is to the left.
  TCanvasEnregistreur e;
  e.SetFont(c.Font());
  TRect r{40, 5, 200, 200};
  DrawTextW(e, u"un\ndeux", r, DT_NOCLIP);
  ASSERT_EQ(e.Enregistrements().size(), 2u);
  EXPECT_EQ(e.Enregistrements()[0].Points, (std::vector<TPoint>{TPoint{40, 5}}));
  // With lines of 16 pixels the second one starts at (24, 5): the step that would go down goes
  // left instead.
  EXPECT_EQ(e.Enregistrements()[1].Points, (std::vector<TPoint>{TPoint{40 - e.TextHeight(u"M"), 5}}));
}

TEST(AlphaBlend, BlendsAConstantOpacity) {
  TBitmap rouge;
  rouge.SetSize(2, 2);
  rouge.Canvas().Brush().SetColor(clRed);
  rouge.Canvas().FillRect(TRect{0, 0, 2, 2});
  struct Cas {
    uint8_t Opacite;
    TColor Attendu;
  };
  // Red over white at 80: green and blue keep 255 x (255 - 80) / 255 = 175 and red stays 255.
  // Opacity 0 leaves the background, 255 replaces it.
  for (const Cas& k : {Cas{80, RGB(255, 175, 175)}, Cas{0, clWhite}, Cas{255, RGB(255, 0, 0)}}) {
    TBitmap fond;
    fond.SetSize(6, 6);
    // Stretched from 2 x 2 to 4 x 4, one pixel in from the corner.
    EXPECT_TRUE(AlphaBlend(fond.Canvas(), 1, 1, 4, 4, rouge, 0, 0, 2, 2, k.Opacite));
    // The target covers 1 to 4 both ways, so (1, 1) and (4, 4) are its extreme corners, and (0, 0)
    // and (5, 5) lie just outside.
    EXPECT_EQ(fond.Canvas().Pixels(1, 1), k.Attendu);
    EXPECT_EQ(fond.Canvas().Pixels(4, 4), k.Attendu);
    EXPECT_EQ(fond.Canvas().Pixels(0, 0), clWhite);
    EXPECT_EQ(fond.Canvas().Pixels(5, 5), clWhite);
  }
  TBitmap fond;
  fond.SetSize(6, 6);
  // Starting at 1 with a size of 2, the source rectangle would end at 3 in a bitmap of 2. The call
  // fails and draws nothing, which leaves this background white for the replay below.
  EXPECT_FALSE(AlphaBlend(fond.Canvas(), 0, 0, 4, 4, rouge, 1, 1, 2, 2, 80));  // leaves the source
  EXPECT_EQ(fond.Canvas().Pixels(1, 1), clWhite);

  // Recorded and replayed alike.
  TCanvasEnregistreur e;
  AlphaBlend(e, 1, 1, 4, 4, rouge, 0, 0, 2, 2, 80);
  ASSERT_EQ(e.Enregistrements().size(), 1u);
  RejouerEnregistrements(e.Enregistrements(), fond.Canvas());
  EXPECT_EQ(fond.Canvas().Pixels(2, 2), RGB(255, 175, 175));
}

}  // namespace
}  // namespace orv
