/*
 * Tests the canvas in its three forms: painting on a bitmap, recording calls, and recording into a
 * metafile that is replayed. Small shapes are compared with character maps of the expected pixels,
 * while text is compared with what Qt measures or draws for the same font. The recorder tests look
 * at the stored calls and the tools that went with them. The last part sends one common drawing
 * through a bitmap, a metafile and a recorder, and expects the same pixels or the same calls from
 * each.
 */
#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/CanvasQt.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MetriquesPoliceQt.h"
#include "platform/vcl/essais/Reference.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// A white 32-bit bitmap whose canvas has a black one-pixel pen and a grey brush.
struct CanvasFeuille {
  explicit CanvasFeuille(int ALargeur = 12, int AHauteur = 12) {
    Bitmap.SetSize(ALargeur, AHauteur);
    Bitmap.Canvas().Pen().SetColor(clBlack);
    Bitmap.Canvas().Brush().SetColor(clGray);
  }
  TCanvas& Canvas() { return Bitmap.Canvas(); }
  // One character a pixel: '#' black, 'o' grey, '.' white, '?' any other.
  std::vector<std::string> Carte() const {
    std::vector<std::string> lignes;
    const QImage& image = ImageQt(Bitmap);
    for (int y = 0; y < image.height(); ++y) {
      std::string ligne;
      for (int x = 0; x < image.width(); ++x) {
        // The top byte is masked off, so the map depends on the colour alone and not on the alpha
        // value.
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        ligne += p == 0 ? '#' : p == 0x808080 ? 'o' : p == 0xFFFFFF ? '.' : '?';
      }
      lignes.push_back(ligne);
    }
    return lignes;
  }
  TBitmap Bitmap;
};

// Fills the list up to ATotal with blank rows, so a case writes its rows only down to the last
// painted one. The blank rows are 12 wide, which matches the default sheet; an empty list stands
// for a sheet left untouched.
std::vector<std::string> CanvasLignes(std::initializer_list<const char*> ALignes, size_t ATotal = 12) {
  std::vector<std::string> lignes(ALignes.begin(), ALignes.end());
  while (lignes.size() < ATotal) lignes.emplace_back(12, '.');
  return lignes;
}

TEST(TCanvasQt, PrimitivesKeepTheOriginalEdgeRules) {
  struct Cas {
    const char* Nom;
    std::function<void(TCanvas&)> Dessin;
    std::vector<std::string> Attendu;
  };
  // The polygon case captures this array by reference, so it must live as long as the table that
  // holds the lambdas.
  const TPoint triangle[] = {{0, 0}, {3, 3}, {0, 6}};
  const Cas cas[] = {
      {"Rectangle", [](TCanvas& AC) { AC.Rectangle(0, 0, 10, 10); },
       CanvasLignes({"##########..", "#oooooooo#..", "#oooooooo#..", "#oooooooo#..", "#oooooooo#..", "#oooooooo#..",
                     "#oooooooo#..", "#oooooooo#..", "#oooooooo#..", "##########.."})},
      {"FillRect", [](TCanvas& AC) { AC.FillRect(Rect(2, 2, 5, 5)); },
       CanvasLignes({"............", "............", "..ooo.......", "..ooo.......", "..ooo......."})},
      {"FrameRect in the brush colour", [](TCanvas& AC) { AC.FrameRect(Rect(1, 1, 4, 4)); },
       CanvasLignes({"............", ".ooo........", ".o.o........", ".ooo........"})},
      {"LineTo leaves out its end",
       [](TCanvas& AC) {
         AC.MoveTo(0, 0);
         AC.LineTo(5, 0);
         // The diagonal paints (0, 2), (1, 3) and (2, 4) and stops before (3, 5).
         AC.MoveTo(0, 2);
         AC.LineTo(3, 5);
       },
       CanvasLignes({"#####.......", "............", "#...........", ".#..........", "..#........."})},
      {"Polyline leaves out its last point",
       [](TCanvas& AC) {
         // The corner (3, 1) is painted because the second segment starts there; only the final
         // point (3, 3) stays blank.
         const TPoint points[] = {{0, 1}, {3, 1}, {3, 3}};
         AC.Polyline(points);
       },
       CanvasLignes({"............", "####........", "...#........"})},
      {"Polygon filled and outlined", [&](TCanvas& AC) { AC.Polygon(triangle); },
       CanvasLignes({"#...........", "##..........", "#o#.........", "#oo#........", "#o#.........", "##..........",
                     "#..........."})},
      {"Rectangle without pen is one pixel smaller",
       [](TCanvas& AC) {
         // With a pen this rectangle would cover 4 by 3 pixels. Without one the fill loses a
         // column and a row, leaving x 0 to 2 and y 0 to 1.
         AC.Pen().SetStyle(psClear);
         AC.Rectangle(0, 0, 4, 3);
       },
       CanvasLignes({"ooo.........", "ooo........."})},
      {"Wide pen centred on the outline",
       [](TCanvas& AC) {
         // The outline runs through pixels 0 and 9, and a pen of 3 reaches one pixel to each side.
         // It covers -1 to 1 and 8 to 10, so the sheet's edge cuts off one pixel at the left and
         // top while 11 columns and rows are painted.
         AC.Pen().SetWidth(3);
         AC.Rectangle(0, 0, 10, 10);
       },
       CanvasLignes({"###########.", "###########.", "##oooooo###.", "##oooooo###.", "##oooooo###.", "##oooooo###.",
                     "##oooooo###.", "##oooooo###.", "###########.", "###########.", "###########."})},
      {"psInsideFrame keeps a wide pen inside",
       [](TCanvas& AC) {
         AC.Pen().SetWidth(3);
         // The same pen now stays within the rectangle: it covers 0 to 2 and 7 to 9, leaving 3 to
         // 6 for the fill.
         AC.Pen().SetStyle(psInsideFrame);
         AC.Rectangle(0, 0, 10, 10);
       },
       CanvasLignes({"##########..", "##########..", "##########..", "###oooo###..", "###oooo###..", "###oooo###..",
                     "###oooo###..", "##########..", "##########..", "##########.."})},
      {"Empty and inverted rectangles draw nothing",
       [](TCanvas& AC) {
         // Zero width, zero height and swapped edges are all tried; swapped edges are not put back
         // in order but count as empty.
         AC.Rectangle(5, 5, 5, 9);
         AC.Rectangle(9, 9, 2, 2);
         AC.FillRect(Rect(4, 4, 2, 8));
         AC.FrameRect(Rect(0, 3, 6, 3));
         AC.Ellipse(8, 8, 1, 1);
         AC.Pie(Rect(6, 6, 1, 1), {0, 0}, {1, 1});
         AC.TextRect(Rect(6, 6, 1, 1), 0, 0, u"x");
       },
       CanvasLignes({})},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new sheet for each case, so pen and brush changes do not carry over to the next one.
    CanvasFeuille feuille;
    c.Dessin(feuille.Canvas());
    EXPECT_EQ(feuille.Carte(), c.Attendu);
  }
}

