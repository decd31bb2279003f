#include <gmock/gmock.h>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <memory>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A panel that paints a frame, two colour blocks and a word: a missing
// glyph or block shows in the picture.
class PanneauPeint : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Peintures = 0;
  String Texte = u"Orvalis";

protected:
  void Paint() override {
    ++Peintures;
    TCanvas& c = Canvas();
    c.Brush().SetColor(clWhite);
    c.Pen().SetColor(clNavy);
    c.Rectangle(0, 0, Width(), Height());
    c.Brush().SetColor(RGB(0xD0, 0x20, 0x20));
    c.FillRect(Rect(8, 8, 40, 30));
    c.Brush().SetColor(RGB(0x20, 0x90, 0x30));
    c.FillRect(Rect(48, 8, 80, 30));
    c.Brush().SetColor(clWhite);
    c.Font().SetName(u"Arial");
    c.Font().SetHeight(-22);
    c.Font().SetStyle({fsBold});
    c.Font().SetColor(clBlack);
    c.TextOut(8, 34, Texte);
  }
};

// A form of the button face colour holding the panel, shown at (30, 30).
struct FormePanneau {
  FormePanneau() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(30, 30, 140, 90);
    Panneau = new PanneauPeint(Forme.get());
    Panneau->SetParent(Forme.get());
    Panneau->SetBounds(10, 10, 110, 64);
    Forme->Show();
  }
  std::unique_ptr<TForm> Forme;
  PanneauPeint* Panneau;
};

TEST(CaptureControle, AFormWithAPaintedPanelMatchesItsReference) {
  FormePanneau f;
  const std::unique_ptr<TBitmap> capture = CaptureControle(*f.Forme);
  ASSERT_EQ(capture->Width(), f.Forme->ClientWidth());
  ASSERT_EQ(capture->Height(), f.Forme->ClientHeight());
  EXPECT_TRUE(ComparerAvecReference(*capture, "capture-forme-panneau"));
  // The panel alone: its own pixels, without the form around it.
  EXPECT_EQ(CaptureControle(*f.Panneau)->Width(), 110);
  // One glyph less is a different picture (not while the references are
  // being rewritten: this one would replace the good one).
  if (std::getenv("ORV_MAJ_REFERENCES")) return;
  f.Panneau->Texte = u"Orvali";
  f.Panneau->Invalidate();
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*f.Forme), "capture-forme-panneau"));
}

// Run by the next test, in a program of its own under Xvfb.
TEST(CaptureControleSousXvfb, AFormWithAPaintedPanelMatchesItsReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FormePanneau f;
  ASSERT_TRUE(AttendreFenetreActive(*f.Forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  ASSERT_TRUE(AttendreServeurX([&] { return f.Panneau->Peintures > 0; })) << "le panneau n'a pas été peint en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Forme), "capture-forme-panneau"));
}

TEST(CaptureControleXvfb, TheScreenShowsWhatTheOffscreenCaptureShows) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("CaptureControleSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
