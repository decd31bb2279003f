#include "ui/drawing/KBDrawingZone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/rtl/ImageBmp.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

class ZoneEssai : public TKBDrawingZone {
public:
  using TKBDrawingZone::HintShow;
  using TKBDrawingZone::TKBDrawingZone;
};

// A zone in a shown form whose owner counts its drawings and paints it blue.
struct FormeZone {
  FormeZone() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(20, 20, 160, 100);
    Zone = new ZoneEssai(Forme.get());
    Zone->SetColor(clYellow);
    Zone->OnCustomDraw = [this](TKBDrawingZone*, TCanvas& ACanvas, TDrawContexts AContextes) {
      ++Dessins;
      Contextes = AContextes;
      ACanvas.Brush().SetColor(clBlue);
      ACanvas.FillRect(TRect{0, 0, 5, 5});
    };
    Zone->SetParent(Forme.get());
    Forme->Show();
    TraiterEvenements();
  }
  std::unique_ptr<TForm> Forme;
  ZoneEssai* Zone;
  int Dessins = 0;
  TDrawContexts Contextes;
};

TColor Pixel(TControl& AControle, int AX, int AY) { return CaptureControle(AControle)->Canvas().Pixels(AX, AY); }

// The content is drawn at the first paint; a repaint only copies the bitmap; Invalidate draws at
// once and the paint after it copies.
TEST(KBDrawingZone, DrawsOnlyWhenStale) {
  TForm forme(nullptr);
  ZoneEssai neuve(&forme);
  EXPECT_EQ(neuve.Width(), 65);
  EXPECT_EQ(neuve.Height(), 17);
  EXPECT_FALSE(neuve.ContenuValide());
  EXPECT_EQ(neuve.Font().Name(), u"Arial");

  FormeZone f;
  EXPECT_EQ(f.Dessins, 1);
  EXPECT_EQ(Pixel(*f.Zone, 1, 1), clBlue);
  EXPECT_EQ(Pixel(*f.Zone, 30, 10), clYellow);
  f.Zone->Repaint();
  TraiterEvenements();
  EXPECT_EQ(f.Dessins, 1);
  f.Zone->Invalidate();
  EXPECT_EQ(f.Dessins, 2);
  f.Zone->Repaint();
  TraiterEvenements();
  EXPECT_EQ(f.Dessins, 2);
  // A colour change makes the content stale: it is drawn again, in the new colour.
  f.Zone->SetColor(clLime);
  f.Zone->Repaint();
  TraiterEvenements();
  EXPECT_GT(f.Dessins, 2);
  EXPECT_EQ(Pixel(*f.Zone, 30, 10), clLime);
  // Unbuffered, every paint draws on the control itself.
  f.Zone->SetBuffered(false);
  const int avant = f.Dessins;
  f.Zone->Repaint();
  TraiterEvenements();
  EXPECT_GT(f.Dessins, avant);
  EXPECT_EQ(Pixel(*f.Zone, 1, 1), clBlue);
}

// What is drawn on the screen surface shows over the picture without drawing it again, and goes
// when the picture is put back or drawn again.
TEST(KBDrawingZone, TheScreenSurfaceShowsOverThePictureUntilItIsPutBack) {
  FormeZone f;
  ASSERT_EQ(f.Dessins, 1);
  TCanvas& ecran = f.Zone->CanvasEcran();
  ecran.Brush().SetColor(clRed);
  ecran.FillRect(TRect{20, 5, 30, 10});
  TraiterEvenements();
  EXPECT_EQ(Pixel(*f.Zone, 25, 7), clRed);
  EXPECT_EQ(Pixel(*f.Zone, 1, 1), clBlue);
  EXPECT_EQ(f.Dessins, 1);
  // A second use draws over the first.
  f.Zone->CanvasEcran().FillRect(TRect{40, 5, 45, 10});
  TraiterEvenements();
  EXPECT_EQ(Pixel(*f.Zone, 25, 7), clRed);
  EXPECT_EQ(Pixel(*f.Zone, 42, 7), clRed);

  f.Zone->CopierTampon();
  TraiterEvenements();
  EXPECT_EQ(Pixel(*f.Zone, 25, 7), clYellow);
  EXPECT_EQ(f.Dessins, 1);

  f.Zone->CanvasEcran().FillRect(TRect{20, 5, 30, 10});
  f.Zone->Invalidate();
  TraiterEvenements();
  EXPECT_EQ(f.Dessins, 2);
  EXPECT_EQ(Pixel(*f.Zone, 25, 7), clYellow);
}

