// Conversions between centimetres, tenths of millimetres, inches, points and the pixels of one
// device: the printer's, the screen's, a given canvas's or a resolution set by hand. The report
// engine measures margins, headers and page numbers with the converter of its target; the print
// preview turns printer pixels into screen pixels with it. Rounding is to the nearest, halves to
// even. GUI thread only (it reads the printer and the screen).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/rtl/Types.h"

namespace orv {

class TCanvas;

// Where a converter takes the printer-side resolution from.
enum TypeGenreHandleConvertisseur : uint8_t {
  ghcImprimante,  // the current printer
  ghcEcran,       // the screen, or the canvas given
  ghcSpecifique,  // the canvas given
  ghcManuel       // set by hand (PixelsPerInchPrinter)
};

// The unit of a set of margins.
enum TypeUniteImp : uint8_t { impCentimetre, impPixel, impInch };

// A font size in points of 1/72 inch, and millimetres.
using TypePica = int32_t;
using TypeMillimetres = double;

class TConvertisseurUnitesImp {
public:
  // The printer-side resolution when nothing gives one.
  static constexpr TSize kResolutionParDefaut{600, 600};

  // AContexte stands for the device the kinds ghcEcran and ghcSpecifique read (borrowed, read
  // at construction only); nullptr means none is given. ghcSpecifique without one keeps the
  // default resolution.
  explicit TConvertisseurUnitesImp(TypeGenreHandleConvertisseur AGenreHandle, const TCanvas* AContexte = nullptr);
  TConvertisseurUnitesImp(const TConvertisseurUnitesImp&) = delete;
  TConvertisseurUnitesImp& operator=(const TConvertisseurUnitesImp&) = delete;
  ~TConvertisseurUnitesImp();

  // Dots per inch of a device (a canvas's, horizontally and vertically).
  static TSize GetResolution(const TCanvas& AContexte);
  // Dots per inch of the screen.
  static TSize PixelsPerInchScreen();
  // Dots per inch of the current printer; when asking fails the default printer is made current
  // and asked once more; nothing when that fails too. Never raises.
  static std::optional<TSize> GetPrinterHandle();

  TypeGenreHandleConvertisseur GenreHandle() const { return FGenreHandle; }
  TSize PixelsPerInchPrinter() const { return FPixelsPerInchPrinter; }
  // Taken only by a ghcManuel converter; the others ignore it.
  void SetPixelsPerInchPrinter(TSize AValeur);
  TSize PixelsPerInchScreenConvertisseur() const { return FPixelsPerInchScreen; }

  int32_t InchesEnPixelsX(double AInches) const;
  int32_t InchesEnPixelsY(double AInches) const;
  int32_t CentimetresEnPixelsX(double ACms) const;
  int32_t CentimetresEnPixelsY(double ACms) const;
  int32_t Convert10eMillimetresEnPixelsX(double A10eMm) const;
  int32_t Convert10eMillimetresEnPixelsY(double A10eMm) const;
  // Points (1/72 inch) to vertical pixels.
  int32_t PicasEnPixelsY(double APicas) const;
  // Pixels to TENTHS of a millimetre (600 pixels at 600 dpi give 254).
  double PixelsEnMillimetresX(int32_t APix) const;
  double PixelsEnMillimetresY(int32_t APix) const;
  int32_t MillimetresEnPixelsEcranX(double AMms) const;
  int32_t MillimetresEnPixelsEcranY(double AMms) const;
  TypeMillimetres PixelsEcranXEnMillimetres(int32_t APix) const;
  TypeMillimetres PixelsEcranYEnMillimetres(int32_t APix) const;
  // Printer pixels to screen pixels.
  int32_t PixelsEnPixelsEcranX(int32_t APix) const;
  int32_t PixelsEnPixelsEcranY(int32_t APix) const;

private:
  TypeGenreHandleConvertisseur FGenreHandle;
  TSize FPixelsPerInchPrinter;
  TSize FPixelsPerInchScreen;
};

// To the nearest with halves to even, held in 32 bits: the rounding of every length of printing.
int32_t ArrondiImpression(double AValeur);

// The converter of the printing of the moment: the report engine hands it the converter of its
// target when it generates pages and takes it back when they are released; the font helpers and
// the preview read it. Without one, a converter at the default resolution answers.
const TConvertisseurUnitesImp& ConvertisseurImpression();
void RemplacerConvertisseurImpression(std::unique_ptr<TConvertisseurUnitesImp> AConvertisseur);

}  // namespace orv
