/*
 * Checks drawing laid over a control outside its Paint method. The overlay is drawn on
 * CanvasFenetre and shown by PresenterFenetre, then removed either by EffacerSurcouche or by the
 * next paint. A paint counter tells these two ways apart, and captures of the control are compared
 * pixel by pixel.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A control that paints a green field with a red block and counts its paints.
class ControleCompte : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Peintures = 0;

protected:
  void Paint() override {
    ++Peintures;
    TCanvas& c = Canvas();
    c.Brush().SetColor(clGreen);
    c.FillRect(Rect(0, 0, Width(), Height()));
    c.Brush().SetColor(clRed);
    // The block covers pixels 4 to 11 both ways, so (6, 6) is red while (30, 30) and (50, 10) stay
    // green.
    c.FillRect(Rect(4, 4, 12, 12));
  }
};

struct FormeControle {
  FormeControle() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(20, 20, 120, 80);
    // The form owns the control, so the raw pointer is valid as long as Forme is.
    Controle = new ControleCompte(Forme.get());
    Controle->SetParent(Forme.get());
    Controle->SetBounds(5, 5, 60, 40);
    Forme->Show();
    TraiterEvenements();
  }
  std::unique_ptr<TForm> Forme;
  ControleCompte* Controle;
};

bool MemesPixels(TBitmap& AUne, TBitmap& AAutre) {
  if (AUne.Width() != AAutre.Width() || AUne.Height() != AAutre.Height()) return false;
  for (int y = 0; y < AUne.Height(); ++y)
    for (int x = 0; x < AUne.Width(); ++x)
      if (AUne.Canvas().Pixels(x, y) != AAutre.Canvas().Pixels(x, y)) return false;
  return true;
}

TEST(CanvasFenetre, AnOverlayShowsOverTheLastPaintingWithoutPaintAndGoesWithTheNextPaint) {
  FormeControle f;
  const std::unique_ptr<TBitmap> avant = CaptureControle(*f.Controle);
  // Read once the form is shown and captured: drawing, presenting and erasing the overlay must all
  // leave this count unchanged.
  const int peintures = f.Controle->Peintures;
  ASSERT_GT(peintures, 0);
  ASSERT_EQ(avant->Canvas().Pixels(30, 30), clGreen);

  TCanvas& c = f.Controle->CanvasFenetre();
  c.Brush().SetColor(clBlue);
  c.FillRect(Rect(20, 20, 40, 35));
  f.Controle->PresenterFenetre();
  const std::unique_ptr<TBitmap> dessus = CaptureControle(*f.Controle);
  EXPECT_EQ(dessus->Canvas().Pixels(30, 30), clBlue);
  EXPECT_EQ(dessus->Canvas().Pixels(6, 6), clRed);  // the painting shows around the overlay
  EXPECT_EQ(dessus->Canvas().Pixels(50, 10), clGreen);
  EXPECT_EQ(f.Controle->Peintures, peintures);

  f.Controle->EffacerSurcouche();
  EXPECT_TRUE(MemesPixels(*CaptureControle(*f.Controle), *avant));
  EXPECT_EQ(f.Controle->Peintures, peintures);

  // Drawn again, then a paint: the overlay is gone.
  f.Controle->CanvasFenetre().Brush().SetColor(clBlue);
  f.Controle->CanvasFenetre().FillRect(Rect(20, 20, 40, 35));
  f.Controle->PresenterFenetre();
  f.Controle->Repaint();
  // Exactly one more paint, the one Repaint asked for.
  EXPECT_EQ(f.Controle->Peintures, peintures + 1);
  EXPECT_TRUE(MemesPixels(*CaptureControle(*f.Controle), *avant));
}

}  // namespace
}  // namespace orv