TEST(TCanvasQt, EllipseIsSymmetricInsideItsExclusiveEdges) {
  CanvasFeuille feuille;
  // The right and bottom edges are exclusive: the shape takes pixels 0 to 8, the mirror of x is 8
  // - x, and row 9 and column 9 must stay white.
  feuille.Canvas().Ellipse(0, 0, 9, 9);
  const std::vector<std::string> carte = feuille.Carte();
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(carte[y][x], carte[y][8 - x]) << x << "," << y;
      EXPECT_EQ(carte[y][x], carte[8 - y][x]) << x << "," << y;
    }
  EXPECT_EQ(carte[4][0], '#');
  EXPECT_EQ(carte[4][8], '#');
  EXPECT_EQ(carte[4][4], 'o');
  EXPECT_EQ(carte[9], std::string(12, '.'));
  for (const std::string& ligne : carte) EXPECT_EQ(ligne[9], '.');
}

TEST(TCanvasQt, RoundRectCornersAreMirrorsOfOneAnother) {
  // The shapes drawn 4 pixels in from the sheet's corner, so that a wide pen's overflow is seen.
  const struct {
    TRect Rect;
    int X3, Y3;
  } formes[] = {{{96, 4, 140, 30}, 10, 10}, {{4, 4, 24, 20}, 5, 5}, {{4, 4, 45, 27}, 40, 40}};
  // The three shapes vary the corners: in the last one a 40 by 40 corner is taller than the shape,
  // which is 41 by 23, so the corners have to be fitted to it.
  for (const auto& f : formes) {
    for (int largeur : {1, 3}) {
      SCOPED_TRACE(testing::Message() << f.Rect.Left << "," << f.Rect.Top << " pen " << largeur);
      CanvasFeuille feuille(150, 40);
      feuille.Canvas().Pen().SetWidth(largeur);
      feuille.Canvas().RoundRect(f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom, f.X3, f.Y3);
      const std::vector<std::string> carte = feuille.Carte();
      int contour = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 150; ++x) {
          const char c = carte[y][x];
          if (c == '.') continue;
          contour += c == '#';
          // Mirrored inside left..right-1 by top..bottom-1.
          const int xMiroir = f.Rect.Left + f.Rect.Right - 1 - x;
          // With a top of 4 and a bottom of 30, row 4 mirrors to row 29. Row 3, reached only by
          // the overflow of the wide pen, mirrors to row 30, so the overflow is held to the same
          // symmetry.
          const int yMiroir = f.Rect.Top + f.Rect.Bottom - 1 - y;
          // An assertion that stops the test, because the mirrored positions index the map just
          // below.
          ASSERT_TRUE(xMiroir >= 0 && xMiroir < 150 && yMiroir >= 0 && yMiroir < 40) << x << "," << y;
          EXPECT_EQ(carte[y][xMiroir], c) << x << "," << y;
          EXPECT_EQ(carte[yMiroir][x], c) << x << "," << y;
        }
      // The outline runs along the four sides and the fill is inside it.
      const int milieuX = (f.Rect.Left + f.Rect.Right) / 2;
      const int milieuY = (f.Rect.Top + f.Rect.Bottom) / 2;
      EXPECT_EQ(carte[f.Rect.Top][milieuX], '#');
      EXPECT_EQ(carte[f.Rect.Bottom - 1][milieuX], '#');
      EXPECT_EQ(carte[milieuY][f.Rect.Left], '#');
      EXPECT_EQ(carte[milieuY][f.Rect.Right - 1], '#');
      EXPECT_EQ(carte[milieuY][milieuX], 'o');
      EXPECT_GT(contour, 0);
    }
  }

  // A dotted pen runs along the same outline, with gaps.
  CanvasFeuille pointille(30, 20);
  pointille.Canvas().Pen().SetStyle(psDot);
  pointille.Canvas().Brush().SetStyle(bsClear);
  pointille.Canvas().RoundRect(0, 0, 30, 20, 10, 10);
  CanvasFeuille plein(30, 20);
  plein.Canvas().Brush().SetStyle(bsClear);
  plein.Canvas().RoundRect(0, 0, 30, 20, 10, 10);
  // The solid outline serves as the model: each dot must fall on it, and the outline pixels
  // without a dot are counted as gaps. Requiring more than 20 of both rules out a pen that draws
  // almost nothing as well as one that draws a solid line.
  const std::vector<std::string> points = pointille.Carte(), trait = plein.Carte();
  int peints = 0, manques = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      if (points[y][x] == '#') {
        ++peints;
        EXPECT_EQ(trait[y][x], '#') << x << "," << y;
      }
      manques += trait[y][x] == '#' && points[y][x] != '#';
    }
  EXPECT_GT(peints, 20);
  EXPECT_GT(manques, 20);
}

