/*
 * Exercises the scaling of lengths with the screen resolution, the preparation of controls and
 * forms, the giving of focus and the debug outline of a panel. The resolution, the main form and
 * the API restrictions are shared by the whole process, so the tests that change them put them
 * back. Panels are owned by a form local to the test and go away with it. Drawings are compared
 * with a reference picture or read pixel by pixel.
 */
#include "ui/skin/PreparationControles.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/Dpi.h"

namespace orv {
namespace {

// The screen's resolution put back after each test.
class EcranEssai : public testing::Test {
protected:
  void TearDown() override { Screen().SetPixelsPerInch(FAvant); }
  const int FAvant = Screen().PixelsPerInch();
};

TEST_F(EcranEssai, LengthsFollowTheResolution) {
  struct Cas {
    int Dpi, Valeur, Attendu;
  };
  // At 144 the factor is 1.5, so 240 gives 360; at 120 it is 1.25, so 5 gives 6.25, brought to 6.
  // Scaling counts as active only above 96.
  for (const Cas& c : {Cas{96, 240, 240}, Cas{144, 240, 360}, Cas{120, 5, 6}}) {
    Screen().SetPixelsPerInch(c.Dpi);
    EXPECT_EQ(AdapterAuDPIEcran(c.Valeur), c.Attendu) << c.Dpi;
    EXPECT_EQ(MiseALEchelleActive(), c.Dpi > 96);
    EXPECT_EQ(HauteurControleStandard(), EchelleDPI(20, c.Dpi));
  }
  Screen().SetPixelsPerInch(96);
  EXPECT_EQ(AdapterALaPolice(77), 77);
  Screen().SetPixelsPerInch(192);
  EXPECT_GT(AdapterALaPolice(140), 140) << "the standard font is taller on a finer screen";
}

TEST_F(EcranEssai, TheMainFormsResolutionIsTheWindowsOne) {
  Screen().SetPixelsPerInch(96);
  TForm forme(nullptr);
  // The form becomes the main one while still at 96, so the change that follows shows that it
  // takes up the new resolution and that DPICourant agrees with it.
  Application()->SetMainForm(&forme);
  Screen().SetPixelsPerInch(144);
  EXPECT_EQ(forme.PixelsPerInch(), 144);
  EXPECT_EQ(DPICourant(), forme.PixelsPerInch());
  // The form is local: the application drops its pointer before the form is destroyed.
  Application()->SetMainForm(nullptr);
}

TEST_F(EcranEssai, TargetSizeSetAtOneResolutionReadsAtTheControlsCurrentOne) {
  Screen().SetPixelsPerInch(96);
  TForm forme(nullptr);
  auto* case_ = new TPanel(&forme);
  case_->SetParent(&forme);
  TypeTailleCibleDPI taille(case_);
  EXPECT_EQ(taille.GetLargeur(), 0);
  // The width is recorded together with the resolution of the moment, 96. Read at 144 it becomes
  // 40 × 144 / 96 = 60.
  taille.SetLargeur(40);
  Screen().SetPixelsPerInch(144);
  EXPECT_EQ(taille.GetLargeur(), 60);
  // The height keeps a resolution of its own: set at 144 it reads back unscaled, although the
  // width still dates from 96.
  taille.SetHauteur(30);
  EXPECT_EQ(taille.GetHauteur(), 30) << "set and read at 144";
  EXPECT_EQ(taille.DPIHauteur, 144);
}

TEST(PreparationControles, WindowedControlsLoseTheirParentsBackgroundAndTakeTheirSizes) {
  PreparerControleFenetre(nullptr, {});
  TForm forme(nullptr);
  struct Cas {
    void (*Preparer)(TWinControl*);
    int Largeur, Hauteur;
    TStyleElements Elements;
  };
  // Lambdas without captures convert to plain function pointers, which brings three preparers with
  // different parameters to one signature. The first two impose their size, 60 x 20 and 69 x 22;
  // the last keeps the 33 x 44 set below. The position (7, 9) is kept in all three cases.
  const Cas cas[] = {
      {[](TWinControl* AControle) { PreparerControleStandard(AControle, {seFont}); }, 60, 20, {seFont}},
      {[](TWinControl* AControle) { PreparerBouton(AControle); }, 69, 22, {seClient, seBorder}},
      {[](TWinControl* AControle) { PreparerControleFenetre(AControle, {}); }, 33, 44, {}},
  };
  for (const Cas& c : cas) {
    auto* controle = new TPanel(&forme);
    controle->SetParent(&forme);
    controle->SetBounds(7, 9, 33, 44);
    c.Preparer(controle);
    EXPECT_EQ(controle->BoundsRect(), Rect(7, 9, 7 + c.Largeur, 9 + c.Hauteur));
    EXPECT_EQ(controle->StyleElements(), c.Elements);
    EXPECT_FALSE(controle->ControlStyle().Contient(csParentBackground));
    EXPECT_FALSE(controle->DoubleBuffered());
    EXPECT_FALSE(controle->ParentDoubleBuffered());
  }
}

TEST(PreparationControles, FormsTakeTheThemeBackgroundTheirBorderStyleAndTheStandardFont) {
  const bool avant = RestrictionsApiWindows().SansThemeZoneNCFenetres;
  // With the restriction on, no element of the form is styled; with it off, only the border is. A
  // new form at each turn keeps the first case from influencing the second.
  for (const bool sansTheme : {true, false}) {
    RestrictionsApiWindows().SansThemeZoneNCFenetres = sansTheme;
    TForm forme(nullptr);
    PreparerFiche(&forme);
    EXPECT_EQ(forme.StyleElements(), sansTheme ? TStyleElements{} : TStyleElements{seBorder});
    EXPECT_EQ(forme.Color(), GetCouleurFond());
    // A negative height leaves out the internal leading. Eight points at 96 pixels per inch are 8
    // × 96 / 72 = 10.67, rounded to 11.
    EXPECT_EQ(forme.Font().Height(), -11);
  }
  RestrictionsApiWindows().SansThemeZoneNCFenetres = avant;
}

TEST(DonnerFocus, OnlyAShownAndEnabledControlTakesIt) {
  TForm forme(nullptr);
  forme.SetBounds(10, 10, 200, 100);
  auto* a = new TPanel(&forme);
  a->SetParent(&forme);
  auto* b = new TPanel(&forme);
  b->SetParent(&forme);
  b->SetLeft(100);
  forme.Show();
  // Pending window events are handled before the focus is asked for, so the controls are really on
  // screen by then.
  TraiterEvenements();
  EXPECT_FALSE(DonnerFocus(nullptr));
  a->Hide();
  EXPECT_FALSE(DonnerFocus(a));
  b->SetEnabled(false);
  EXPECT_FALSE(DonnerFocus(b));
  a->Show();
  EXPECT_TRUE(DonnerFocus(a));
  // The answer tells whether the control has the focus at the end, not whether the focus moved.
  EXPECT_TRUE(DonnerFocus(a)) << "already focused";
}

// The outline of a 200 x 60 panel with every option, centred both ways.
void DessinerContour() {
  TForm forme(nullptr);
  auto* panneau = new TPanel(&forme);
  panneau->SetName(u"PanneauTitre");
  panneau->SetParent(&forme);
  panneau->SetBounds(12, 34, 200, 60);
  TBitmap image;
  image.SetSize(200, 60);
  // The white ground gives a known colour to the pixels that the outline leaves untouched.
  image.Canvas().Brush().SetColor(clWhite);
  image.Canvas().FillRect(Rect(0, 0, 200, 60));
  DessinerContourDebug(image.Canvas(), *panneau, 7, taCenter, 2);
  EXPECT_TRUE(ComparerAvecReference(image, "contour-debug"));
}

TEST(ContourDebug, NameClassAndBoundsCentred) { DessinerContour(); }

// The same drawing under a suite name of its own, so that a filter can select it alone.
TEST(ContourDebugSousXvfb, NameClassAndBoundsCentred) { DessinerContour(); }

TEST(ContourDebug, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  // The filter leaves out the test that is running, which would otherwise start sessions without
  // end.
  const SessionXvfb::Resultat r = session.ExecuterEssai("ContourDebugSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // A filter that matches nothing also ends with code 0, so the output must announce one passed
  // test.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

TEST(ContourDebug, OptionFourLeavesOnlyTheFrameOfAContainerWithChildren) {
  TForm forme(nullptr);
  auto* panneau = new TPanel(&forme);
  panneau->SetParent(&forme);
  panneau->SetBounds(0, 0, 200, 60);
  auto* enfant = new TPanel(&forme);
  enfant->SetParent(panneau);
  auto dessiner = [&](int AOptions) {
    auto image = std::make_unique<TBitmap>();
    image->SetSize(200, 60);
    image->Canvas().Brush().SetColor(clWhite);
    image->Canvas().FillRect(Rect(0, 0, 200, 60));
    DessinerContourDebug(image->Canvas(), *panneau, AOptions, taLeftJustify, 0);
    return image;
  };
  // Only the frame: the inside stays white.
  const auto sansTexte = dessiner(7);
  // The margin of 3 pixels on each side skips the frame itself.
  for (int y = 3; y < 57; ++y)
    for (int x = 3; x < 197; ++x) ASSERT_EQ(sansTexte->Canvas().Pixels(x, y), clWhite) << x << "," << y;
  // 3 is 7 with the bit of value 4 removed; the other two options stay the same, so the text can
  // only come from that bit.
  const auto avecTexte = dessiner(3);
  bool ecrit = false;
  for (int y = 3; y < 30 && !ecrit; ++y)
    for (int x = 3; x < 197 && !ecrit; ++x) ecrit = avecTexte->Canvas().Pixels(x, y) != clWhite;
  EXPECT_TRUE(ecrit) << "without option 4 the text is there";
}

}  // namespace
}  // namespace orv
