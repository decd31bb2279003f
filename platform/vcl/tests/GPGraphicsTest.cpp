/*
 * Draws shapes with TGPGraphics and checks what arrives, in three ways: as pixels of a bitmap or a
 * control, as bits of the hatch tiles, and as operations held by a recording canvas. A TGPGraphics
 * draws through the TCanvas it is given, clip included. Smoothing, pixel offset and compositing
 * are state of the graphics object, and a drawing takes the values current at that moment, so they
 * are set before the shape. The last test replays a metafile and compares it with the same shapes
 * drawn directly.
 */
#include "platform/vcl/GPGraphics.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/CanvasQt.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"

namespace orv {
namespace {

// Given three arguments MakeColor makes an opaque colour; with four, the alpha comes first.
constexpr TGPColor kGPNoir = MakeColor(0, 0, 0);
constexpr TGPColor kGPBlanc = MakeColor(255, 255, 255);

// A white bitmap and a graphics object on its canvas.
struct GPFeuille {
  GPFeuille(int ALargeur, int AHauteur) {
    Bitmap.SetSize(ALargeur, AHauteur);
    Graphics = std::make_unique<TGPGraphics>(Bitmap.Canvas());
  }
  // The mask drops the alpha byte, leaving 0xRRGGBB to compare with 0 or 0xFFFFFF.
  QRgb Pixel(int AX, int AY) const { return ImageQt(Bitmap).pixel(AX, AY) & 0xFFFFFF; }
  // How much of each pixel black covers, by quarters: '.' none, '1' to '3',
  // '#' whole (drawings in black on the white bitmap).
  std::vector<std::string> Couverture() const {
    std::vector<std::string> lignes;
    for (int y = 0; y < Bitmap.Height(); ++y) {
      std::string ligne;
      for (int x = 0; x < Bitmap.Width(); ++x) {
        // Red alone is enough, as black on white gives equal channels. A red of 255 gives 0 and
        // '.', 127 gives 128 * 4 / 255 = 2.01, rounded to '2', and 0 gives 4, the '#'.
        const int quarts = static_cast<int>(std::lround((255 - qRed(Pixel(x, y))) * 4 / 255.0));
        ligne += ".123#"[quarts];
      }
      lignes.push_back(ligne);
    }
    return lignes;
  }
  // Pixels neither white nor black.
  int Gris() const {
    int n = 0;
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x) n += Pixel(x, y) != 0 && Pixel(x, y) != 0xFFFFFF;
    return n;
  }

  // Declared before Graphics, hence destroyed after it: the graphics object must not outlive the
  // canvas it draws on.
  TBitmap Bitmap;
  std::unique_ptr<TGPGraphics> Graphics;
};

TEST(TGPGraphics, FilledEllipseIsSymmetricWithGreyEdgesOnlyWhenSmoothed) {
  struct Cas {
    TSmoothingMode Lissage;
    TPixelOffsetMode Decalage;
    int Miroir;  // pixel x mirrors pixel Miroir - x
  };
  // The 20-wide ellipse covers pixels 0 to 19 when coordinates are pixel corners, so x mirrors 19
  // - x. When they are pixel centres it runs from the middle of pixel 0 to the middle of pixel 20,
  // and x mirrors 20 - x.
  const Cas cas[] = {{SmoothingModeAntiAlias8x8, PixelOffsetModeHalf, 19},
                     {SmoothingModeAntiAlias8x8, PixelOffsetModeDefault, 20},
                     {SmoothingModeNone, PixelOffsetModeHalf, 19},
                     {SmoothingModeDefault, PixelOffsetModeDefault, 20}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "lissage " << int{c.Lissage} << ", decalage " << int{c.Decalage});
    GPFeuille feuille(22, 22);
    feuille.Graphics->SetSmoothingMode(c.Lissage);
    feuille.Graphics->SetPixelOffsetMode(c.Decalage);
    feuille.Graphics->FillEllipse(TGPSolidBrush(kGPNoir), TGPRect{0, 0, 20, 20});
    for (int y = 0; y <= c.Miroir && c.Lissage == SmoothingModeAntiAlias8x8; ++y)
      for (int x = 0; x <= c.Miroir; ++x) {
        EXPECT_NEAR(qRed(feuille.Pixel(x, y)), qRed(feuille.Pixel(c.Miroir - x, y)), 1) << x << "," << y;
        EXPECT_NEAR(qRed(feuille.Pixel(x, y)), qRed(feuille.Pixel(x, c.Miroir - y)), 1) << x << "," << y;
      }
    EXPECT_EQ(feuille.Pixel(10, 10), 0u);
    EXPECT_EQ(feuille.Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(feuille.Pixel(c.Miroir + 1, 10), 0xFFFFFFu);
    if (c.Lissage == SmoothingModeAntiAlias8x8)
      EXPECT_GT(feuille.Gris(), 20);
    else
      EXPECT_EQ(feuille.Gris(), 0);
  }
}

TEST(TGPGraphics, TranslucentColoursBlendOverThePixels) {
  struct Cas {
    uint8_t Alpha;
    int Vert;              // green and blue of red over white
    bool FondTransparent;  // the white pixels' fourth byte 0
  };
  // Red over white keeps red at 255 and leaves 255 - alpha in green and blue: 128 gives 127, 64
  // gives 191, and the ends 255 and 0 give pure red and untouched white.
  for (const Cas c :
       {Cas{128, 127, false}, Cas{255, 0, false}, Cas{0, 255, false}, Cas{64, 191, false}, Cas{128, 127, true}}) {
    SCOPED_TRACE(testing::Message() << int{c.Alpha} << (c.FondTransparent ? ", fond transparent" : ""));
    GPFeuille feuille(4, 4);
    // The fourth byte of a 32-bit bitmap is no opacity: the pixels stay opaque.
    if (c.FondTransparent)
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) feuille.Bitmap.ScanLine(y)[x * 4 + 3] = 0;
    // With the half offset the rectangle ends on pixel edges and covers each pixel whole, so the
    // colour read depends on alpha and not on coverage.
    feuille.Graphics->SetSmoothingMode(SmoothingModeAntiAlias8x8);
    feuille.Graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
    feuille.Graphics->FillRectangle(TGPSolidBrush(MakeColor(c.Alpha, 255, 0, 0)), TGPRect{0, 0, 4, 4});
    const QRgb p = feuille.Pixel(2, 2);
    EXPECT_EQ(qRed(p), 255);
    EXPECT_NEAR(qGreen(p), c.Vert, 1);
    EXPECT_NEAR(qBlue(p), c.Vert, 1);
  }
}