TEST(TCanvasQt, PieAndArcTurnInTheArcDirection) {
  // From the ray through the right edge to the ray through the top edge: a
  // quarter counter-clockwise, three quarters clockwise.
  const TRect cercle = Rect(0, 0, 21, 21);
  // Seen from the centre (10, 10), these points lie due right and due up. They only give the
  // directions of the two rays, and the arc direction decides which part between them is drawn.
  const TPoint droite{20, 10}, haut{10, 0};
  for (bool pie : {true, false}) {
    SCOPED_TRACE(pie ? "Pie" : "Arc");
    CanvasFeuille direct(22, 22), horaire(22, 22);
    for (CanvasFeuille* f : {&direct, &horaire}) {
      f->Canvas().SetArcDirection(f == &direct ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE);
      if (pie)
        f->Canvas().Pie(cercle, droite, haut);
      else
        f->Canvas().Arc(cercle, droite, haut);
    }
    const auto peint = [](const CanvasFeuille& AF, int AX, int AY) { return AF.Carte()[AY][AX] != '.'; };
    if (pie) {
      // (15, 5) lies in the upper right quarter and (5, 15) in the lower left one, so each
      // direction must paint exactly one of the two.
      EXPECT_TRUE(peint(direct, 15, 5));
      EXPECT_FALSE(peint(direct, 5, 15));
      EXPECT_FALSE(peint(horaire, 15, 5));
      EXPECT_TRUE(peint(horaire, 5, 15));
    } else {
      // Points of the circle in the upper right and lower left quarters.
      EXPECT_TRUE(peint(direct, 17, 3) || peint(direct, 17, 2) || peint(direct, 18, 3));
      // A circle of radius 10 around (10, 10) crosses the diagonal about 7 pixels from the centre
      // on each axis, near (17, 3) and (3, 17). Three neighbouring pixels are tried so that
      // rounding does not decide the result.
      EXPECT_FALSE(peint(direct, 3, 17) || peint(direct, 2, 17) || peint(direct, 3, 18));
      EXPECT_FALSE(peint(horaire, 17, 3) || peint(horaire, 17, 2) || peint(horaire, 18, 3));
      EXPECT_TRUE(peint(horaire, 3, 17) || peint(horaire, 2, 17) || peint(horaire, 3, 18));
    }
  }
}

// The box of the pixels that are not white, as a rectangle with exclusive edges.
TRect CanvasBoitePeinte(const TBitmap& ABitmap, QRgb AFond = 0xFFFFFF) {
  const QImage& image = ImageQt(ABitmap);
  // Starts inside out, so the first painted pixel sets all four edges: a single pixel at (2, 2)
  // gives 2, 2, 3, 3. If nothing is painted the box comes back inside out, which equals no real
  // rectangle.
  TRect boite{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != AFond)
        boite = TRect{std::min(boite.Left, x), std::min(boite.Top, y), std::max(boite.Right, x + 1),
                      std::max(boite.Bottom, y + 1)};
  return boite;
}

TEST(TCanvasQt, TextBackgroundFollowsTheMode) {
  CanvasFeuille opaque(120, 40);
  opaque.Canvas().Brush().SetColor(clYellow);
  opaque.Canvas().Font().SetName(u"Arial");
  opaque.Canvas().Font().SetSize(12);
  const TSize taille = opaque.Canvas().TextExtent(u"Orvalis");
  ASSERT_GT(taille.cx, 0);
  ASSERT_GT(taille.cy, 0);
  opaque.Canvas().TextOut(7, 5, u"Orvalis");
  // In opaque mode the brush fills the whole text cell, so the painted box is the measured extent
  // moved to (7, 5), even where the letters leave the cell empty.
  EXPECT_EQ(CanvasBoitePeinte(opaque.Bitmap), Rect(7, 5, 7 + taille.cx, 5 + taille.cy));
  EXPECT_EQ(opaque.Canvas().Pixels(7, 5), clYellow);
  EXPECT_EQ(opaque.Canvas().Pixels(6 + taille.cx, 4 + taille.cy), clYellow);

  CanvasFeuille transparent(120, 40);
  transparent.Canvas().Brush().SetColor(clYellow);
  transparent.Canvas().Font().SetName(u"Arial");
  transparent.Canvas().Font().SetSize(12);
  // SetBkMode returns the mode it replaces, which also shows that a new canvas starts opaque.
  EXPECT_EQ(transparent.Canvas().SetBkMode(TRANSPARENT), OPAQUE);
  transparent.Canvas().TextOut(7, 5, u"Orvalis");
  const TRect encre = CanvasBoitePeinte(transparent.Bitmap);
  EXPECT_GE(encre.Left, 7);
  // Above and below, the comparison is strict: the ink of this word must stay clear of the cell's
  // first and last rows. At the sides it may touch the edge.
  EXPECT_GT(encre.Top, 5);
  EXPECT_LE(encre.Right, 7 + taille.cx);
  EXPECT_LT(encre.Bottom, 5 + taille.cy);
  EXPECT_EQ(transparent.Canvas().Pixels(7, 5), clWhite);
  // Grey levels at the glyphs' edges: anti-aliased, and never coloured.
  const QImage& image = ImageQt(transparent.Bitmap);
  bool gris = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // Subpixel rendering would tint the edges of the glyphs and make red and blue differ.
      EXPECT_EQ(qRed(p), qBlue(p));
      gris = gris || (qRed(p) > 0 && qRed(p) < 255);
    }
  EXPECT_TRUE(gris);

  CanvasFeuille clair(120, 40);
  // The background mode is still opaque here: a clear brush is enough to leave the paper showing
  // behind the text.
  clair.Canvas().Brush().SetStyle(bsClear);
  clair.Canvas().TextOut(7, 5, u"Orvalis");
  EXPECT_EQ(clair.Canvas().Pixels(7, 5), clWhite);
}

TEST(TCanvasQt, TextAlignmentPlacesTheCell) {
  TFont police;
  police.SetName(u"Arial");
  police.SetSize(12);
  const QFontMetrics mesures(PoliceQt(police));
  const int cx = mesures.horizontalAdvance("Orvalis");
  const int cy = mesures.ascent() + mesures.descent();
  const int ascent = mesures.ascent();
  struct Cas {
    unsigned Alignement;
    int Orientation;
    TRect Boite;
  };
  const int x = 60, y = 50;
  // Each expected box is worked out from the reference point (60, 50). When centred, the left edge
  // is x - cx / 2 and the right edge adds the full width, so an odd width loses nothing: 51 would
  // give 35 to 86. An orientation of 900 tenths of a degree turns the text a quarter
  // counter-clockwise, so its width runs up from y and its height to the right of x.
  for (const Cas& c : {Cas{TA_LEFT | TA_TOP, 0, Rect(x, y, x + cx, y + cy)},
                       Cas{TA_RIGHT | TA_BOTTOM, 0, Rect(x - cx, y - cy, x, y)},
                       Cas{TA_CENTER | TA_BASELINE, 0, Rect(x - cx / 2, y - ascent, x - cx / 2 + cx, y - ascent + cy)},
                       Cas{TA_LEFT | TA_TOP, 900, Rect(x, y - cx, x + cy, y)}}) {
    SCOPED_TRACE(testing::Message() << c.Alignement << " " << c.Orientation);
    CanvasFeuille feuille(120, 100);
    feuille.Canvas().Font().Assign(police);
    feuille.Canvas().Font().SetOrientation(c.Orientation);
    // The yellow background fills the cell, which makes the painted box the cell itself and not
    // merely the ink.
    feuille.Canvas().Brush().SetColor(clYellow);
    feuille.Canvas().SetTextAlign(c.Alignement);
    feuille.Canvas().TextOut(x, y, u"Orvalis");
    EXPECT_EQ(CanvasBoitePeinte(feuille.Bitmap), c.Boite);
  }
}

