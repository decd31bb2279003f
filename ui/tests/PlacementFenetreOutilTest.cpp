/*
 * Checks where a tool window opens and at what size. Each test passes PlacerFenetreOutil a kept
 * rectangle, or an all-zero one for none, with a form not yet shown, then reads the form back. The
 * fixture supplies the main window to centre on; the resolution test needs only sizes and does
 * without it.
 */
#include "ui/forms/PlacementFenetreOutil.h"

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/forms/KBForm.h"

namespace orv {
namespace {

// One monitor of 1920 x 1080 and a main window of 1000 x 800 at (100, 100), shown.
class FenetreOutilEssai : public testing::Test {
protected:
  FenetreOutilEssai() {
    FPrincipale.SetBounds(100, 100, 1000, 800);
    Application()->SetMainForm(&FPrincipale);
    FPrincipale.Show();
    TraiterEvenements();
  }
  ~FenetreOutilEssai() override {
    FPrincipale.Hide();
    Application()->SetMainForm(nullptr);
    Screen().SetPixelsPerInch(FDpiAvant);
  }

  // Members initialise in this order: the resolution is read before the simulated monitor is set,
  // and the form is built under that monitor.
  const int FDpiAvant = Screen().PixelsPerInch();
  GardeEssai FMoniteurs = DefinirMoniteursEssai({{TRect{0, 0, 1920, 1080}, TRect{0, 0, 1920, 1080}, 96, true}});
  TKBCustomForm FPrincipale{nullptr};
};

TEST_F(FenetreOutilEssai, WithoutAKeptRectangleTheWindowIsCentredOnTheMainWindowAtTheStandardSize) {
  TKBCustomForm fiche(nullptr);
  fiche.SetBounds(5, 5, 200, 100);
  PlacerFenetreOutil(TRect{}, fiche);
  fiche.Show();
  TraiterEvenements();
  // 800 x 600 about the main window's centre (600, 500); nothing remains of the 200 x 100 at (5,
  // 5) set before.
  EXPECT_EQ(fiche.BoundsRect(), (TRect{200, 200, 1000, 800}));
  fiche.Hide();
}

// The second row is 0 wide and 300 high: it still counts as kept and does not fall back on the
// standard size.
TEST_F(FenetreOutilEssai, AKeptRectangleGivesTheSizeAndTheCornerEvenWithOneSideZero) {
  struct Cas {
    TRect Garde;
    TRect Attendu;
  };
  for (const Cas& cas : {Cas{TRect{300, 200, 940, 680}, TRect{300, 200, 940, 680}},
                         Cas{TRect{300, 200, 300, 500}, TRect{300, 200, 300, 500}}}) {
    TKBCustomForm fiche(nullptr);
    PlacerFenetreOutil(cas.Garde, fiche);
    fiche.Show();
    TraiterEvenements();
    EXPECT_EQ(fiche.Left(), cas.Attendu.Left);
    EXPECT_EQ(fiche.Top(), cas.Attendu.Top);
    EXPECT_EQ(fiche.Height(), cas.Attendu.Height());
    EXPECT_LE(fiche.Width(), cas.Attendu.Width() + 1);  // the platform may not give a window no width
    fiche.Hide();
  }
}

TEST(FenetreOutil, TheStandardSizeFollowsTheScreensResolution) {
  const int avant = Screen().PixelsPerInch();
  // 120 / 96 = 1.25, so 800 x 600 becomes 1000 x 750.
  for (const auto& [dpi, largeur, hauteur] : {std::tuple{96, 800, 600}, std::tuple{120, 1000, 750}}) {
    Screen().SetPixelsPerInch(dpi);
    TKBCustomForm fiche(nullptr);
    PlacerFenetreOutil(TRect{}, fiche);
    EXPECT_EQ(fiche.Width(), largeur) << dpi;
    EXPECT_EQ(fiche.Height(), hauteur) << dpi;
    EXPECT_EQ(fiche.Position(), poMainFormCenter);
  }
  Screen().SetPixelsPerInch(avant);
}

}  // namespace
}  // namespace orv
