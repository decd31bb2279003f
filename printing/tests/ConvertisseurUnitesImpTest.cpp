/*
 * Checks the conversions between printer pixels, screen pixels and physical units, and where a
 * converter gets its resolution from. Manual converters give the arithmetic tests a known
 * resolution, while other kinds take theirs from the screen, a canvas or the printer. The last
 * tests cover the 600 dpi fallback and the converter shared by the process, which must be reset
 * after use.
 */
#include "printing/dessin/ConvertisseurUnitesImp.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Printers.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// Uses the manual kind because it is the one that accepts a resolution from outside; the others
// ignore the setter.
std::unique_ptr<TConvertisseurUnitesImp> ConvertisseurManuel(int AX, int AY) {
  auto convertisseur = std::make_unique<TConvertisseurUnitesImp>(ghcManuel);
  convertisseur->SetPixelsPerInchPrinter(TSize{AX, AY});
  return convertisseur;
}

// One row of a conversion table. Calcul returns a double so that whole pixels and fractional
// lengths fit the same table.
struct CasConversion {
  const char* Nom;
  std::function<double(const TConvertisseurUnitesImp&)> Calcul;
  double Attendu;
};

TEST(ConvertisseurUnitesImp, ConvertsAt600DotsPerInchAsThePrinterSideDefinesIt) {
  const TConvertisseurUnitesImp c(ghcManuel);
  ASSERT_EQ(c.PixelsPerInchPrinter(), (TSize{600, 600}));
  // At 600 dpi, 600 pixels are one inch, or 254 tenths of a millimetre; despite their names, the
  // PixelsEnMillimetres methods answer in tenths. The Picas method takes points of 1/72 inch: 12 /
  // 72 * 600 = 100. One centimetre is 600 / 2.54 = 236.2, rounded to 236.
  const CasConversion cas[] = {
      {"tenths of mm of 600 px", [](auto& k) { return k.PixelsEnMillimetresX(600); }, 254},
      {"tenths of mm of 300 px (Y)", [](auto& k) { return k.PixelsEnMillimetresY(300); }, 127},
      {"12 points", [](auto& k) { return k.PicasEnPixelsY(12); }, 100},
      {"2.54 cm", [](auto& k) { return k.CentimetresEnPixelsX(2.54); }, 600},
      {"1 cm (Y)", [](auto& k) { return k.CentimetresEnPixelsY(1); }, 236},
      {"254 tenths of mm", [](auto& k) { return k.Convert10eMillimetresEnPixelsX(254); }, 600},
      {"half an inch", [](auto& k) { return k.InchesEnPixelsY(0.5); }, 300},
  };
  for (const CasConversion& un : cas) EXPECT_DOUBLE_EQ(un.Calcul(c), un.Attendu) << un.Nom;
}

TEST(ConvertisseurUnitesImp, RoundsHalvesToEven) {
  // At 2 dots per inch, 1.25 and 1.75 inches make exactly 2.5 and 3.5 pixels.
  const auto c = ConvertisseurManuel(2, 2);
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Rounding away
  // from zero would give 3 and -3 for the first and last.
  EXPECT_EQ(c->InchesEnPixelsX(1.25), 2);
  EXPECT_EQ(c->InchesEnPixelsY(1.75), 4);
  EXPECT_EQ(c->InchesEnPixelsX(-1.25), -2);
}

TEST(ConvertisseurUnitesImp, TurnsPrinterPixelsIntoScreenPixelsAndBack) {
  const TConvertisseurUnitesImp c(ghcManuel);
  // The screen's resolution depends on the machine, so the expected values are derived from it
  // rather than written as numbers.
  const TSize ecran = c.PixelsPerInchScreenConvertisseur();
  ASSERT_EQ(ecran, TConvertisseurUnitesImp::PixelsPerInchScreen());
  EXPECT_EQ(c.PixelsEnPixelsEcranX(600), ecran.cx);
  EXPECT_EQ(c.PixelsEnPixelsEcranY(1200), 2 * ecran.cy);
  // 25.4 mm is an inch of the screen, whatever its resolution.
  EXPECT_EQ(c.MillimetresEnPixelsEcranX(25.4), ecran.cx);
  // This direction gives a fractional length, hence a tolerance instead of equality.
  EXPECT_NEAR(c.PixelsEcranYEnMillimetres(ecran.cy), 25.4, 1e-9);
}

TEST(ConvertisseurUnitesImp, OnlyAManualConverterTakesAResolution) {
  TCanvasEnregistreur canvas(300);
  for (TypeGenreHandleConvertisseur genre : {ghcEcran, ghcSpecifique, ghcManuel}) {
    TConvertisseurUnitesImp c(genre, &canvas);
    const TSize avant = c.PixelsPerInchPrinter();
    c.SetPixelsPerInchPrinter(TSize{150, 75});
    // The resolution noted before the call must survive it, except for the manual kind, which
    // takes 150 by 75. Two different values also show that the axes are not mixed up.
    EXPECT_EQ(c.PixelsPerInchPrinter(), (genre == ghcManuel ? TSize{150, 75} : avant)) << int(genre);
  }
  EXPECT_EQ(TConvertisseurUnitesImp(ghcSpecifique, &canvas).PixelsPerInchPrinter(), (TSize{300, 300}));
  EXPECT_EQ(TConvertisseurUnitesImp(ghcEcran).PixelsPerInchPrinter(), TConvertisseurUnitesImp::PixelsPerInchScreen());
}

TEST(ConvertisseurUnitesImp, APrinterConverterWithoutPrinterHas600DotsPerInch) {
  test::SurchargeEnvironnement environnement;
  // A server nobody listens on: no printer at all.
  environnement.Definir("CUPS_SERVER", "127.0.0.1:" + std::to_string(test::PortTcpLibre()));
  // The printers are read again after the variable is set; a list read earlier could still hold
  // real ones.
  Printer().Rafraichir();
  const TConvertisseurUnitesImp c(ghcImprimante);
  EXPECT_EQ(c.PixelsPerInchPrinter(), (TSize{600, 600}));
  EXPECT_FALSE(TConvertisseurUnitesImp::GetPrinterHandle().has_value());
}

TEST(ConvertisseurUnitesImp, WithoutAConverterOfAPrintoutThe600DotsOneAnswers) {
  RemplacerConvertisseurImpression(nullptr);
  EXPECT_EQ(ConvertisseurImpression().PixelsPerInchPrinter(), (TSize{600, 600}));
  RemplacerConvertisseurImpression(ConvertisseurManuel(300, 300));
  // The installed converter is really used: 12 points at 300 dpi make 50 pixels, where the 600 dpi
  // fallback would give 100.
  EXPECT_EQ(ConvertisseurImpression().PicasEnPixelsY(12), 50);
  // Puts the fallback back, so that later tests do not run at 300 dpi.
  RemplacerConvertisseurImpression(nullptr);
}

}  // namespace
}  // namespace orv