// Twelve rows, those not given blank.
std::vector<std::string> GPCarte(std::initializer_list<const char*> ALignes) {
  std::vector<std::string> lignes(ALignes.begin(), ALignes.end());
  while (lignes.size() < 12) lignes.emplace_back(12, '.');
  return lignes;
}

// A one-pixel pen by the pixel offset modes: by default the coordinates are
// pixel centres (the line fills row 5 from the middle of pixel 0 to the
// middle of pixel 10, the outline is 11 pixels wide, crisp); with the half
// offset they are pixel corners (the line straddles rows 4 and 5, the
// outline straddles the edges of pixels 0 to 9).
TEST(TGPGraphics, PixelOffsetModesPlaceAOnePixelPen) {
  struct Cas {
    const char* Nom;
    TPixelOffsetMode Decalage;
    bool Rectangle;
    std::vector<std::string> Attendu;
  };
  // With the half offset the outline reaches half a pixel either side of each edge. Pixel (0, 0)
  // is covered except for its inner quarter, hence '3'; pixel (10, 10) gets the outer quarter
  // alone, hence '1'; along the sides a pixel gets half, hence '2'. For the default line, pixels 0
  // and 10 are '2' because the line starts and ends at their middles.
  const Cas cas[] = {
      {"line, default", PixelOffsetModeDefault, false,
       GPCarte({"............", "............", "............", "............", "............", "2#########2."})},
      {"line, half", PixelOffsetModeHalf, false,
       GPCarte({"............", "............", "............", "............", "2222222222..", "2222222222.."})},
      {"rectangle, default", PixelOffsetModeDefault, true,
       GPCarte({"###########.", "#.........#.", "#.........#.", "#.........#.", "#.........#.", "#.........#.",
                "#.........#.", "#.........#.", "#.........#.", "#.........#.", "###########."})},
      {"rectangle, half", PixelOffsetModeHalf, true,
       GPCarte({"32222222232.", "2........22.", "2........22.", "2........22.", "2........22.", "2........22.",
                "2........22.", "2........22.", "2........22.", "32222222232.", "22222222221."})},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    GPFeuille feuille(12, 12);
    feuille.Graphics->SetSmoothingMode(SmoothingModeAntiAlias8x8);
    feuille.Graphics->SetPixelOffsetMode(c.Decalage);
    if (c.Rectangle)
      feuille.Graphics->DrawRectangle(TGPPen(kGPNoir), TGPRect{0, 0, 10, 10});
    else
      feuille.Graphics->DrawLine(TGPPen(kGPNoir), 0, 5, 10, 5);
    EXPECT_EQ(feuille.Couverture(), c.Attendu);
  }
}

TEST(TGPGraphics, DashStylesGiveTheirRunsInPenWidths) {
  struct Cas {
    TDashStyle Style;
    float Largeur;
    std::string Motif;  // repeated along the 40 pixels
  };
  // Runs are counted in pen widths: a dash is three on and one off, so a pen of width 2 gives six
  // pixels on and two off. The custom style, given no pattern here, draws a solid line.
  const Cas cas[] = {
      {DashStyleSolid, 1, "#"},        {DashStyleDash, 1, "###."},           {DashStyleDot, 1, "#."},
      {DashStyleDashDot, 1, "###.#."}, {DashStyleDashDotDot, 1, "###.#.#."}, {DashStyleDash, 2, "######.."},
      {DashStyleCustom, 1, "#"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "style " << int{c.Style} << ", largeur " << c.Largeur);
    GPFeuille feuille(44, 8);
    feuille.Graphics->SetSmoothingMode(SmoothingModeAntiAlias8x8);
    feuille.Graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
    TGPPen plume(kGPNoir, c.Largeur);
    plume.SetDashStyle(c.Style);
    feuille.Graphics->DrawLine(plume, 0, 5, 40, 5);
    std::string attendu;
    while (attendu.size() < 40) attendu += c.Motif;
    attendu.resize(40);
    std::string obtenu;
    // A one-pixel line at y = 5 straddles rows 4 and 5 and leaves row 5 grey, so a pixel counts as
    // drawn when it is not white. The last four columns lie past the line's end and show that no
    // cap sticks out.
    for (int x = 0; x < 44; ++x) obtenu += feuille.Pixel(x, 5) != 0xFFFFFF ? '#' : '.';
    EXPECT_EQ(obtenu, attendu + "....");
  }
}

