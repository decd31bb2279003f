/*
 * Converts lengths in several units to and from pixels, at a printer resolution and a screen
 * resolution fixed per converter. The constructor picks the printer resolution from a canvas, the
 * printer, the screen or a default, and results in pixels are rounded by ArrondiImpression.
 * Printing code shares one current converter, which ConvertisseurImpression creates on demand and
 * RemplacerConvertisseurImpression exchanges.
 */
#include "printing/dessin/ConvertisseurUnitesImp.h"

#include <algorithm>
#include <climits>

#include "foundation/text/MethodesMathematique.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Printers.h"

namespace orv {

namespace {

// 1 / 2.54.
constexpr double kPoucesParCentimetre = 0.3937007874015748;
constexpr double kPoucesParPoint = 0.013888888888888888;

// A local static, so the holder exists from its first use, whatever the initialisation order of
// other files.
std::unique_ptr<TConvertisseurUnitesImp>& ConvertisseurCourant() {
  static std::unique_ptr<TConvertisseurUnitesImp> convertisseur;
  return convertisseur;
}

}  // namespace

TConvertisseurUnitesImp::TConvertisseurUnitesImp(TypeGenreHandleConvertisseur AGenreHandle, const TCanvas* AContexte)
    : FGenreHandle(AGenreHandle),
      FPixelsPerInchPrinter(kResolutionParDefaut),
      FPixelsPerInchScreen(PixelsPerInchScreen()) {
  // Where no case finds a resolution, kResolutionParDefaut from the initialiser list stays. That
  // covers ghcImprimante without a usable printer, ghcSpecifique without a canvas, and ghcManuel
  // until SetPixelsPerInchPrinter is called.
  switch (AGenreHandle) {
    case ghcImprimante:
      if (AContexte) {
        FPixelsPerInchPrinter = GetResolution(*AContexte);
      } else if (const std::optional<TSize> resolution = GetPrinterHandle()) {
        FPixelsPerInchPrinter = *resolution;
      }
      break;
    case ghcEcran: FPixelsPerInchPrinter = AContexte ? GetResolution(*AContexte) : FPixelsPerInchScreen; break;
    case ghcSpecifique:
      if (AContexte) FPixelsPerInchPrinter = GetResolution(*AContexte);
      break;
    case ghcManuel: break;
  }
}

TConvertisseurUnitesImp::~TConvertisseurUnitesImp() = default;

TSize TConvertisseurUnitesImp::GetResolution(const TCanvas& AContexte) {
  return TSize{AContexte.PixelsPerInch(), AContexte.PixelsPerInch()};
}

TSize TConvertisseurUnitesImp::PixelsPerInchScreen() {
  const int ppp = Screen().PixelsPerInch();
  return TSize{ppp, ppp};
}

std::optional<TSize> TConvertisseurUnitesImp::GetPrinterHandle() {
  try {
    return Printer().Resolution();
  } catch (const std::exception&) {
  }
  try {
    // The selected printer could not answer; index -1 selects the default printer for a second
    // try. A second failure gives nullopt, not an exception.
    Printer().SetPrinterIndex(-1);
    return Printer().Resolution();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void TConvertisseurUnitesImp::SetPixelsPerInchPrinter(TSize AValeur) {
  // Ignored without error for the other kinds, whose resolution comes from their device.
  if (FGenreHandle == ghcManuel) FPixelsPerInchPrinter = AValeur;
}

int32_t TConvertisseurUnitesImp::InchesEnPixelsX(double AInches) const {
  return ArrondiImpression(AInches * FPixelsPerInchPrinter.cx);
}

int32_t TConvertisseurUnitesImp::InchesEnPixelsY(double AInches) const {
  return ArrondiImpression(AInches * FPixelsPerInchPrinter.cy);
}

// 21 cm at 300 pixels per inch make 2480.3, so 2480.
int32_t TConvertisseurUnitesImp::CentimetresEnPixelsX(double ACms) const {
  return ArrondiImpression(ACms * FPixelsPerInchPrinter.cx * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::CentimetresEnPixelsY(double ACms) const {
  return ArrondiImpression(ACms * FPixelsPerInchPrinter.cy * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsX(double A10eMm) const {
  // Dividing by 100 turns tenths of a millimetre into centimetres: 2100 is 21 cm.
  return ArrondiImpression(A10eMm / 100 * FPixelsPerInchPrinter.cx * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsY(double A10eMm) const {
  return ArrondiImpression(A10eMm / 100 * FPixelsPerInchPrinter.cy * kPoucesParCentimetre);
}

// The unit is 1/72 inch: 10 at 300 pixels per inch make 41.67, so 42.
int32_t TConvertisseurUnitesImp::PicasEnPixelsY(double APicas) const {
  return ArrondiImpression(APicas * kPoucesParPoint * FPixelsPerInchPrinter.cy);
}

// The result is in tenths of a millimetre, 254 to the inch, and is not rounded: 300 pixels at 300
// per inch give 254.
double TConvertisseurUnitesImp::PixelsEnMillimetresX(int32_t APix) const {
  return static_cast<double>(APix) * 254 / FPixelsPerInchPrinter.cx;
}

double TConvertisseurUnitesImp::PixelsEnMillimetresY(int32_t APix) const {
  return static_cast<double>(APix) * 254 / FPixelsPerInchPrinter.cy;
}

// The factor 0.1 turns millimetres into centimetres: 210 mm at 96 pixels per inch make 793.7, so
// 794.
int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranX(double AMms) const {
  return ArrondiImpression(AMms * 0.1 * FPixelsPerInchScreen.cx * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranY(double AMms) const {
  return ArrondiImpression(AMms * 0.1 * FPixelsPerInchScreen.cy * kPoucesParCentimetre);
}

// In whole millimetres as the unit, unlike PixelsEnMillimetresX: 96 pixels at 96 per inch give
// 25.4.
TypeMillimetres TConvertisseurUnitesImp::PixelsEcranXEnMillimetres(int32_t APix) const {
  return static_cast<double>(APix) * 10 / kPoucesParCentimetre / FPixelsPerInchScreen.cx;
}

TypeMillimetres TConvertisseurUnitesImp::PixelsEcranYEnMillimetres(int32_t APix) const {
  return static_cast<double>(APix) * 10 / kPoucesParCentimetre / FPixelsPerInchScreen.cy;
}

// Keeps the physical size: 2480 printer pixels at 300 per inch become 793.6, so 794, at 96.
int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranX(int32_t APix) const {
  return ArrondiImpression(static_cast<double>(APix) * FPixelsPerInchScreen.cx / FPixelsPerInchPrinter.cx);
}

int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranY(int32_t APix) const {
  return ArrondiImpression(static_cast<double>(APix) * FPixelsPerInchScreen.cy / FPixelsPerInchPrinter.cy);
}

int32_t ArrondiImpression(double AValeur) {
  const int64_t arrondi = TMethodesMathematique::ArrondirAvecMode(AValeur, rmNearest);
  // Rounded in 64 bits and then clamped, so an oversized length stops at the int32_t limit instead
  // of wrapping round.
  return static_cast<int32_t>(std::clamp<int64_t>(arrondi, INT32_MIN, INT32_MAX));
}

// The reference is valid only until the next RemplacerConvertisseurImpression, which destroys the
// converter, so it must not be kept.
const TConvertisseurUnitesImp& ConvertisseurImpression() {
  std::unique_ptr<TConvertisseurUnitesImp>& courant = ConvertisseurCourant();
  if (!courant) courant = std::make_unique<TConvertisseurUnitesImp>(ghcManuel);
  return *courant;
}

// Takes ownership. With nullptr, the next ConvertisseurImpression creates a manual converter at
// the default resolution.
void RemplacerConvertisseurImpression(std::unique_ptr<TConvertisseurUnitesImp> AConvertisseur) {
  ConvertisseurCourant() = std::move(AConvertisseur);
}

}  // namespace orv
