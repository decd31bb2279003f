/*
 * Tests a two-state switch drawn in a host control on a 96-DPI form. The host gives the switch its
 * rectangle while painting, so a test sets the texts, repaints and pumps events before it clicks
 * or captures. The cases cover the preferred width, the flip on a click with its event, the
 * disabled state and a reference picture of both states.
 */
#include "ui/inputs/DrawToggleSwitch.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/ListeControlesDessines.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/KBDoubleBufferedCtrl.h"

namespace orv {
namespace {

class HoteInterrupteur : public TKBDoubleBufferedCtrl {
public:
  explicit HoteInterrupteur(TComponent* AOwner)
      : TKBDoubleBufferedCtrl(AOwner), Liste(*this), Inter(Liste.Creer<TDrawToggleSwitch>()) {
    SetColor(clWhite);
  }
  TListeControlesDessines Liste;
  TDrawToggleSwitch& Inter;

protected:
  void DessinerContenu() override {
    // The width is asked for again at each paint, because it changes with the state's bold or
    // normal text.
    Inter.SetBoundsRect(Rect(4, 4, 4 + Inter.GetPreferredWidth(), 4 + Inter.GetHeight()));
    Inter.SetVisible(true);
  }
};

struct InterrupteurSurForme {
  InterrupteurSurForme()
      : Dpi(Screen().PixelsPerInch()),
        Forme((DeclarerRessourcesDessin(), Screen().SetPixelsPerInch(96), std::make_unique<TForm>(nullptr))) {
    Forme->SetBounds(20, 20, 300, 60);
    Hote = new HoteInterrupteur(Forme.get());
    Hote->SetParent(Forme.get());
    Hote->SetBounds(0, 0, 280, 40);
    Forme->Show();
    TraiterEvenements();
  }
  ~InterrupteurSurForme() {
    // Destroying the form also destroys the host it owns; the screen's DPI is restored only
    // afterwards.
    Forme.reset();
    Screen().SetPixelsPerInch(Dpi);
  }
  // Must precede Forme, whose initialiser overwrites the DPI saved here.
  const int Dpi;
  std::unique_ptr<TForm> Forme;
  HoteInterrupteur* Hote;
};

TEST(TDrawToggleSwitch, PreferredWidthFollowsTheTextOfTheState) {
  InterrupteurSurForme f;
  TDrawToggleSwitch& t = f.Hote->Inter;
  t.FTexteDroite = u"Activé";
  // The font has to be applied before measuring, since the text sizes depend on it. No repaint has
  // happened since the text was set, so both steps are called by hand.
  t.ApplyFontAndColors();
  t.MeasureText();
  const int h = t.GetHeight();
  EXPECT_EQ(h, 14);
  EXPECT_GT(t.FTailleDroiteGras.cx, t.FTailleDroiteNormal.cx);
  // With h = 14 the fixed part is 28 + 7 = 35 pixels, and the right text's width is added to it.
  EXPECT_EQ(t.GetPreferredWidth(), 2 * h + h / 2 + t.FTailleDroiteNormal.cx);
  // Both weights were measured above, so changing the state alone switches the width to the bold
  // size, with no new measurement.
  t.FChecked = true;
  EXPECT_EQ(t.GetPreferredWidth(), 2 * h + h / 2 + t.FTailleDroiteGras.cx);
}

TEST(TDrawToggleSwitch, AClickFlipsItAndRaisesOnClick) {
  InterrupteurSurForme f;
  TDrawToggleSwitch& t = f.Hote->Inter;
  t.FTexteGauche = u"Non";
  t.FTexteDroite = u"Oui";
  f.Hote->Repaint();
  TraiterEvenements();
  int clics = 0;
  t.FOnClick = [&](TDrawControl&) {
    ++clics;
    EXPECT_TRUE(t.FChecked) << "the value flips before the event";
  };
  const TRect r = t.GetBoundsRect();
  SimulerClic(*f.Hote, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  TraiterEvenements();
  EXPECT_EQ(clics, 1);
  EXPECT_TRUE(t.FChecked);
  // The handler expects the switch to be on, so it is removed before the second click turns it
  // off.
  t.FOnClick = nullptr;
  SimulerClic(*f.Hote, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  TraiterEvenements();
  EXPECT_FALSE(t.FChecked);
  t.SetEnabled(false);
  SimulerClic(*f.Hote, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  TraiterEvenements();
  EXPECT_FALSE(t.FChecked) << "disabled: no flip";
}

// Off (the left text bold) and on (the right text bold), one above the other.
TEST(TDrawToggleSwitchReference, OffThenOn) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TBitmap planche;
  planche.SetSize(200, 60);
  for (int i = 0; i < 2; ++i) {
    InterrupteurSurForme f;
    TDrawToggleSwitch& t = f.Hote->Inter;
    t.FTexteGauche = u"Désactivé";
    t.FTexteDroite = u"Activé";
    t.SetValeur(i == 1);
    f.Hote->Repaint();
    TraiterEvenements();
    // Each state has its own form and gets a 30-pixel band of the sheet: off in rows 0 to 29, on
    // in rows 30 to 59.
    planche.Canvas().CopyRect(Rect(0, i * 30, 200, i * 30 + 30), CaptureControle(*f.Hote)->Canvas(),
                              Rect(0, 0, 200, 30));
  }
  EXPECT_TRUE(ComparerAvecReference(planche, "interrupteur"));
}

}  // namespace
}  // namespace orv