// Angles turn clockwise on the screen from the x axis; the quarters are
// read at their middles: top left, top right, bottom left, bottom right.
TEST(TGPGraphics, PiesTurnClockwiseFromTheXAxis) {
  struct Cas {
    float Debut;
    float Balayage;
    const char* Quarts;
  };
  // A negative sweep turns the other way: from -90, the top, over -180 through the left to the
  // bottom fills the left half. Sweeps past 360 fill the whole disc, a start of -720 is the same
  // as 0, and a sweep of 0 draws nothing.
  const Cas cas[] = {{0, 90, "...#"},    {-90, -180, "#.#."}, {90, 90, "..#."},  {180, 90, "#..."},  {270, 90, ".#.."},
                     {-90, 180, ".#.#"}, {0, 360, "####"},    {45, 720, "####"}, {-720, 90, "...#"}, {30, 0, "...."}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Debut << " sur " << c.Balayage);
    GPFeuille feuille(40, 40);
    feuille.Graphics->SetSmoothingMode(SmoothingModeAntiAlias8x8);
    feuille.Graphics->FillPie(TGPSolidBrush(kGPNoir), TGPRect{0, 0, 40, 40}, c.Debut, c.Balayage);
    std::string quarts;
    // The four points lie 10 pixels from the centre on both axes: well inside the disc and off the
    // slice edges, so smoothing cannot grey them.
    for (TPoint p : {TPoint{10, 10}, TPoint{30, 10}, TPoint{10, 30}, TPoint{30, 30}})
      quarts += feuille.Pixel(p.X, p.Y) == 0 ? '#' : '.';
    EXPECT_EQ(quarts, c.Quarts);
  }
  // On a flat ellipse the angle is the direction of the point from the
  // centre: a slice from 0 to 45 degrees ends on the diagonal through it.
  GPFeuille plate(80, 40);
  // The centre is (40, 20). Were 45 degrees measured on a circle and then stretched with it to the
  // ellipse, the slice would end at atan(20 / 40), about 27 degrees, and the first point would
  // stay white.
  plate.Graphics->FillPie(TGPSolidBrush(kGPNoir), TGPRect{0, 0, 80, 40}, 0, 45);
  EXPECT_EQ(plate.Pixel(55, 30), 0u);         // 34 degrees
  EXPECT_EQ(plate.Pixel(50, 35), 0xFFFFFFu);  // 56 degrees
}

