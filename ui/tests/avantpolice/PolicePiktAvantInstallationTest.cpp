// A program of its own: the font that ui_tests installs at start-up is not installed here until
// this test does it, so that what a canvas draws before the installation can be seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// The pixels darker than mid-grey where a 32-pixel "Pikt-Font" bug is drawn in black on white.
std::vector<bool> EncreDuBug() {
  TBitmap bitmap;
  bitmap.SetSize(40, 40);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, 40, 40});
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetName(kFamillePictogrammes);
  canvas.Font().SetHeight(-32);
  canvas.Font().SetColor(clBlack);
  const char16_t texte[] = {char16_t{C_icon_bug}, 0};
  canvas.TextOut(4, 4, texte);
  std::vector<bool> encres;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) encres.push_back(GetRValue(ColorToRGB(canvas.Pixels(x, y))) < 128);
  return encres;
}

int Compter(const std::vector<bool>& AEncres) {
  return static_cast<int>(std::count(AEncres.begin(), AEncres.end(), true));
}

// The width of three bugs in a 32-pixel "Pikt-Font".
int LargeurTroisBugs() {
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  bitmap.Canvas().Font().SetName(kFamillePictogrammes);
  bitmap.Canvas().Font().SetHeight(-32);
  return bitmap.Canvas().TextWidth(String(3, char16_t{C_icon_bug}));
}

// Before its installation a canvas asked for "Pikt-Font" draws the code with a face that has no
// glyph for it: no ink or a hollow box (the sans-serif face draws a box of about 140 pixels).
// Installed, the bug's body, legs and head, most of whose pixels the box never inked; and the
// widths measured before the installation are not the ones answered after it.
TEST(PolicePiktAvantInstallation, FallbackBoxThenGlyph) {
  const std::vector<bool> avant = EncreDuBug();
  const int largeurAvant = LargeurTroisBugs();
  DeclarerPictogrammes();
  ASSERT_NE(ChargerPolicePikt(), 0);
  const std::vector<bool> apres = EncreDuBug();
  int nouvelles = 0;
  for (size_t i = 0; i < apres.size(); ++i) nouvelles += apres[i] && !avant[i];
  EXPECT_GT(Compter(apres), 200);
  EXPECT_GT(nouvelles, Compter(apres) / 2) << "avant : " << Compter(avant) << ", après : " << Compter(apres);
  EXPECT_NE(LargeurTroisBugs(), largeurAvant);
}

}  // namespace
}  // namespace orv
