/*
 * Converts margins from their own unit into device pixels or millimetres. The parity of a position
 * chooses the axis, and the converter of the current printing supplies the resolution, so the same
 * margins can give other pixels in another printing.
 */
#include "printing/options/Marges.h"

#include <cmath>

#include "foundation/text/MethodesMathematique.h"

namespace orv {

namespace {

// Inches in one centimetre, hence a divisor below: 1 inch gives 2.54 cm, then 25.4 mm.
constexpr double kPoucesParCm = 0.3937007874015748;

int32_t ArrondiDemiHaut(double AValeur) { return TMethodesMathematique::DoubleEnEntier(AValeur, rmNearest); }

}  // namespace

int32_t TMargesBase::GetValeurEnPixels(int ARang) const {
  const double valeur = FVals[static_cast<size_t>(ARang)];
  // Odd positions are top and bottom. The axes are kept apart because a device's resolution may
  // differ between them.
  const bool vertical = ARang % 2 == 1;
  const TConvertisseurUnitesImp& convertisseur = ConvertisseurImpression();
  switch (FUnite) {
    case impCentimetre:
      return vertical ? convertisseur.CentimetresEnPixelsY(valeur) : convertisseur.CentimetresEnPixelsX(valeur);
    case impInch: return vertical ? convertisseur.InchesEnPixelsY(valeur) : convertisseur.InchesEnPixelsX(valeur);
    case impPixel: return ArrondiDemiHaut(valeur);
  }
  return 0;
}

double TMarges::EnMillimetres(double AValeur, bool AEstHorizontale) const {
  switch (FUnite) {
    case impCentimetre: return AValeur * 10;
    case impInch: return AValeur / kPoucesParCm * 10;
    case impPixel: {
      const TConvertisseurUnitesImp& c = ConvertisseurImpression();
      const int32_t pixels = ArrondiDemiHaut(AValeur);
      return AEstHorizontale ? c.PixelsEcranXEnMillimetres(c.PixelsEnPixelsEcranX(pixels))
                             : c.PixelsEcranYEnMillimetres(c.PixelsEnPixelsEcranY(pixels));
    }
  }
  return 0;
}

void TMarges::SetEnPixels(int ARang, int32_t AValeur) {
  // All four values share one unit, so the others are converted before FUnite changes:
  // GetValeurEnPixels reads it, and a left margin of 2 cm would otherwise become 2 pixels.
  if (FUnite != impPixel) {
    for (int rang = 0; rang < 4; ++rang) FVals[static_cast<size_t>(rang)] = GetValeurEnPixels(rang);
    FUnite = impPixel;
  }
  FVals[static_cast<size_t>(ARang)] = AValeur;
}

}  // namespace orv