TEST(TGPGraphics, PathFiguresJoinCloseAndStandAlone) {
  const TGPRect gauche{0, 0, 20, 20};
  const TGPRect droite{20, 0, 20, 20};
  struct Cas {
    const char* Nom;
    std::function<void(TGPGraphicsPath&)> Chemin;
    const char* Points;  // the middle, the top of the straight part, a corner, the middle of the left disc
  };
  const Cas cas[] = {
      {"two arcs and two lines closed: a pill",
       [&](TGPGraphicsPath& AC) {
         // From 90 over 180 the arc runs from the bottom (10, 20) round the left to the top (10,
         // 0), where the next line starts. Each piece begins where the last ended, so no joining
         // line is added.
         AC.AddArc(gauche, 90, 180);
         AC.AddLine(10, 0, 30, 0);
         AC.AddArc(droite, 270, 180);
         AC.AddLine(30, 20, 10, 20);
         AC.CloseFigure();
       },
       "##.#"},
      {"arcs of one figure join by themselves",
       [&](TGPGraphicsPath& AC) {
         // Negative sweeps run top to bottom on the left and bottom to top on the right. The
         // second arc starts at (30, 20), so a line from (10, 20) is added by itself, and
         // CloseFigure adds the one along the top.
         AC.AddArc(gauche, -90, -180);
         AC.AddArc(droite, 90, -180);
         AC.CloseFigure();
       },
       "##.#"},
      {"a new figure for each arc: two half discs",
       [&](TGPGraphicsPath& AC) {
         AC.AddArc(gauche, 90, 180);
         // Without this the second arc would be joined to the first and the middle would fill.
         // Each half disc is instead closed by its own upright chord when filled.
         AC.StartFigure();
         AC.AddArc(droite, 270, 180);
       },
       "...#"},
      {"an ellipse inside a polygon is a hole",
       [&](TGPGraphicsPath& AC) {
         const TGPPoint carre[] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
         // Where the two figures overlap the fill is left out: (20, 10) is in the ellipse and
         // white, while (20, 1) is above its top at y = 2 and (6, 10) left of its edge at x = 10.
         AC.AddPolygon(carre);
         AC.AddEllipse(TGPRect{10, 2, 20, 16});
       },
       ".###"},
      {"a pie stands alone", [&](TGPGraphicsPath& AC) { AC.AddPie(droite, 90, 180); }, "...."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    GPFeuille feuille(40, 20);
    feuille.Graphics->SetSmoothingMode(SmoothingModeAntiAlias8x8);
    feuille.Graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
    TGPGraphicsPath chemin;
    c.Chemin(chemin);
    feuille.Graphics->FillPath(TGPSolidBrush(kGPNoir), chemin);
    std::string points;
    // A point counts as filled when its pixel is fully black. The lone pie gives none of the four:
    // its curved edge crosses pixel (20, 10), leaving it grey.
    for (TPoint p : {TPoint{20, 10}, TPoint{20, 1}, TPoint{0, 0}, TPoint{6, 10}})
      points += feuille.Pixel(p.X, p.Y) == 0 ? '#' : '.';
    EXPECT_EQ(points, c.Points);
  }
}

TEST(TGPGraphics, DrawsThroughTheCanvasClipAndSkipsWhatIsEmpty) {
  GPFeuille feuille(20, 20);
  // The clip is set after the graphics object was made, so this also shows that it is taken from
  // the canvas when drawing. Its right edge is exclusive: column 4 is drawn, column 5 is not.
  feuille.Bitmap.Canvas().IntersectClipRect(0, 0, 5, 20);
  feuille.Graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
  feuille.Graphics->FillRectangle(TGPSolidBrush(kGPNoir), TGPRect{0, 0, 20, 20});
  EXPECT_EQ(feuille.Pixel(4, 10), 0u);
  EXPECT_EQ(feuille.Pixel(5, 10), 0xFFFFFFu);

  // Nothing reaches a recording canvas from an empty shape, too few points
  // or angles that are not numbers.
  TCanvasEnregistreur enregistreur;
  TGPGraphics graphics(enregistreur);
  const TGPPen plume(kGPNoir);
  const TGPSolidBrush brosse(kGPNoir);
  const TGPPoint un[] = {{1, 1}};
  graphics.FillRectangle(brosse, TGPRect{5, 5, 0, 10});
  graphics.DrawEllipse(plume, TGPRect{5, 5, 10, -1});
  graphics.FillPie(brosse, TGPRect{0, 0, 10, 10}, std::numeric_limits<float>::quiet_NaN(), 90);
  graphics.DrawArc(plume, TGPRect{0, 0, 10, 10}, 0, std::numeric_limits<float>::infinity());
  graphics.DrawLines(plume, un);
  graphics.FillPolygon(brosse, un);
  graphics.FillPath(brosse, TGPGraphicsPath());
  EXPECT_TRUE(enregistreur.Enregistrements().empty());
}

// A control that paints a smooth disc during its paint.
class GPControleDisque : public TCustomControl {
public:
  using TCustomControl::TCustomControl;

protected:
  // The white ground covers the whole control first, so the corner and the pixel past the disc
  // have a known colour. The graphics object lives for this one paint, on the canvas in use during
  // it.
  void Paint() override {
    Canvas().Brush().SetColor(clWhite);
    Canvas().FillRect(Rect(0, 0, Width(), Height()));
    TGPGraphics graphics(Canvas());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias8x8);
    graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
    graphics.FillEllipse(TGPSolidBrush(kGPNoir), TGPRect{0, 0, 20, 20});
  }
};

TEST(TGPGraphics, DrawsOnAControlDuringItsPaint) {
  TForm forme(nullptr);
  auto& controle = Creer<GPControleDisque>(forme);
  controle.SetParent(&forme);
  controle.SetBounds(0, 0, 24, 24);
  forme.Show();
  for (int i = 0; i < 3; ++i) ApplicationEssais().ProcessMessages();
  const QImage image = WidgetQt(controle).grab().toImage();
  EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(21, 10) & 0xFFFFFF, 0xFFFFFFu);
  // On row 7 the disc's left edge falls at about x = 0.3, so pixel 0 is some two thirds covered: a
  // grey here shows that smoothing works on a control too.
  const QRgb bord = image.pixel(0, 7) & 0xFFFFFF;
  EXPECT_TRUE(bord != 0 && bord != 0xFFFFFF) << std::hex << bord;
}

// ---------------------------------------------------------------------------
// Hatches

bool GPPoint(const TMotifHachureGP& AMotif, int AX, int AY) {
  // Each row is a byte whose highest bit is the leftmost pixel. The double remainder wraps
  // negative coordinates too: -1 % 8 is -1 in C++, then + 8 and % 8 give 7.
  return (AMotif[static_cast<size_t>(((AY % 8) + 8) % 8)] & (0x80 >> (((AX % 8) + 8) % 8))) != 0;
}

