#include "ui/drawing/KBDoubleBufferedCtrl.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/rtl/ImageBmp.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// Counts its drawings and the events it raises.
class ControleCompte : public TKBDoubleBufferedCtrl {
public:
  explicit ControleCompte(TComponent* AOwner) : TKBDoubleBufferedCtrl(AOwner) {
    OnEndUpdate = [this](TComponent&) { ++FinsMiseAJour; };
    OnRecreateBuffer = [this](TComponent&) { ++Reconstructions; };
  }
  int Dessins = 0;
  int FinsMiseAJour = 0;
  int Reconstructions = 0;
  bool AntiAliasAuDessin = false;
  bool GraphicsAuDessin = false;

protected:
  void DessinerContenu() override {
    ++Dessins;
    AntiAliasAuDessin = EstDessinAntiAlias();
    GraphicsAuDessin = Graphics() != nullptr;
    GetCanvasDessin().Brush().SetColor(clRed);
    GetCanvasDessin().FillRect(Rect(2, 2, 6, 6));
  }
};

struct FormeControle {
  explicit FormeControle(bool AMontrer = true) : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(20, 20, 160, 100);
    Controle = new ControleCompte(Forme.get());
    Controle->SetParent(Forme.get());
    Controle->SetBounds(5, 5, 60, 40);
    if (AMontrer) {
      Forme->Show();
      TraiterEvenements();
    }
  }
  std::unique_ptr<TForm> Forme;
  ControleCompte* Controle;
};

TEST(KBDoubleBufferedCtrl, NothingIsDrawnBeforeTheFirstPaintNorWhileAnUpdateIsBracketed) {
  FormeControle f(false);
  ControleCompte& c = *f.Controle;
  c.Invalidate();
  c.Repaint();
  EXPECT_EQ(c.Dessins, 0);
  EXPECT_FALSE(c.Pret());

  f.Forme->Show();
  TraiterEvenements();
  EXPECT_TRUE(c.Pret());
  EXPECT_EQ(c.Dessins, 1);
  EXPECT_EQ(c.FinsMiseAJour, 1);  // the first paint, once
  c.Repaint();
  EXPECT_EQ(c.FinsMiseAJour, 1);

  const int dessins = c.Dessins;
  c.BeginUpdate();
  c.BeginUpdate();
  c.Invalidate();
  c.Repaint();
  TraiterEvenements();
  c.EndUpdate();
  TraiterEvenements();
  EXPECT_EQ(c.Dessins, dessins);
  EXPECT_EQ(c.FinsMiseAJour, 1);
  c.EndUpdate();
  EXPECT_EQ(c.Dessins, dessins + 1);
  EXPECT_EQ(c.FinsMiseAJour, 2);
  // Never below 0: an extra EndUpdate neither draws nor raises.
  c.EndUpdate();
  EXPECT_FALSE(c.EnMiseAJour());
  EXPECT_EQ(c.FinsMiseAJour, 2);
  EXPECT_EQ(c.Dessins, dessins + 1);
}

TEST(KBDoubleBufferedCtrl, AssurerPretLetsRepaintDrawBeforeAnyPaint) {
  FormeControle f;
  FormeControle cache(false);
  ControleCompte& c = *cache.Controle;
  c.Repaint();
  EXPECT_EQ(c.Dessins, 0);
  c.AssurerPret();
  c.Redessiner();
  c.RedessinerBuffer(c.ClientWidth(), c.ClientHeight());
  EXPECT_EQ(c.Dessins, 1);
  EXPECT_EQ(c.Reconstructions, 1);
  EXPECT_EQ(c.Buffer().Canvas().Pixels(3, 3), clRed);
}

TEST(KBDoubleBufferedCtrl, FiveResizesWithinTheDelayRebuildOnce) {
  AvancerTemps(0);
  FormeControle f;
  ControleCompte& c = *f.Controle;
  const int dessins = c.Dessins;
  for (int i = 1; i <= 5; ++i) {
    c.SetBounds(5, 5, 60 + i * 3, 40 + i);
    AvancerTemps(15);
  }
  AvancerTemps(99 - 15);
  EXPECT_EQ(c.Dessins, dessins);
  AvancerTemps(1);
  EXPECT_EQ(c.Dessins, dessins + 1);
  EXPECT_EQ(c.BufferRect().Width(), 75);
  AvancerTemps(500);
  EXPECT_EQ(c.Dessins, dessins + 1);
}

TEST(KBDoubleBufferedCtrl, BufferSizesAreClamped) {
  struct Cas {
    int W, H, LargeurRect, LargeurBuffer, HauteurBuffer;
  };
  // The rectangle takes 0..65535; the bitmap no more than the platform's
  // bitmaps allow on a side.
  const Cas cas[] = {{0, -3, 0, 1, 1}, {70000, 10, 65535, kCoteBmpMax, 10}, {12, 7, 12, 12, 7}};
  FormeControle f(false);
  for (const Cas& k : cas) {
    f.Controle->RedessinerBuffer(k.W, k.H);
    EXPECT_EQ(f.Controle->BufferRect().Width(), k.LargeurRect) << k.W;
    EXPECT_EQ(f.Controle->Buffer().Width(), k.LargeurBuffer) << k.W;
    EXPECT_EQ(f.Controle->Buffer().Height(), k.HauteurBuffer) << k.H;
  }
}

TEST(KBDoubleBufferedCtrl, AntiAliasingFollowsTheProgramSwitchAndMetafiles) {
  FormeControle f(false);
  ControleCompte& c = *f.Controle;
  c.RedessinerBuffer(20, 20);
  EXPECT_TRUE(c.AntiAliasAuDessin);
  EXPECT_TRUE(c.GraphicsAuDessin);

  TMetafile image;
  TMetafileCanvas meta(image);
  c.SetModeImpression(&meta);
  EXPECT_TRUE(c.EstDessinMetafile());
  EXPECT_TRUE(c.EstDessinMetafileOuImpression());
  EXPECT_FALSE(c.EstDessinAntiAlias());
  c.RedessinerBuffer(20, 20);
  EXPECT_FALSE(c.GraphicsAuDessin);
  c.SetModeImpression(nullptr);

  RestrictionsApiWindows().SansGDIPlus = true;
  c.RedessinerBuffer(20, 20);
  RestrictionsApiWindows().SansGDIPlus = false;
  EXPECT_FALSE(c.AntiAliasAuDessin);
  EXPECT_FALSE(c.GraphicsAuDessin);
}

TEST(KBDoubleBufferedCtrl, ValeurAuDpiFollowsTheScale) {
  FormeControle f(false);
  f.Controle->ChangeScale(144, 96);
  EXPECT_EQ(f.Controle->ValeurAuDPI(8), 12);
}

}  // namespace
}  // namespace orv