// A run of one character is drawn from its glyph, without shaping: pixel for pixel what the toolkit
// draws when it shapes the same text in the same font (faces, sizes, styles, colours, alignments,
// and the characters that still go through shaping: another script, a glyph the face lacks).
TEST(TCanvasQt, OneCharacterRunsDrawAsTheShapedText) {
  struct Cas {
    const char16_t* Nom;
    int Hauteur;
    TFontStyles Style;
    TColor Couleur;
    unsigned Alignement;
    char16_t Caractere;
  };
  const TFontStyles gras{fsBold};
  const TFontStyles souligne{fsUnderline};
  for (const Cas& c :
       {Cas{u"Arial", -12, {}, clBlack, TA_LEFT | TA_TOP, u'A'}, Cas{u"Arial", -9, {}, clBlack, TA_LEFT | TA_TOP, u'g'},
        Cas{u"Tahoma", 16, gras, clRed, TA_RIGHT | TA_BOTTOM, u'1'},
        Cas{u"Calibri", -40, {}, clNavy, TA_CENTER | TA_BASELINE, u'W'},
        Cas{u"Arial", -70, {}, clBlack, TA_LEFT | TA_TOP, u'M'},
        Cas{u"Arial", -12, souligne, clBlack, TA_LEFT | TA_TOP, u'x'},
        Cas{u"Arial", -14, {}, clBlack, TA_LEFT | TA_TOP, u'\u0416'},
        Cas{u"Arial", -14, {}, clBlack, TA_LEFT | TA_TOP, u'\uE0F1'}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Caractere) << " " << c.Hauteur);
    CanvasFeuille feuille(100, 100);
    TFont& police = feuille.Canvas().Font();
    police.SetName(c.Nom);
    police.SetHeight(c.Hauteur);
    police.SetStyle(c.Style);
    police.SetColor(c.Couleur);
    feuille.Canvas().Brush().SetStyle(bsClear);
    feuille.Canvas().SetTextAlign(c.Alignement);
    // Copied before the text is drawn, so Qt's version starts from the same blank sheet.
    QImage attendue = ImageQt(feuille.Bitmap).copy();
    const String texte(1, c.Caractere);
    feuille.Canvas().TextOut(50, 50, texte);

    const QFont& qpolice = PoliceTexteRetenue(police);
    const QFontMetrics mesures(qpolice);
    const int largeur = mesures.horizontalAdvance(VueQString(texte));
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The whole field
    // is therefore masked and compared; testing single bits would take centred text for
    // right-aligned text.
    const int dx = (c.Alignement & TA_CENTER) == TA_RIGHT    ? -largeur
                   : (c.Alignement & TA_CENTER) == TA_CENTER ? -largeur / 2
                                                             : 0;
    const int dy = (c.Alignement & TA_BASELINE) == TA_BOTTOM     ? -(mesures.ascent() + mesures.descent())
                   : (c.Alignement & TA_BASELINE) == TA_BASELINE ? -mesures.ascent()
                                                                 : 0;
    {
      // The block ends the painter before its image is compared.
      QPainter peintre(&attendue);
      peintre.setFont(qpolice);
      peintre.setPen(CouleurQt(c.Couleur));
      // drawText expects the baseline, whereas the offsets above give the top of the cell, hence
      // the added ascent.
      peintre.drawText(QPoint(50 + dx, 50 + dy + mesures.ascent()), VueQString(texte));
    }
    const QImage& obtenue = ImageQt(feuille.Bitmap);
    // Two blank sheets would also be equal, so first make sure that something was drawn.
    EXPECT_NE(obtenue, ImageQt(CanvasFeuille(100, 100).Bitmap));
    EXPECT_EQ(obtenue, attendue);
  }
}

// Widths summed from the characters' own advances where the face allows it are the toolkit's
// shaped widths, for every prefix with or without a cut mark: faces whose ligatures narrow "fi",
// "ffi" or "tti" and whose contextual rules change letters, marks, tabs, invisible and
// right-to-left characters.
TEST(TCanvasQt, TextWidthsAreTheShapedWidthsWhereverTheFaceTiesCharacters) {
  const String textes[] = {u"office affine fflux attitude",
                           u"Établissement l’été — 12,5 € « cours » (B12)",
                           u"AVAVA To Ty LTA",
                           u"e\u0301te\u0301 caf\u00E9",
                           u"a\tb c\u00ADd e\u200Bf",
                           u"1\u20442 \uFB01n",
                           u"abc \u05D0\u05D1 12"};
  // Measuring needs no pixels, so a recording canvas is enough.
  TCanvasEnregistreur canvas(600);
  std::vector<int> prefixes;
  for (StringView face : {u"DejaVu Sans", u"DejaVu Serif", u"Carlito", u"Liberation Sans"}) {
    for (int hauteur : {-13, -83}) {
      canvas.Font().SetName(face);
      canvas.Font().SetHeight(hauteur);
      const QFontMetrics mesures(PoliceQt(canvas.Font()));
      for (const String& texte : textes) {
        for (StringView marque : {StringView(), StringView(u"."), StringView(u"…")}) {
          // The result tells whether the widths could be summed for this face and text; prefixes
          // is read only when it is true. Entry n is the width of the first n characters followed
          // by the mark, so entry 0 is the mark alone and there is one entry more than there are
          // characters.
          const bool sommees = canvas.LargeursPrefixesSuivies(texte, marque, prefixes);
          for (size_t n = 0; n <= texte.size(); ++n) {
            // Prefixes are cut at each char16_t, even between a letter and its combining accent,
            // and must still measure as Qt measures that same fragment.
            const String mesure = texte.substr(0, n) + String(marque);
            const int attendue = mesures.horizontalAdvance(VueQString(mesure));
            // TextWidth must agree with Qt in both cases, whether or not the prefixes could be
            // summed.
            EXPECT_EQ(canvas.TextWidth(mesure), attendue) << UTF8Encode(face) << " " << UTF8Encode(mesure);
            if (sommees) EXPECT_EQ(prefixes[n], attendue) << UTF8Encode(face) << " " << UTF8Encode(mesure);
          }
        }
      }
    }
  }
  // The faces are read: a plain text is summed, a tied pair is not.
  canvas.Font().SetName(u"DejaVu Serif");
  // Without these two lines the loop above would pass even if summing were refused every time, or
  // it would not show that a face with ligatures is recognised.
  EXPECT_TRUE(canvas.LargeursPrefixesSuivies(u"Texte court, 12 €", u".", prefixes));
  EXPECT_FALSE(canvas.LargeursPrefixesSuivies(u"office", u".", prefixes));
}