int GPPoints(const TMotifHachureGP& AMotif) {
  int n = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) n += GPPoint(AMotif, x, y);
  return n;
}

// The tile looks the same moved by (DX, DY), or (AInverse) the other way round.
bool GPDecale(const TMotifHachureGP& AMotif, int ADX, int ADY, bool AInverse = false) {
  // Shifted coordinates wrap in GPPoint, so the tile is compared as an endless pattern. With
  // AInverse the right side is negated, and the first point equal to its shifted one gives false.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (GPPoint(AMotif, x, y) != (GPPoint(AMotif, x + ADX, y + ADY) != AInverse)) return false;
  return true;
}

TEST(HachuresGP, PatternsReadAsTheirNames) {
  // AStyle must be a style of the table, since MotifHachureGP gives nullptr outside it; the tile
  // is returned by value.
  const auto motif = [](int AStyle) { return *MotifHachureGP(AStyle); };
  // Rows (or columns) all set or all clear; how many are set.
  const auto lignesPleines = [](const TMotifHachureGP& AM, bool AColonnes) {
    int pleines = 0;
    for (int i = 0; i < 8; ++i) {
      int n = 0;
      for (int j = 0; j < 8; ++j) n += AColonnes ? GPPoint(AM, i, j) : GPPoint(AM, j, i);
      if (n != 0 && n != 8) return -1;
      pleines += n == 8;
    }
    return pleines;
  };
  struct Rayures {
    THatchStyle Style;
    bool Verticales;
    int Pleines;
  };
  for (const Rayures r : {Rayures{HatchStyleHorizontal, false, 1}, Rayures{HatchStyleLightHorizontal, false, 2},
                          Rayures{HatchStyleNarrowHorizontal, false, 4}, Rayures{HatchStyleDarkHorizontal, false, 4},
                          Rayures{HatchStyleVertical, true, 1}, Rayures{HatchStyleLightVertical, true, 2},
                          Rayures{HatchStyleNarrowVertical, true, 4}, Rayures{HatchStyleDarkVertical, true, 4}}) {
    SCOPED_TRACE(int{r.Style});
    EXPECT_EQ(lignesPleines(motif(r.Style), r.Verticales), r.Pleines);
  }
  // Narrow and dark stripes both fill four rows of eight, so the count cannot tell them apart. A
  // dark stripe is two rows thick: moved by two, set and clear rows change places.
  EXPECT_FALSE(GPDecale(motif(HatchStyleDarkHorizontal), 0, 1));
  EXPECT_TRUE(GPDecale(motif(HatchStyleDarkHorizontal), 0, 2, true));

  // Downward diagonals go from the top left to the bottom right, upward ones
  // from the bottom left to the top right; light ones are thin and close,
  // dark ones twice as thick, wide ones far apart and thicker.
  struct Diagonale {
    THatchStyle Style;
    bool Montante;
    int Points;
  };
  // As the pattern repeats when moved by one in both directions, each row has the same number of
  // points: 8, 16, 32 and 24 stand for 1, 2, 4 and 3 a row.
  for (const Diagonale d :
       {Diagonale{HatchStyleForwardDiagonal, false, 8}, Diagonale{HatchStyleBackwardDiagonal, true, 8},
        Diagonale{HatchStyleLightDownwardDiagonal, false, 16}, Diagonale{HatchStyleLightUpwardDiagonal, true, 16},
        Diagonale{HatchStyleDarkDownwardDiagonal, false, 32}, Diagonale{HatchStyleDarkUpwardDiagonal, true, 32},
        Diagonale{HatchStyleWideDownwardDiagonal, false, 24}, Diagonale{HatchStyleWideUpwardDiagonal, true, 24}}) {
    SCOPED_TRACE(int{d.Style});
    // One unit right goes with one down for a downward diagonal and one up for an upward one; the
    // opposite move must change the tile, which rules out a pattern that would pass both ways.
    EXPECT_TRUE(GPDecale(motif(d.Style), 1, d.Montante ? -1 : 1));
    EXPECT_FALSE(GPDecale(motif(d.Style), 1, d.Montante ? 1 : -1));
    EXPECT_EQ(GPPoints(motif(d.Style)), d.Points);
  }
  // Dashed diagonals: the diagonal of their name, broken.
  for (const auto& [style, montante] :
       {std::pair{HatchStyleDashedDownwardDiagonal, false}, std::pair{HatchStyleDashedUpwardDiagonal, true}}) {
    SCOPED_TRACE(int{style});
    const TMotifHachureGP m = motif(style);
    const TMotifHachureGP pleine = motif(montante ? HatchStyleLightUpwardDiagonal : HatchStyleLightDownwardDiagonal);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m[static_cast<size_t>(i)] & ~pleine[static_cast<size_t>(i)], 0) << i;
    EXPECT_LT(GPPoints(m), GPPoints(pleine));
  }

  // Crosses are both of their lines.
  for (const auto& [croix, a, b] :
       {std::tuple{HatchStyleCross, HatchStyleHorizontal, HatchStyleVertical},
        std::tuple{HatchStyleDiagonalCross, HatchStyleForwardDiagonal, HatchStyleBackwardDiagonal}}) {
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(motif(croix)[i], motif(a)[i] | motif(b)[i]) << int{croix};
  }

  // Percentages: that share of the tile, each darker one holding the dots
  // of the lighter ones.
  const int pourcentages[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(pourcentages[i]);
    // Adding i works because the twelve percentage styles follow one another in the order of
    // pourcentages.
    const TMotifHachureGP m = motif(HatchStyle05Percent + i);
    // The tolerance is half a point of the 64: for 5 percent, 3 points give 4.69 and pass, while 4
    // points give 6.25 and fail.
    EXPECT_NEAR(GPPoints(m) * 100.0 / 64, pourcentages[i], 100.0 / 128);
    if (i > 0) {
      for (size_t y = 0; y < 8; ++y) EXPECT_EQ(motif(HatchStyle05Percent + i - 1)[y] & ~m[y], 0);
    }
  }
  EXPECT_TRUE(GPDecale(motif(HatchStyle50Percent), 1, 0, true));

  // Checker boards: the squares swap colours from one to the next.
  EXPECT_TRUE(GPDecale(motif(HatchStyleSmallCheckerBoard), 2, 0, true));
  EXPECT_TRUE(GPDecale(motif(HatchStyleSmallCheckerBoard), 0, 2, true));
  EXPECT_TRUE(GPDecale(motif(HatchStyleLargeCheckerBoard), 4, 0, true));
  EXPECT_TRUE(GPDecale(motif(HatchStyleLargeCheckerBoard), 0, 4, true));
  // A small grid: lines both ways every 4 pixels.
  EXPECT_TRUE(GPDecale(motif(HatchStyleSmallGrid), 4, 0) && GPDecale(motif(HatchStyleSmallGrid), 0, 4));
  EXPECT_EQ(lignesPleines(motif(HatchStyleSmallGrid), false), -1);

  // Every style its own pattern, neither empty nor full.
  for (int i = 0; i < kNombreStylesHachure; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(GPPoints(motif(i)), 0);
    EXPECT_LT(GPPoints(motif(i)), 64);
    for (int j = 0; j < i; ++j) EXPECT_NE(motif(i), motif(j)) << j;
  }
  EXPECT_EQ(MotifHachureGP(-1), nullptr);
  EXPECT_EQ(MotifHachureGP(kNombreStylesHachure), nullptr);
}

