#include "debug/espion/CadreSelection.h"

#include <gtest/gtest.h>

#include "debug/espion/ArbreControlesEspion.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

// A shown form with three buttons and a panel "Cadre" whose inner panel "Large" is wider and
// taller than it.
class CadreSelection : public testing::Test {
protected:
  void SetUp() override {
    FForme.SetBounds(0, 0, 320, 200);
    for (int i = 0; i < 3; ++i) {
      FBoutons[i].SetParent(&FForme);
      FBoutons[i].SetBounds(10 + 70 * i, 10, 60, 25);
    }
    FCadre.SetParent(&FForme);
    FCadre.SetBounds(20, 60, 100, 50);
    FLarge.SetParent(&FCadre);
    FLarge.SetBounds(0, 0, 120, 60);
    FForme.Show();
    TraiterEvenements();
    FArbre.Remplir(FBoutons[0], nullptr, nullptr, true);
  }

  TForm FForme{nullptr};
  TButton FBoutons[3]{TButton(&FForme), TButton(&FForme), TButton(&FForme)};
  TPanel FCadre{&FForme};
  TPanel FLarge{&FForme};
  TArbreControlesEspion FArbre;
  TWCtrlFrameRect FCadreSelection{&FArbre};
};

TEST_F(CadreSelection, AControlBeyondItsParentGetsRedTrianglesAndItsParentFramedInRed) {
  FCadreSelection.DessinerCadre(FLarge, dtControls);
  TBitmap& image = FCadreSelection.Image();
  ASSERT_EQ(image.Width(), 120);
  ASSERT_EQ(image.Height(), 60);
  EXPECT_EQ(FCadreSelection.Left(), FLarge.ClientToScreen(TPoint{0, 0}).X);
  const TColor rouge = GetCouleurRouge();
  // The parent's client area (100 x 50) framed in red, inside the light blue of a shown control.
  EXPECT_EQ(image.Canvas().Pixels(50, 0), rouge);
  EXPECT_EQ(image.Canvas().Pixels(99, 20), rouge);
  EXPECT_EQ(image.Canvas().Pixels(110, 55), RGB(166, 202, 240));
  EXPECT_TRUE(ComparerAvecReference(image, "cadre-selection-debordement"));
}

TEST_F(CadreSelection, FindingTheControlsOfAClassFramesEachOfThemInTheirForm) {
  FCadreSelection.DessinerCadre(FBoutons[1], dtFindFormControls);
  TBitmap& image = FCadreSelection.Image();
  EXPECT_EQ(image.Width(), FForme.ClientWidth());
  EXPECT_EQ(image.Height(), FForme.ClientHeight());
  // Each button framed black, then white one pixel inside.
  for (const TButton& b : FBoutons) {
    EXPECT_EQ(image.Canvas().Pixels(b.Left() + b.Width() / 2, b.Top() + b.Height() - 1), clBlack);
    EXPECT_EQ(image.Canvas().Pixels(b.Left() + b.Width() / 2, b.Top() + b.Height() - 2), clWhite);
  }
  EXPECT_TRUE(ComparerAvecReference(image, "cadre-selection-recherche"));
}

TEST_F(CadreSelection, NothingIsDrawnForAControlOutsideAnyForm) {
  TPanel seul(nullptr);
  TButton dedans(nullptr);
  dedans.SetParent(&seul);
  FArbre.Remplir(dedans, nullptr, nullptr, true);
  FCadreSelection.DessinerCadre(dedans, dtFindFormControls);
  EXPECT_EQ(FCadreSelection.Image().Width(), 0);
  // A control not on the screen is shown in dark orange.
  FCadreSelection.DessinerCadre(dedans, dtControl);
  EXPECT_EQ(FCadreSelection.Image().Canvas().Pixels(5, 5), RGB(255, 140, 0));
}

}  // namespace
}  // namespace orv