// A text whose ink a clip cannot reach is drawn without it, and one wholly outside it not at
// all: the pixels are those of the toolkit drawing the text through that clip, whatever the face,
// style and size, with the clip's edges on the ink, a pixel inside or outside it.
TEST(TCanvasQt, ClipAroundATextGivesTheClippedPixels) {
  struct Police {
    const char16_t* Nom;
    int Hauteur;
    TFontStyles Style;
  };
  const TFontStyles gras{fsBold};
  const TFontStyles italique{fsItalic};
  const String textes[] = {u"Jeudi gym été", u"fjord «ÉÂ» 12,5 €", u"Wy/|\\Tj", u"W"};
  for (const Police& p :
       {Police{u"DejaVu Sans", -13, {}}, Police{u"DejaVu Serif", -15, italique}, Police{u"Carlito", -14, gras},
        Police{u"Liberation Sans", -11, {}}, Police{u"DejaVu Sans", -29, italique}}) {
    for (const String& texte : textes) {
      // A sheet of one pixel, used only to measure the cell before the real sheet is sized from
      // it.
      CanvasFeuille mesure(1, 1);
      mesure.Canvas().Font().SetName(p.Nom);
      mesure.Canvas().Font().SetHeight(p.Hauteur);
      mesure.Canvas().Font().SetStyle(p.Style);
      const TSize cellule = mesure.Canvas().TextExtent(texte);
      // Clips from the cell grown by 3 pixels to the cell shrunk by 3, each side alone, and a clip
      // beside the text.
      std::vector<TRect> clips;
      // Moves one side at a time: d = 3 puts the left edge at -3, outside the cell, and d = -3
      // puts it at 3, inside. Seven steps on four sides and the clip beside the text make 29 clips
      // for each text and font.
      for (int d = -3; d <= 3; ++d) {
        clips.push_back(Rect(-d, 0, cellule.cx, cellule.cy));
        clips.push_back(Rect(0, -d, cellule.cx, cellule.cy));
        clips.push_back(Rect(0, 0, cellule.cx + d, cellule.cy));
        clips.push_back(Rect(0, 0, cellule.cx, cellule.cy + d));
      }
      clips.push_back(Rect(cellule.cx + 4, 0, cellule.cx + 20, cellule.cy));
      for (const TRect& c : clips) {
        SCOPED_TRACE(testing::Message() << UTF8Encode(p.Nom) << " " << UTF8Encode(texte) << " " << c.Left << ","
                                        << c.Top << "," << c.Right << "," << c.Bottom);
        // The margin around the cell leaves room for clips larger than the cell and for ink that
        // leans out of it, as italics can.
        constexpr int kX = 20, kY = 10;
        CanvasFeuille feuille(cellule.cx + 60, cellule.cy + 20);
        TCanvas& canvas = feuille.Canvas();
        canvas.Font().SetName(p.Nom);
        canvas.Font().SetHeight(p.Hauteur);
        canvas.Font().SetStyle(p.Style);
        canvas.Font().SetColor(clBlack);
        canvas.Brush().SetStyle(bsClear);
        QImage attendue = ImageQt(feuille.Bitmap).copy();
        canvas.IntersectClipRect(kX + c.Left, kY + c.Top, kX + c.Right, kY + c.Bottom);
        canvas.TextOut(kX, kY, texte);
        {
          const QFont& qpolice = PoliceTexteRetenue(canvas.Font());
          QPainter peintre(&attendue);
          // QRect takes a width and a height, while IntersectClipRect takes exclusive right and
          // bottom edges.
          peintre.setClipRect(QRect(kX + c.Left, kY + c.Top, c.Right - c.Left, c.Bottom - c.Top));
          peintre.setFont(qpolice);
          peintre.setPen(Qt::black);
          peintre.drawText(QPoint(kX, kY + QFontMetrics(qpolice).ascent()), VueQString(texte));
        }
        EXPECT_EQ(ImageQt(feuille.Bitmap), attendue);
      }
    }
  }
}

TEST(TCanvasQt, TextRectLeavesNothingOutsideItsRectangle) {
  for (TBrushStyle style : {bsSolid, bsClear}) {
    SCOPED_TRACE(style);
    CanvasFeuille feuille(80, 30);
    feuille.Canvas().Brush().SetStyle(style);
    feuille.Canvas().Font().SetSize(14);
    // The text starts at (2, 0), left of and above the rectangle, and must be cut at its edges.
    feuille.Canvas().TextRect(Rect(10, 5, 30, 15), 2, 0, u"Orvalis Orvalis");
    const TRect boite = CanvasBoitePeinte(feuille.Bitmap);
    EXPECT_GE(boite.Left, 10);
    EXPECT_GE(boite.Top, 5);
    EXPECT_LE(boite.Right, 30);
    EXPECT_LE(boite.Bottom, 15);
    if (style == bsSolid) {
      // With a solid brush the background fills the whole rectangle, not only the part behind the
      // text.
      EXPECT_EQ(boite, Rect(10, 5, 30, 15));
    }
  }
}