TEST(HachuresGP, TileRepeatsFromTheDeviceOriginAcrossShapes) {
  const TGPHatchBrush hachure(HatchStyleDarkUpwardDiagonal, kGPNoir, kGPBlanc);
  const auto remplir = [&](GPFeuille& AFeuille, std::initializer_list<TGPRect> ARects) {
    AFeuille.Graphics->SetSmoothingMode(SmoothingModeAntiAlias8x8);
    AFeuille.Graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
    for (const TGPRect& r : ARects) AFeuille.Graphics->FillRectangle(hachure, r);
  };
  GPFeuille entiere(32, 32);
  remplir(entiere, {TGPRect{0, 0, 32, 32}});
  const TMotifHachureGP& motif = *MotifHachureGP(HatchStyleDarkUpwardDiagonal);
  // Pixel (x, y) must match tile point (x % 8, y % 8), which fixes the tile's origin at the corner
  // of the bitmap.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(entiere.Pixel(x, y), GPPoint(motif, x, y) ? 0u : 0xFFFFFFu) << x << "," << y;

  // Two shapes meeting off the tile's grid line up at their seam.
  GPFeuille deux(32, 32);
  // 13 is not a multiple of 8. A tile started at each rectangle's corner would begin again at
  // column 13, where the whole fill is at point 5, and the images would differ.
  remplir(deux, {TGPRect{0, 0, 13, 32}, TGPRect{13, 0, 19, 32}});
  EXPECT_TRUE(ImageQt(deux.Bitmap) == ImageQt(entiere.Bitmap));

  // A transparent back colour leaves what is under the hatch.
  GPFeuille rouge(8, 8);
  rouge.Bitmap.Canvas().Brush().SetColor(clRed);
  rouge.Bitmap.Canvas().FillRect(Rect(0, 0, 8, 8));
  rouge.Graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
  // The back colour is white with alpha 0. Painted opaque it would leave white between the lines,
  // so the red read there shows that the alpha is used.
  rouge.Graphics->FillRectangle(TGPHatchBrush(HatchStyleDarkUpwardDiagonal, kGPNoir, MakeColor(0, 255, 255, 255)),
                                TGPRect{0, 0, 8, 8});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(rouge.Pixel(x, y), GPPoint(motif, x, y) ? 0u : 0xFF0000u) << x << "," << y;

  // A style outside the table fills nothing.
  GPFeuille hors(8, 8);
  // This value is one past the last style. Both colours are black, so whichever were used a fill
  // would show.
  hors.Graphics->FillRectangle(TGPHatchBrush(static_cast<THatchStyle>(kNombreStylesHachure), kGPNoir, kGPNoir),
                               TGPRect{0, 0, 8, 8});
  EXPECT_EQ(hors.Pixel(3, 3), 0xFFFFFFu);
}

