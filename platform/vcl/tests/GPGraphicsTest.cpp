#include "platform/vcl/GPGraphics.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/CanvasQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/essais/Reference.h"

namespace orv {
namespace {

constexpr TGPColor kGPNoir = MakeColor(0, 0, 0);
constexpr TGPColor kGPBlanc = MakeColor(255, 255, 255);

// A white bitmap and a graphics object on its canvas.
struct GPFeuille {
  GPFeuille(int ALargeur, int AHauteur) {
    Bitmap.SetSize(ALargeur, AHauteur);
    Graphics = std::make_unique<TGPGraphics>(Bitmap.Canvas());
  }
  QRgb Pixel(int X, int Y) const { return ImageQt(Bitmap).pixel(X, Y) & 0xFFFFFF; }
  // How much of each pixel black covers, by quarters: '.' none, '1' to '3',
  // '#' whole (drawings in black on the white bitmap).
  std::vector<std::string> Couverture() const {
    std::vector<std::string> lignes;
    for (int y = 0; y < Bitmap.Height(); ++y) {
      std::string ligne;
      for (int x = 0; x < Bitmap.Width(); ++x) {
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

  TBitmap Bitmap;
  std::unique_ptr<TGPGraphics> Graphics;
};

TEST(TGPGraphics, FilledEllipseIsSymmetricWithGreyEdgesOnlyWhenSmoothed) {
  struct Cas {
    TSmoothingMode Lissage;
    TPixelOffsetMode Decalage;
    int Miroir;  // pixel x mirrors pixel Miroir - x
  };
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
    int Vert;  // green and blue of red over white
  };
  for (const Cas c : {Cas{128, 127}, Cas{255, 0}, Cas{0, 255}, Cas{64, 191}}) {
    SCOPED_TRACE(int{c.Alpha});
    GPFeuille feuille(4, 4);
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
  const Cas cas[] = {
      {"line, default", PixelOffsetModeDefault, false,
       GPCarte({"............", "............", "............", "............", "............",
                "2#########2."})},
      {"line, half", PixelOffsetModeHalf, false,
       GPCarte({"............", "............", "............", "............", "2222222222..",
                "2222222222.."})},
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
  const Cas cas[] = {{DashStyleSolid, 1, "#"},           {DashStyleDash, 1, "###."},
                     {DashStyleDot, 1, "#."},            {DashStyleDashDot, 1, "###.#."},
                     {DashStyleDashDotDot, 1, "###.#.#."}, {DashStyleDash, 2, "######.."},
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
  const Cas cas[] = {{0, 90, "...#"},     {-90, -180, "#.#."}, {90, 90, "..#."}, {180, 90, "#..."},
                     {270, 90, ".#.."},   {-90, 180, ".#.#"},  {0, 360, "####"}, {45, 720, "####"},
                     {-720, 90, "...#"}, {30, 0, "...."}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Debut << " sur " << c.Balayage);
    GPFeuille feuille(40, 40);
    feuille.Graphics->SetSmoothingMode(SmoothingModeAntiAlias8x8);
    feuille.Graphics->FillPie(TGPSolidBrush(kGPNoir), TGPRect{0, 0, 40, 40}, c.Debut, c.Balayage);
    std::string quarts;
    for (TPoint p : {TPoint{10, 10}, TPoint{30, 10}, TPoint{10, 30}, TPoint{30, 30}})
      quarts += feuille.Pixel(p.X, p.Y) == 0 ? '#' : '.';
    EXPECT_EQ(quarts, c.Quarts);
  }
  // On a flat ellipse the angle is the direction of the point from the
  // centre: a slice from 0 to 45 degrees ends on the diagonal through it.
  GPFeuille plate(80, 40);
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
       [&](TGPGraphicsPath& c) {
         c.AddArc(gauche, 90, 180);
         c.AddLine(10, 0, 30, 0);
         c.AddArc(droite, 270, 180);
         c.AddLine(30, 20, 10, 20);
         c.CloseFigure();
       },
       "##.#"},
      {"arcs of one figure join by themselves",
       [&](TGPGraphicsPath& c) {
         c.AddArc(gauche, -90, -180);
         c.AddArc(droite, 90, -180);
         c.CloseFigure();
       },
       "##.#"},
      {"a new figure for each arc: two half discs",
       [&](TGPGraphicsPath& c) {
         c.AddArc(gauche, 90, 180);
         c.StartFigure();
         c.AddArc(droite, 270, 180);
       },
       "...#"},
      {"an ellipse inside a polygon is a hole",
       [&](TGPGraphicsPath& c) {
         const TGPPoint carre[] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
         c.AddPolygon(carre);
         c.AddEllipse(TGPRect{10, 2, 20, 16});
       },
       ".###"},
      {"a pie stands alone", [&](TGPGraphicsPath& c) { c.AddPie(droite, 90, 180); }, "...."},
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
    for (TPoint p : {TPoint{20, 10}, TPoint{20, 1}, TPoint{0, 0}, TPoint{6, 10}})
      points += feuille.Pixel(p.X, p.Y) == 0 ? '#' : '.';
    EXPECT_EQ(points, c.Points);
  }
}

TEST(TGPGraphics, DrawsThroughTheCanvasClipAndSkipsWhatIsEmpty) {
  GPFeuille feuille(20, 20);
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

}  // namespace
}  // namespace orv
