/*
 * Checks the size derived from a level and a font kind, then the properties that the initialisers
 * write on a TFont, including the text colour in dark mode. The fixture holds one font that
 * successive calls overwrite, so each expectation depends on the calls before it. The dark-mode
 * flag belongs to the global options and is put back after each test.
 */
#include "ui/drawing/Polices.h"

#include <gtest/gtest.h>

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/String.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

TEST(PolicesTailles, LevelsAndKinds) {
  struct Cas {
    int32_t Niveau;
    TypeFontName Type;
    int32_t Taille;
  };
  // Each level adds one point to the base size of the kind: fontDefault at level 3 gives 8 + 3 =
  // 11, fontSmall at level 1 gives 7 + 1 = 8.
  const Cas cas[] = {{0, fontDefault, 8}, {0, fontSmall, 7}, {0, fontChasseFixe, 8},
                     {3, fontDefault, 11}, {1, fontSmall, 8}, {2, fontChasseFixe, 10}};
  for (const Cas& c : cas) EXPECT_EQ(GetTaillePolice(c.Niveau, c.Type), c.Taille) << c.Niveau << " " << int{c.Type};
  EXPECT_EQ(GetNiveauTaillePolice(), 0);
}

class PolicesInitialisation : public testing::Test {
protected:
  void TearDown() override { OptionsLibrairies().GestionThemesVCL.ModeSombre = FSombreAvant; }
  // Read while the fixture is built, before a test body can change the flag.
  const bool FSombreAvant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  TFont FPolice;
};

TEST_F(PolicesInitialisation, StandardFonts) {
  FPolice.SetName(u"Courier New");
  FPolice.SetStyle({fsItalic});
  FPolice.SetCharset(0);
  InitialiserPoliceStandard(&FPolice);
  EXPECT_EQ(UTF8Encode(FPolice.Name()), "Arial");
  EXPECT_EQ(FPolice.Size(), 8);
  EXPECT_TRUE(FPolice.Style().EstVide());
  EXPECT_EQ(FPolice.Color(), clWindowText);
  EXPECT_EQ(FPolice.Charset(), DEFAULT_CHARSET);

  InitialiserPoliceTaille9(&FPolice);
  EXPECT_EQ(FPolice.Size(), 9);
  InitialiserPolice(&FPolice, {fsBold, fsUnderline}, 12, clRed);
  EXPECT_EQ(FPolice.Size(), 12);
  EXPECT_EQ(FPolice.Style(), (TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(FPolice.Color(), clRed);

  // A null font is accepted: returning without a crash is the whole check.
  InitialiserPoliceStandard(nullptr);
  InitialiserPoliceGras(nullptr, clRed);
  InitialiserPoliceTaille9(nullptr);
  InitialiserPoliceStandardNiveau(nullptr);
}

TEST_F(PolicesInitialisation, ThemeTextColour) {
  OptionsLibrairies().GestionThemesVCL.ModeSombre = true;
  // Dark mode turns clWindowText into clWhite, while an explicit clRed passes unchanged.
  InitialiserPoliceGras(&FPolice, clWindowText);
  EXPECT_EQ(FPolice.Style(), TFontStyles{fsBold});
  EXPECT_EQ(FPolice.Color(), clWhite);
  InitialiserPoliceGras(&FPolice, clRed);
  EXPECT_EQ(FPolice.Color(), clRed);
  InitialiserPoliceStandardNiveau(&FPolice);
  EXPECT_EQ(FPolice.Size(), 8);
  EXPECT_EQ(FPolice.Color(), clWhite);
  // The fixed 9-point font keeps the system text colour whatever the theme.
  InitialiserPoliceTaille9(&FPolice);
  EXPECT_EQ(FPolice.Color(), clWindowText);
}

}  // namespace
}  // namespace orv