TEST(TCanvasQt, ClipPixelsAndCopyRect) {
  CanvasFeuille feuille;
  TCanvas& c = feuille.Canvas();
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 12, 12));
  c.IntersectClipRect(2, 2, 20, 6);
  // Clips narrow one another: the first leaves 2, 2, 12, 6 on this 12 by 12 sheet, and the second
  // cuts the right edge to 5.
  c.IntersectClipRect(-5, 0, 5, 20);
  EXPECT_EQ(c.ClipRect(), Rect(2, 2, 5, 6));
  c.FillRect(Rect(0, 0, 12, 12));
  EXPECT_EQ(CanvasBoitePeinte(feuille.Bitmap), Rect(2, 2, 5, 6));
  EXPECT_EQ(c.Pixels(2, 2), clGray);
  EXPECT_EQ(c.Pixels(1, 2), clNone);  // outside the clip
  c.IntersectClipRect(20, 20, 30, 30);
  // An empty clip must not be mistaken for no clip at all: the fill that follows paints nothing,
  // and the box stays as it was.
  EXPECT_EQ(c.ClipRect(), TRect{});
  c.FillRect(Rect(0, 0, 12, 12));
  EXPECT_EQ(CanvasBoitePeinte(feuille.Bitmap), Rect(2, 2, 5, 6));

  CanvasFeuille copie;
  copie.Canvas().SetPixels(11, 11, clRed);
  // The source canvas still has its empty clip, yet its pixels are copied: the clip limits what is
  // painted on a canvas, not what CopyRect takes from it.
  copie.Canvas().CopyRect(Rect(0, 0, 3, 4), feuille.Canvas(), Rect(2, 2, 5, 6));
  // The red pixel set at (11, 11) stretches the box to the whole sheet; the copy itself covers
  // only 3 by 4 pixels.
  EXPECT_EQ(CanvasBoitePeinte(copie.Bitmap), Rect(0, 0, 12, 12));
  EXPECT_EQ(copie.Canvas().Pixels(11, 11), clRed);
  EXPECT_EQ(copie.Canvas().Pixels(2, 3), clGray);
  EXPECT_EQ(copie.Canvas().Pixels(3, 0), clWhite);
  EXPECT_EQ(copie.Canvas().Pixels(12, 0), clNone);
}

// A bitmap keeps its canvas's painter open from one operation to the next (on its pixels, and on
// the same bytes seen as opaque for the graphics object): whatever reads, shares, resizes or
// converts the pixels in between sees what was painted, and the painting after it goes to the
// pixels as they are then. The sanitizer catches a painter that outlived its pixels.
TEST(TCanvasQt, PainterLeftOpenNeverOutlivesThePixels) {
  CanvasFeuille feuille;
  TCanvas& c = feuille.Canvas();
  // Both objects paint on the same bitmap, and the test alternates between them so that each has
  // to see what the other has done.
  TGPGraphics graphics(c);
  c.FillRect(Rect(0, 0, 4, 4));
  graphics.FillRectangle(TGPSolidBrush(MakeColor(0, 0, 0)), TGPRect{4, 0, 3, 3});
  // Direct reads of the bytes: the first is a channel of the grey fill, and 5 * 4 is the start of
  // pixel 5 in a row of four bytes a pixel, inside the black rectangle that spans 4 to 6.
  EXPECT_EQ(feuille.Bitmap.ScanLine(0)[0], 0x80);
  EXPECT_EQ(feuille.Bitmap.ScanLine(1)[5 * 4], 0);
  TBitmap copie;
  // The copy is taken between two paintings, so what is painted next must not show in it.
  copie.Assign(feuille.Bitmap);
  c.FillRect(Rect(8, 0, 12, 4));
  graphics.FillRectangle(TGPSolidBrush(MakeColor(0, 0, 0)), TGPRect{8, 8, 2, 2});
  EXPECT_EQ(copie.Canvas().Pixels(9, 0), clWhite);
  EXPECT_EQ(copie.Canvas().Pixels(9, 9), clWhite);
  EXPECT_EQ(c.Pixels(9, 0), clGray);
  EXPECT_EQ(c.Pixels(9, 9), clBlack);
  // Resizing keeps the old content, as the grey at (2, 2) shows below. The next rectangle lies
  // beyond the former 12 by 12 area, so painting into the old pixels would be noticed.
  feuille.Bitmap.SetSize(20, 20);
  graphics.FillRectangle(TGPSolidBrush(MakeColor(0, 0, 0)), TGPRect{18, 18, 2, 2});
  c.FillRect(Rect(14, 0, 16, 2));
  EXPECT_EQ(c.Pixels(19, 19), clBlack);
  EXPECT_EQ(c.Pixels(15, 1), clGray);
  EXPECT_EQ(c.Pixels(2, 2), clGray);
  // The pixels are converted to another layout while both painters may be open, then painted by
  // each again.
  feuille.Bitmap.SetPixelFormat(pf24bit);
  graphics.FillRectangle(TGPSolidBrush(MakeColor(0, 0, 0)), TGPRect{12, 12, 2, 2});
  c.FillRect(Rect(14, 12, 16, 14));
  EXPECT_EQ(c.Pixels(13, 13), clBlack);
  EXPECT_EQ(c.Pixels(15, 13), clGray);
  // The copy kept its 12 by 12 size, so this point is outside it.
  EXPECT_EQ(copie.Canvas().Pixels(15, 13), clNone);
  // The very bitmap being painted as the brush's pattern, and drawn on itself.
  c.Brush().SetBitmap(&feuille.Bitmap);
  c.FillRect(Rect(0, 16, 4, 20));
  c.Brush().SetBitmap(nullptr);
  c.Draw(10, 0, feuille.Bitmap);
  // The pattern is laid from the canvas's origin, so (2, 18) takes the bitmap's own white pixel at
  // that place. Laid from the corner of the filled rectangle, it would take the grey one at (2,
  // 2).
  EXPECT_EQ(c.Pixels(2, 18), clWhite);
  EXPECT_EQ(c.Pixels(11, 1), clGray);
  // Drawn 10 pixels to the right, the bitmap brings its black pixel (5, 1) here, over the grey
  // painted earlier.
  EXPECT_EQ(c.Pixels(15, 1), clBlack);
}

TEST(TCanvasQt, HugeCoordinatesAreBroughtIntoRange) {
  CanvasFeuille feuille;
  TCanvas& c = feuille.Canvas();
  // The width between these two edges does not fit in an int, so a plain subtraction would
  // overflow. The calls that follow take the same extremes through the other primitives, and
  // completing them is most of the test.
  c.Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  c.Ellipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  c.MoveTo(INT32_MIN, 5);
  c.LineTo(INT32_MAX, 5);
  c.RoundRect(INT32_MIN, 0, INT32_MAX, 8, INT32_MAX, INT32_MAX);
  c.Pie(Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), {INT32_MIN, 0}, {INT32_MAX, INT32_MAX});
  c.TextOut(INT32_MAX, INT32_MIN, u"x");
  c.TextRect(Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), INT32_MIN, INT32_MAX, u"x");
  c.CopyRect(Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), c, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
  TBitmap petit;
  petit.SetSize(2, 2);
  c.Draw(INT32_MAX, INT32_MAX, petit);
  c.StretchDraw(Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), petit);
  // The small white bitmap, stretched last, has covered whatever the earlier calls left here.
  EXPECT_EQ(c.Pixels(5, 5), clWhite);
}

