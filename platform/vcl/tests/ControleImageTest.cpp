#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/PngImage.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

TEST(TImage, ThePictureIsPlacedAtTheCornerCentredStretchedOrFittedWithItsProportions) {
  struct Cas {
    int LargeurImage, HauteurImage;
    bool Etire, Centre, Proportionnel;
    TRect Attendu;
  };
  // In an image of 100 x 60.
  const std::vector<Cas> table = {
      {40, 20, false, false, false, Rect(0, 0, 40, 20)},   {40, 20, false, true, false, Rect(30, 20, 70, 40)},
      {40, 20, true, false, false, Rect(0, 0, 100, 60)},   {40, 20, true, false, true, Rect(0, 0, 100, 50)},
      {40, 20, true, true, true, Rect(0, 5, 100, 55)},     {40, 20, false, false, true, Rect(0, 0, 40, 20)},
      {200, 100, false, false, true, Rect(0, 0, 100, 50)}, {20, 40, true, false, true, Rect(0, 0, 30, 60)},
      {300, 100, false, true, true, Rect(0, 13, 100, 46)},
  };
  TImage image(nullptr);
  image.SetBounds(0, 0, 100, 60);
  EXPECT_EQ(image.DestRect(), Rect(0, 0, 0, 0));
  for (const Cas& c : table) {
    image.Picture().Bitmap().SetSize(c.LargeurImage, c.HauteurImage);
    image.SetStretch(c.Etire);
    image.SetCenter(c.Centre);
    image.SetProportional(c.Proportionnel);
    EXPECT_EQ(image.DestRect(), c.Attendu) << &c - table.data();
  }
}

TEST(TImage, WhatIsDrawnOnItsCanvasShowsStretchedAndTheMouseIsHeard) {
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 120, 80);
  forme.SetColor(clWhite);
  auto& image = Creer<TImage>(forme);
  image.SetParent(&forme);
  image.SetBounds(10, 10, 40, 20);
  std::vector<TPoint> appuis;
  image.OnMouseDown = [&](TComponent&, TMouseButton, TShiftState, int AX, int AY) { appuis.push_back({AX, AY}); };
  forme.Show();
  TraiterEvenements();
  // An empty image gets a bitmap of its size to draw on: its right half in red.
  image.Canvas().Brush().SetColor(clRed);
  image.Canvas().FillRect(Rect(20, 0, 40, 20));
  EXPECT_EQ(image.Picture().Width(), 40);
  TraiterEvenements();
  const QImage avant = ImageQt(*CaptureControle(image));
  EXPECT_EQ(avant.pixelColor(5, 5), QColor(Qt::white));
  EXPECT_EQ(avant.pixelColor(30, 5), QColor(Qt::red));
  // Stretched over an image twice as wide, the red half starts at 40.
  image.SetWidth(80);
  image.SetStretch(true);
  TraiterEvenements();
  const QImage apres = ImageQt(*CaptureControle(image));
  EXPECT_EQ(apres.pixelColor(38, 5), QColor(Qt::white));
  EXPECT_EQ(apres.pixelColor(42, 5), QColor(Qt::red));

  SimulerClic(image, TPoint{5, 6});
  EXPECT_EQ(appuis, (std::vector<TPoint>{{5, 6}}));

  // A picture of another kind is not drawn over: it would be lost for an empty bitmap.
  TPngImage png;
  png.SetSize(3, 2);
  image.Picture().SetGraphic(&png);
  EXPECT_THROW(image.Canvas(), EInvalidOperation);
  EXPECT_EQ(image.Picture().Width(), 3);
}

}  // namespace
}  // namespace orv