// ---------------------------------------------------------------------------
// Recording and replaying

TEST(TGPGraphicsEnregistre, OperationsAreRecordedWithTheirToolsAndModes) {
  TCanvasEnregistreur enregistreur;
  enregistreur.IntersectClipRect(0, 0, 50, 60);
  TGPGraphics graphics(enregistreur);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias8x8);
  graphics.SetCompositingQuality(CompositingQualityHighQuality);
  graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  TGPPen plume(MakeColor(200, 10, 20, 30), 3);
  plume.SetDashStyle(DashStyleDashDot);
  const TGPHatchBrush hachure(HatchStyleDarkUpwardDiagonal, MakeColor(1, 2, 3), MakeColor(150, 4, 5, 6));
  const TGPPoint triangle[] = {{0, 0}, {9, 0}, {0, 9}};
  TGPGraphicsPath chemin;
  chemin.AddArc(TGPRect{0, 0, 20, 20}, -90, -180);
  chemin.AddLine(10, 20, 30, 20);
  chemin.CloseFigure();

  graphics.DrawPie(plume, TGPRect{1, 2, 30, 40}, -90, 45.5f);
  // Save keeps the smoothed, half-offset modes. The polygon is recorded with the changed ones and
  // the path with those restored, so each record must hold the modes of its own moment.
  const TGraphicsState etat = graphics.Save();
  graphics.SetSmoothingMode(SmoothingModeNone);
  graphics.SetPixelOffsetMode(PixelOffsetModeDefault);
  graphics.SetSmoothingMode(static_cast<TSmoothingMode>(9));  // ignored
  graphics.FillPolygon(hachure, triangle);
  graphics.Restore(etat);
  graphics.Restore(etat);  // no longer saved: ignored
  graphics.FillPath(TGPSolidBrush(MakeColor(128, 255, 0, 0)), chemin);

  const std::vector<TEnregistrementCanvas>& e = enregistreur.Enregistrements();
  ASSERT_EQ(e.size(), 3u);
  for (const TEnregistrementCanvas& x : e) {
    EXPECT_EQ(x.Operation, TOperationCanvas::DessinGP);
    ASSERT_TRUE(x.DessinGP);
    EXPECT_EQ(x.Outils.Clip, Rect(0, 0, 50, 60));
    EXPECT_EQ(x.DessinGP->CompositingQuality, CompositingQualityHighQuality);
  }
  const TDessinGP& secteur = *e[0].DessinGP;
  EXPECT_EQ(secteur.Operation, TOperationGP::DrawPie);
  EXPECT_EQ(secteur.Rect, (TGPRect{1, 2, 30, 40}));
  EXPECT_EQ(secteur.StartAngle, -90);
  EXPECT_EQ(secteur.SweepAngle, 45.5f);
  EXPECT_EQ(secteur.Pen, plume);
  EXPECT_EQ(secteur.Pen.GetColor().GetA(), 200);
  EXPECT_EQ(secteur.SmoothingMode, SmoothingModeAntiAlias8x8);
  EXPECT_EQ(secteur.PixelOffsetMode, PixelOffsetModeHalf);

  const TDessinGP& polygone = *e[1].DessinGP;
  EXPECT_EQ(polygone.Operation, TOperationGP::FillPolygon);
  EXPECT_EQ(polygone.Points, (std::vector<TGPPoint>{{0, 0}, {9, 0}, {0, 9}}));
  EXPECT_EQ(polygone.Brush.Type(), TTypeBrosseGP::Hachure);
  EXPECT_EQ(polygone.Brush, hachure);
  EXPECT_EQ(polygone.Brush.CouleurFond().GetA(), 150);
  EXPECT_EQ(polygone.SmoothingMode, SmoothingModeNone);
  EXPECT_EQ(polygone.PixelOffsetMode, PixelOffsetModeDefault);

  const TDessinGP& rempli = *e[2].DessinGP;
  EXPECT_EQ(rempli.Operation, TOperationGP::FillPath);
  EXPECT_EQ(rempli.Path, chemin);
  // The arc, the line and the closing each count as an element; closing is recorded as one and not
  // turned into a line.
  ASSERT_EQ(rempli.Path.Elements().size(), 3u);
  EXPECT_EQ(rempli.Path.Elements()[0].Type, TTypeElementCheminGP::Arc);
  EXPECT_EQ(rempli.Path.Elements()[0].SweepAngle, -180);
  EXPECT_EQ(rempli.Path.Elements()[2].Type, TTypeElementCheminGP::FermerFigure);
  EXPECT_EQ(rempli.Brush, TGPSolidBrush(MakeColor(128, 255, 0, 0)));
  EXPECT_EQ(rempli.SmoothingMode, SmoothingModeAntiAlias8x8);
  EXPECT_EQ(rempli.PixelOffsetMode, PixelOffsetModeHalf);
  EXPECT_NE(e[0], e[1]);
}