TEST(TCanvas, SaveDCAndRestoreDCUnwindInOrder) {
  TCanvasEnregistreur c;
  c.Pen().SetColor(clRed);
  const TOutilsCanvas initial = c.Outils();
  // SaveDC returns the level it has just stored, counting from 1, and RestoreDC accepts that
  // number or a negative one counted back from the latest.
  EXPECT_EQ(c.SaveDC(), 1);
  c.Pen().SetColor(clBlue);
  c.Pen().SetWidth(4);
  c.Brush().SetStyle(bsClear);
  c.Font().SetName(u"Arial");
  c.Font().SetStyle({fsBold});
  c.IntersectClipRect(1, 2, 3, 4);
  c.SetBkMode(TRANSPARENT);
  c.SetArcDirection(AD_CLOCKWISE);
  c.SetTextAlign(TA_RIGHT | TA_BASELINE | TA_UPDATECP);
  c.MoveTo(7, 8);
  const TOutilsCanvas second = c.Outils();
  EXPECT_EQ(c.SaveDC(), 2);
  c.Pen().SetColor(clGreen);
  c.Brush().SetColor(clAqua);
  c.Font().SetHeight(-30);
  c.IntersectClipRect(2, 2, 3, 3);
  c.SetBkMode(OPAQUE);
  c.MoveTo(0, 0);
  EXPECT_EQ(c.SaveDC(), 3);
  EXPECT_TRUE(c.RestoreDC(-1));
  // The first restore drops level 3, saved with no change after it. The second drops level 2 and
  // brings back the tools, clip, modes and position held in second.
  EXPECT_TRUE(c.RestoreDC(-1));
  EXPECT_EQ(c.Outils(), second);
  EXPECT_TRUE(c.RestoreDC(1));
  EXPECT_EQ(c.Outils(), initial);
  EXPECT_EQ(c.Pen().Color(), clRed);
  EXPECT_EQ(c.Pen().Width(), 1);
  EXPECT_EQ(c.Brush().Style(), bsSolid);
  EXPECT_EQ(c.Font().Name(), u"Tahoma");
  EXPECT_EQ(c.BkMode(), OPAQUE);
  // Restoring level 1 emptied the stack, so both the relative and the absolute form now fail.
  EXPECT_FALSE(c.RestoreDC(-1));
  EXPECT_FALSE(c.RestoreDC(1));
  // Restoring a lower level drops the ones above it.
  c.SaveDC();
  c.SaveDC();
  EXPECT_TRUE(c.RestoreDC(1));
  EXPECT_FALSE(c.RestoreDC(2));
}

TEST(TCanvasEnregistreur, RecordsCallsVerbatimWithTheirTools) {
  TCanvasEnregistreur c;
  EXPECT_FALSE(c.HandleAllocated());
  EXPECT_FALSE(c.EstMetafile());
  c.Pen().SetColor(clRed);
  c.Brush().SetColor(clYellow);
  const TPoint triangle[] = {{0, 0}, {3, 3}, {0, 6}};
  c.Polygon(triangle);
  c.Brush().SetStyle(bsClear);
  c.MoveTo(1, 2);
  c.LineTo(3, 4);
  c.TextOut(5, 6, u"Orvalis");
  c.Rectangle(4, 4, 4, 9);  // empty: not drawn, not recorded

  // MoveTo adds no record of its own, and neither does the empty rectangle: only the polygon, the
  // line and the text remain.
  ASSERT_EQ(c.Enregistrements().size(), 3u);
  TEnregistrementCanvas attendu;
  attendu.Operation = TOperationCanvas::Polygon;
  attendu.Points = {{0, 0}, {3, 3}, {0, 6}};
  // Only the tools that differ from a new record's defaults are filled in, so the comparison also
  // checks that the untouched ones were recorded at their defaults.
  attendu.Outils.CouleurPlume = clRed;
  attendu.Outils.CouleurBrosse = clYellow;
  attendu.Outils.NomPolice = u"Tahoma";
  attendu.Outils.HauteurPolice = -11;
  EXPECT_EQ(c.Enregistrements()[0], attendu);

  const TEnregistrementCanvas& ligne = c.Enregistrements()[1];
  EXPECT_EQ(ligne.Operation, TOperationCanvas::LineTo);
  EXPECT_EQ(ligne.Points, (std::vector<TPoint>{TPoint{3, 4}}));
  // The start of a line is not among its points: it is the current position kept with the tools,
  // and a replay needs it.
  EXPECT_EQ(ligne.Outils.PenPos, (TPoint{1, 2}));
  EXPECT_EQ(ligne.Outils.StyleBrosse, bsClear);
  const TEnregistrementCanvas& texte = c.Enregistrements()[2];
  EXPECT_EQ(texte.Operation, TOperationCanvas::TextOut);
  EXPECT_EQ(texte.Texte, u"Orvalis");
  EXPECT_EQ(texte.Points, (std::vector<TPoint>{TPoint{5, 6}}));
  // Measured with the realised font, as on a painting canvas.
  TBitmap bitmap;
  EXPECT_EQ(c.TextExtent(u"Orvalis"), bitmap.Canvas().TextExtent(u"Orvalis"));
  EXPECT_GT(c.TextWidth(u"Orvalis"), 0);
  // A recorder has no pixels to read back.
  EXPECT_EQ(c.Pixels(0, 0), clNone);
}

