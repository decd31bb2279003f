#include "ui/pictograms/KBPiktFontImage.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

struct FormeImage {
  explicit FormeImage(int ALargeur = 40, int AHauteur = 20) : Forme(std::make_unique<TForm>(nullptr)) {
    DeclarerPictogrammes();
    ChargerPolicePikt();
    Forme->SetBounds(20, 20, 160, 100);
    Image = new TKBPiktFontImage(Forme.get());
    Image->SetParent(Forme.get());
    Image->SetColor(clWhite);
    Image->SetBounds(4, 4, ALargeur, AHauteur);
    Forme->Show();
    TraiterEvenements();
  }
  // The box of the pixels that are not the white ground, on the screen.
  TRect Encre() {
    const auto capture = CaptureControle(*Image);
    TRect boite{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < capture->Height(); ++y)
      for (int x = 0; x < capture->Width(); ++x)
        if (ColorToRGB(capture->Canvas().Pixels(x, y)) != 0xFFFFFF) {
          boite.Left = std::min(boite.Left, x);
          boite.Top = std::min(boite.Top, y);
          boite.Right = std::max(boite.Right, x + 1);
          boite.Bottom = std::max(boite.Bottom, y + 1);
        }
    return boite;
  }
  int Compter(TColor ACouleur) {
    const auto capture = CaptureControle(*Image);
    int n = 0;
    for (int y = 0; y < capture->Height(); ++y)
      for (int x = 0; x < capture->Width(); ++x)
        n += ColorToRGB(capture->Canvas().Pixels(x, y)) == ColorToRGB(ACouleur);
    return n;
  }
  std::unique_ptr<TForm> Forme;
  TKBPiktFontImage* Image;
};

// A new control shows the bug, centred, as large as the smaller side; a given size at the top
// stands in its square (12, 0)-(28, 16) of a 40 x 20 control.
TEST(KBPiktFontImage, GlyphInItsSquare) {
  FormeImage f;
  EXPECT_EQ(f.Image->InfoChar().CodeChar(), C_icon_bug);
  const TRect plein = f.Encre();
  EXPECT_GE(plein.Left, 10);
  EXPECT_LE(plein.Right, 30);
  EXPECT_GE(plein.Height(), 14);
  EXPECT_NEAR(plein.Left + plein.Right, 40, 2);

  f.Image->SetGlyphSize(16);
  f.Image->SetVerticalAlignment(taAlignTop);
  TraiterEvenements();
  const TRect carre = f.Encre();
  EXPECT_GE(carre.Left, 12);
  EXPECT_GE(carre.Top, 0);
  EXPECT_LE(carre.Right, 28);
  EXPECT_LE(carre.Bottom, 16);
  EXPECT_GE(carre.Height(), 10);
  f.Image->SetVerticalAlignment(taAlignBottom);
  TraiterEvenements();
  EXPECT_GE(f.Encre().Top, 4);
}

TEST(KBPiktFontImage, ScaleTakesTheGlyphSizeAlong) {
  FormeImage f;
  f.Image->ChangeScale(2, 1);
  EXPECT_EQ(f.Image->GlyphSize(), 0);
  f.Image->SetGlyphSize(16);
  f.Image->ChangeScale(2, 1);
  EXPECT_EQ(f.Image->GlyphSize(), 32);
  f.Image->ChangeScale(1, 4);
  EXPECT_EQ(f.Image->GlyphSize(), 8);
  // A change of the screen's resolution rescales the window and so the glyph.
  const int dpi = Screen().PixelsPerInch();
  Screen().SetPixelsPerInch(dpi * 2);
  EXPECT_EQ(f.Image->GlyphSize(), 16);
  Screen().SetPixelsPerInch(dpi);
  EXPECT_EQ(f.Image->GlyphSize(), 8);
}

// Disabled, the sign takes the disabled colour; framed, a border on the background colour.
TEST(KBPiktFontImage, StateAndFrame) {
  FormeImage f(40, 40);
  f.Image->SetInfoChar(TypeInfoChar::CreateFull(C_icon_user, fsCheckAll, taAlignBottom, fcNone, efsNormal));
  TraiterEvenements();
  EXPECT_GT(f.Compter(GetCouleurVerte(false)), 5);
  f.Image->SetEnabled(false);
  f.Image->Invalidate();
  TraiterEvenements();
  EXPECT_EQ(f.Compter(GetCouleurVerte(false)), 0);
  EXPECT_GT(f.Compter(GetCouleurPictogramme(false)), 5);

  f.Image->SetEncadre(true);
  TraiterEvenements();
  const auto capture = CaptureControle(*f.Image);
  EXPECT_EQ(ColorToRGB(capture->Canvas().Pixels(0, 0)), ColorToRGB(GetCouleurBordure()));
  EXPECT_EQ(ColorToRGB(capture->Canvas().Pixels(39, 20)), ColorToRGB(GetCouleurBordure()));
  EXPECT_EQ(ColorToRGB(capture->Canvas().Pixels(1, 1)), ColorToRGB(GetCouleurFond()));
}

// The control hears the mouse as a user clicks it; a new glyph shows at once.
TEST(KBPiktFontImage, ClickAndNewGlyph) {
  FormeImage f;
  int clics = 0;
  f.Image->OnClick = [&](TComponent&) { ++clics; };
  SimulerClic(*f.Image, TPoint{20, 10});
  EXPECT_EQ(clics, 1);
  f.Image->DefinirGlyphe(C_icon_lock, clRed);
  TraiterEvenements();
  EXPECT_EQ(f.Image->InfoChar().CodeChar(), C_icon_lock);
  EXPECT_GT(f.Compter(clRed), 10);
}

}  // namespace
}  // namespace orv