// The largest difference of a channel between two images of one size.
int GPEcartMax(const QImage& AA, const QImage& AB) {
  int ecart = 0;
  for (int y = 0; y < AA.height(); ++y)
    for (int x = 0; x < AA.width(); ++x) {
      const QRgb a = AA.pixel(x, y);
      const QRgb b = AB.pixel(x, y);
      ecart = std::max({ecart, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
    }
  return ecart;
}

// The shapes of the reference image, with the modes the console draws with.
void GPDessinerFormes(TCanvas& ACanvas) {
  TGPGraphics g(ACanvas);
  g.SetSmoothingMode(SmoothingModeAntiAlias8x8);
  g.SetCompositingQuality(CompositingQualityHighQuality);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  g.FillRectangle(TGPHatchBrush(HatchStyleSphere, MakeColor(0, 90, 160), MakeColor(230, 240, 250)),
                  TGPRect{4, 4, 36, 28});
  g.DrawRectangle(TGPPen(MakeColor(0, 0, 0)), TGPRect{4, 4, 36, 28});
  // Alpha 140 lets the hatched rectangle show through where they overlap, so blending and drawing
  // order count in the picture.
  g.FillEllipse(TGPSolidBrush(MakeColor(140, 220, 30, 30)), TGPRect{24, 14, 40, 30});
  TGPPen tirets(MakeColor(20, 120, 20), 3);
  tirets.SetDashStyle(DashStyleDash);
  g.DrawEllipse(tirets, TGPRect{24, 14, 40, 30});
  g.FillPie(TGPHatchBrush(HatchStyleDarkUpwardDiagonal, MakeColor(200, 0, 0), MakeColor(160, 255, 220, 0)),
            TGPRect{70, 4, 44, 44}, -90, 250);
  g.DrawPie(TGPPen(MakeColor(80, 0, 0), 1.5f), TGPRect{70, 4, 44, 44}, -90, 250);
  g.DrawArc(TGPPen(MakeColor(0, 0, 200), 2), TGPRect{76, 10, 32, 32}, 160, 150);
  // The outline crosses itself, with five lines between alternate tips, so the picture also
  // depends on how the middle is filled.
  const TGPPoint etoile[] = {{10, 70}, {22, 40}, {34, 70}, {4, 52}, {40, 52}};
  g.FillPolygon(TGPHatchBrush(HatchStyleDiagonalCross, MakeColor(0, 0, 0), MakeColor(100, 0, 160, 255)), etoile);
  g.DrawPolygon(TGPPen(MakeColor(0, 0, 120)), etoile);
  TGPGraphicsPath pilule;
  pilule.AddArc(TGPRect{48, 54, 20, 20}, -90, -180);
  pilule.AddArc(TGPRect{88, 54, 20, 20}, 90, -180);
  pilule.CloseFigure();
  g.FillPath(TGPSolidBrush(MakeColor(180, 60, 60, 200)), pilule);
  g.DrawPath(TGPPen(MakeColor(0, 0, 0), 2), pilule);
  // Switched for the last drawing: with the default offset the level part of the one-pixel line
  // fills row 76 instead of straddling 75 and 76.
  g.SetPixelOffsetMode(PixelOffsetModeDefault);
  TGPPen points(MakeColor(0, 0, 0));
  points.SetDashStyle(DashStyleDashDotDot);
  const TGPPoint ligne[] = {{4, 76}, {60, 76}, {116, 50}};
  g.DrawLines(points, ligne);
}

TEST(TGPGraphicsEnregistre, MetafileReplaysAsDrawnOnABitmap) {
  TBitmap direct;
  direct.SetSize(120, 80);
  GPDessinerFormes(direct.Canvas());
  EXPECT_TRUE(ComparerAvecReference(ImageQt(direct), "gp-formes"));

  TMetafile metafile;
  metafile.SetWidth(120);
  metafile.SetHeight(80);
  {
    // The canvas has a scope of its own so that it is destroyed, and the recording finished,
    // before the metafile is drawn or replayed.
    TMetafileCanvas canvas(metafile);
    GPDessinerFormes(canvas);
  }
  TBitmap rejoue;
  rejoue.SetSize(120, 80);
  rejoue.Canvas().Draw(0, 0, metafile);
  // Replays paint through the painter of the picture being drawn, which
  // rounds its blends its own way: a step at most.
  EXPECT_TRUE(ComparerAvecReference(ImageQt(rejoue), "gp-formes"));
  EXPECT_LE(GPEcartMax(ImageQt(rejoue), ImageQt(direct)), 1);

  // Replayed onto a recorder, the drawings come back as they were made.
  TCanvasEnregistreur enregistreur;
  GPDessinerFormes(enregistreur);
  TCanvasEnregistreur copie;
  metafile.Rejouer(copie);
  EXPECT_EQ(copie.Enregistrements(), enregistreur.Enregistrements());
  // One record for each of the twelve drawing calls in GPDessinerFormes; two empty lists would
  // also have passed the comparison above.
  EXPECT_EQ(copie.Enregistrements().size(), 12u);
}

}  // namespace
}  // namespace orv