TEST(TCanvasEnregistreur, UpdatingAlignmentMovesTheCurrentPosition) {
  TCanvasEnregistreur c;
  const int largeur = c.TextWidth(u"abc");
  c.SetTextAlign(TA_UPDATECP);
  // With TA_UPDATECP the text goes to the current position and the coordinates given to TextOut
  // are ignored. Left-aligned text then moves the position right by its width, right-aligned text
  // moves it back by as much, and centred text leaves it alone.
  c.MoveTo(10, 20);
  c.TextOut(0, 0, u"abc");
  EXPECT_EQ(c.PenPos(), (TPoint{10 + largeur, 20}));
  c.SetTextAlign(TA_UPDATECP | TA_RIGHT);
  c.TextOut(0, 0, u"abc");
  EXPECT_EQ(c.PenPos(), (TPoint{10, 20}));
  c.SetTextAlign(TA_UPDATECP | TA_CENTER);
  c.TextOut(0, 0, u"abc");
  EXPECT_EQ(c.PenPos(), (TPoint{10, 20}));
  // A label turned a quarter counter-clockwise moves up the screen.
  c.SetTextAlign(TA_UPDATECP);
  c.Font().SetOrientation(900);
  c.TextOut(0, 0, u"abc");
  EXPECT_EQ(c.PenPos(), (TPoint{10, 20 - largeur}));
  // TA_NOUPDATECP clears the flag, so the position is no longer moved.
  c.SetTextAlign(TA_NOUPDATECP);
  c.TextOut(0, 0, u"abc");
  EXPECT_EQ(c.PenPos(), (TPoint{10, 20 - largeur}));
}

// The drawing of the primitives the reference image and the replay compare.
void CanvasDessinerPrimitives(TCanvas& AC) {
  // The tools are set step by step and carry over to the shapes that follow, so moving a line
  // changes the later ones and the reference image too.
  AC.Pen().SetColor(clNavy);
  AC.Brush().SetColor(clSkyBlue);
  AC.Rectangle(4, 4, 40, 30);
  AC.Pen().SetWidth(3);
  AC.Pen().SetColor(clMaroon);
  AC.Ellipse(46, 4, 90, 30);
  AC.Pen().SetWidth(1);
  AC.Pen().SetStyle(psDash);
  AC.MoveTo(4, 36);
  AC.LineTo(90, 36);
  AC.Pen().SetStyle(psSolid);
  AC.Brush().SetColor(clYellow);
  AC.Pie(Rect(4, 40, 40, 76), {40, 58}, {22, 40});
  // The same rays as for the pie, right then up, but turned clockwise, which draws three quarters
  // of the ellipse.
  AC.SetArcDirection(AD_CLOCKWISE);
  AC.Arc(Rect(46, 40, 90, 76), {90, 58}, {68, 40});
  // Put back because the canvas keeps its direction for later arcs.
  AC.SetArcDirection(AD_COUNTERCLOCKWISE);
  AC.Brush().SetStyle(bsDiagCross);
  AC.Brush().SetColor(clGreen);
  AC.RoundRect(96, 4, 140, 30, 10, 10);
  AC.Brush().SetStyle(bsSolid);
  AC.Brush().SetColor(clWhite);
  const TPoint etoile[] = {{118, 40}, {126, 74}, {98, 52}, {138, 52}, {110, 74}};
  AC.Polygon(etoile);
  AC.Font().SetName(u"Arial");
  AC.Font().SetSize(10);
  AC.Font().SetColor(clBlack);
  AC.Brush().SetColor(clAqua);
  AC.TextOut(4, 80, u"Orvalis éà");
  AC.SetBkMode(TRANSPARENT);
  AC.Font().SetOrientation(900);
  AC.TextOut(146, 76, u"Turned");
  AC.Font().SetOrientation(0);
  AC.SetBkMode(OPAQUE);
  AC.Brush().SetColor(clSilver);
  AC.TextRect(Rect(80, 80, 120, 94), 82, 80, u"Clipped text");
  AC.Brush().SetColor(clRed);
  // Frames the whole drawing, so the sheets that receive it must be 164 by 100.
  AC.FrameRect(Rect(0, 0, 164, 100));
}

TEST(TMetafile, ReplayedOnABitmapEqualsTheDirectDrawing) {
  TBitmap direct;
  direct.SetSize(164, 100);
  CanvasDessinerPrimitives(direct.Canvas());

  TMetafile metafile;
  metafile.SetWidth(164);
  metafile.SetHeight(100);
  {
    // In the VCL a metafile receives its drawing when its canvas is destroyed, so the block closes
    // before the metafile is drawn.
    TMetafileCanvas canvas(metafile);
    EXPECT_TRUE(canvas.EstMetafile());
    EXPECT_TRUE(canvas.HandleAllocated());
    CanvasDessinerPrimitives(canvas);
  }
  TBitmap rejoue;
  rejoue.SetSize(164, 100);
  rejoue.Canvas().Draw(0, 0, metafile);
  EXPECT_TRUE(ComparerAvecReference(ImageQt(direct), "canvas-primitives", 0, 0));
  // The direct drawing has just been compared with the stored image, so the replay only has to
  // equal it.
  EXPECT_TRUE(ImageQt(rejoue) == ImageQt(direct));

  // Replayed onto another recorder, the calls come back as they were made.
  TCanvasEnregistreur enregistreur;
  CanvasDessinerPrimitives(enregistreur);
  TCanvasEnregistreur copie;
  // Replaying must hand on the calls and tools unchanged, so the copy equals both a direct
  // recording and the metafile's own records.
  metafile.Rejouer(copie);
  EXPECT_EQ(copie.Enregistrements(), enregistreur.Enregistrements());
  EXPECT_EQ(copie.Enregistrements(), metafile.Enregistrements());

  // Stretched to twice its size, a one-pixel pen stays one pixel wide.
  TMetafile trait;
  trait.SetWidth(10);
  trait.SetHeight(10);
  {
    TMetafileCanvas canvas(trait);
    canvas.MoveTo(0, 2);
    canvas.LineTo(10, 2);
  }
  TBitmap double_;
  double_.SetSize(20, 20);
  double_.Canvas().StretchDraw(Rect(0, 0, 20, 20), trait);
  // The line at y 2 lands on y 4 and spans all 20 columns, but takes one row. Stretching pixels
  // instead of replaying calls would have made it two rows thick.
  EXPECT_EQ(CanvasBoitePeinte(double_), Rect(0, 4, 20, 5));

  TBytesStream flux;
  // Metafiles have no stream format here: saving and loading both raise, with the same message.
  test::AttendreException<EInvalidGraphicOperation>([&] { metafile.SaveToStream(flux); }, RS_MetafileSansFlux);
  test::AttendreException<EInvalidGraphicOperation>([&] { metafile.LoadFromStream(flux); }, RS_MetafileSansFlux);
}

}  // namespace
}  // namespace orv