// A wider zone: the old pixels stay as they were, the new strip takes the zone's colour before its
// owner draws; sizes are kept within 0..65535.
TEST(KBDrawingZone, BufferGrowsKeepingItsPixels) {
  FormeZone f;
  TCanvas& c = f.Zone->CanvasDessin();
  for (int x = 0; x < 65; ++x) c.SetPixels(x, x % 17, static_cast<TColor>(x * 0x030507));
  TBitmap& tampon = f.Zone->Tampon();
  std::vector<std::vector<uint8_t>> lignes;
  const int pixels = tampon.PixelFormat() == pf32bit ? 4 : 3;
  for (int y = 0; y < tampon.Height(); ++y) {
    const uint8_t* ligne = tampon.ScanLine(y);
    lignes.emplace_back(ligne, ligne + 65 * pixels);
  }
  c.Brush().SetColor(clYellow);
  f.Zone->AjusterTampon(75, 17);
  ASSERT_EQ(tampon.Width(), 75);
  for (int y = 0; y < tampon.Height(); ++y)
    EXPECT_EQ(
        std::memcmp(tampon.ScanLine(y), lignes[static_cast<size_t>(y)].data(), lignes[static_cast<size_t>(y)].size()),
        0)
        << y;
  for (int x = 65; x < 75; ++x) EXPECT_EQ(c.Pixels(x, 3), clYellow) << x;

  // Through the size: the strip is in the zone's colour when the owner is called.
  TColor bandeAuDessin = clNone;
  f.Zone->OnCustomDraw = [&](TKBDrawingZone* AZone, TCanvas&, TDrawContexts) {
    bandeAuDessin = AZone->Tampon().Canvas().Pixels(80, 5);
  };
  f.Zone->SetColor(clFuchsia);
  f.Zone->SetBounds(f.Zone->Left(), f.Zone->Top(), 85, 17);
  EXPECT_EQ(bandeAuDessin, clFuchsia);
  EXPECT_EQ(f.Zone->LargeurTampon(), 85);

  f.Zone->AjusterTampon(-1, 5);
  EXPECT_EQ(tampon.Width(), 0);
  f.Zone->AjusterTampon(70000, 5);
  EXPECT_EQ(tampon.Width(), kCoteBmpMax);
  EXPECT_EQ(tampon.Height(), 5);
  // Too many pixels: the old bitmap, pen and brush stay.
  c.Brush().SetColor(clAqua);
  c.Pen().SetColor(clMaroon);
  c.Brush().SetStyle(bsClear);
  EXPECT_THROW(f.Zone->AjusterTampon(kCoteBmpMax, kCoteBmpMax), EOutOfResources);
  EXPECT_EQ(tampon.Width(), kCoteBmpMax);
  EXPECT_EQ(tampon.Height(), 5);
  EXPECT_EQ(c.Pen().Color(), clMaroon);
  EXPECT_EQ(c.Brush().Style(), bsClear);
}

// With tracking on, the mouse over the zone adds dcRollOver and draws again, leaving removes it;
// with tracking off nothing changes.
TEST(KBDrawingZone, RollOverFollowsTheMouse) {
  FormeZone f;
  SimulerEntree(*f.Zone);
  SimulerSortie(*f.Zone);
  EXPECT_EQ(f.Dessins, 1);
  EXPECT_FALSE(f.Zone->DrawContexts().Contient(dcRollOver));

  f.Zone->SetSuiviSurvol(true);
  SimulerEntree(*f.Zone);
  EXPECT_EQ(f.Dessins, 2);
  EXPECT_TRUE(f.Contextes.Contient(dcRollOver));
  SimulerSortie(*f.Zone);
  EXPECT_EQ(f.Dessins, 3);
  EXPECT_FALSE(f.Contextes.Contient(dcRollOver));
}

// The drag image is the content drawn for the drag; the normal picture comes back after it.
TEST(KBDrawingZone, DragImage) {
  FormeZone f;
  std::vector<bool> pourGlisser;
  f.Zone->OnCustomDraw = [&](TKBDrawingZone*, TCanvas& ACanvas, TDrawContexts AContextes) {
    pourGlisser.push_back(AContextes.Contient(dcDrag));
    ACanvas.Brush().SetColor(AContextes.Contient(dcDrag) ? clRed : clBlue);
    ACanvas.FillRect(TRect{0, 0, 5, 5});
  };
  TDragImageList* images = f.Zone->GetDragImages();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(pourGlisser, (std::vector<bool>{true, false}));
  ASSERT_EQ(images->Count(), 1);
  EXPECT_EQ(images->Width(), 65);
  EXPECT_EQ(const_cast<TBitmap&>(images->Image(0)).Canvas().Pixels(1, 1), clRed);
  EXPECT_EQ(f.Zone->Tampon().Canvas().Pixels(1, 1), clBlue);
  EXPECT_FALSE(f.Zone->DrawContexts().Contient(dcDrag));
}

// The hint as the cursor shows it: the zone's own, or the one its event makes, on white; nothing for
// an empty one. Shown, it comes back 300 ms after the cursor moves and stays 5 s.
TEST(KBDrawingZone, Hints) {
  FormeZone f;
  f.Zone->SetShowHint(true);
  f.Zone->SetHint(u"abc");
  const auto propre = SimulerInfoBulle(*f.Zone, TPoint{7, 3});
  ASSERT_TRUE(propre.has_value());
  EXPECT_EQ(propre->Texte, u"abc");
  EXPECT_NE(propre->Couleur, ColorToRGB(clWhite));
  THintInfo info;
  info.HintStr = f.Zone->Hint();
  EXPECT_EQ(f.Zone->HintShow(info), 0);
  EXPECT_EQ(info.ReshowTimeout, 300);
  EXPECT_EQ(info.HideTimeout, 5000);
  EXPECT_EQ(info.HintColor, clInfoBk);

  TPoint vu;
  f.Zone->SetOnHint([&](TComponent&, int AX, int AY, String& AHint) {
    vu = TPoint{AX, AY};
    AHint += u" (2)";
  });
  const auto change = SimulerInfoBulle(*f.Zone, TPoint{7, 3});
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(change->Texte, u"abc (2)");
  EXPECT_EQ(change->Couleur, ColorToRGB(clWhite));
  EXPECT_EQ(vu, (TPoint{7, 3}));

  f.Zone->SetOnHint([](TComponent&, int, int, String& AHint) { AHint.clear(); });
  EXPECT_FALSE(SimulerInfoBulle(*f.Zone, TPoint{7, 3}).has_value());
  THintInfo vide;
  f.Zone->HintShow(vide);
  EXPECT_TRUE(vide.HintStr.empty());
  EXPECT_EQ(vide.ReshowTimeout, 0);
  EXPECT_EQ(vide.HideTimeout, 2500);
}

}  // namespace
}  // namespace orv
